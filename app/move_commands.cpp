// The commands that play moves the player did not make by hand: Redo replays an undone step,
// and "Game Number" deals a chosen deal. A replayed move goes the way of a keyboard move: the
// engine plays it, the field animates and replays its changes, the automatic events follow and
// the end of the game is examined.
#include <vector>

#include "app/main_window.h"
#include "dialogs/game_number_dialog.h"
#include "engine/solitaire_game.h"
#include "field/game_field.h"

namespace app {

namespace {

constexpr UINT kStringNoRedo = 3040;
constexpr UINT kStringRedoNotAvailable = 3041;

}  // namespace

bool MainWindow::PlayMove(const engine::FoundMove& move) {
    std::vector<engine::ChangeRecord> changes;
    if (move.destination == engine::kAny) {
        // A tap that changes nothing may still have used up a limit: that is a step too.
        const std::uint32_t before = game_->GameHistory().Count();
        if (!game_->RunTapEvent(move.source, changes) && game_->GameHistory().Count() == before) {
            return false;
        }
        field_->ClearSelection();
        field_->ReplayChanges(changes);
    } else {
        const engine::CardState& card = game_->Card(move.source);
        const std::uint16_t from = card.pile;
        const int start = card.position;
        const auto& piles = field_->Layout().piles;
        if (from >= piles.size() || move.destination >= piles.size()) {
            return false;
        }
        const int count = piles[from].Count();
        const int at = piles[move.destination].Count();
        if (!game_->TryMove(move.source, move.destination, changes)) {
            return false;
        }
        field_->ClearSelection();
        field_->AnimateMove(from, start, count - start, move.destination, at);
        field_->ReplayChanges(changes);
    }
    if (prefs_.KeyboardPlay()) {
        field_->Navigator().ClearLines();
    }
    changes.clear();
    game_->RunAutomaticEvents(changes);
    field_->ReplayChanges(changes);
    SendMessageW(UM_CHECKGAMEEND);
    return true;
}

bool MainWindow::Redo() {
    if (redo_.empty()) {
        ShowMessage(kStringNoRedo, kStringRedoNotAvailable, MB_OK);
        return false;
    }
    const engine::FoundMove move = redo_.back();
    redo_.pop_back();
    replaying_ = true;
    const bool played = PlayMove(move);
    replaying_ = false;
    if (!played) {
        redo_.clear();  // the position is not the one the step was undone from
    }
    return played;
}

void MainWindow::ForgetRedo() {
    if (!replaying_) {
        redo_.clear();
    }
}

void MainWindow::DealChosenNumber() {
    const std::optional<std::uint32_t> number =
        WithClockStopped([&] { return dialogs::AskGameNumber(prefs_.curGameNumber); });
    if (!number || ended_) {
        return;
    }
    RecordAbandonedGame(clock_, Records());
    NewGame(*number, true);
}

}  // namespace app
