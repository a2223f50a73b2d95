// The commands that play moves the player did not make by hand: Redo replays an undone step,
// and "Game Number" deals a chosen deal. A replayed move takes the field's road of every move:
// the engine plays it, the field shows it and replays its changes, the automatic events follow
// and the end of the game is examined.
#include "app/main_window.h"
#include "dialogs/game_number_dialog.h"
#include "engine/solitaire_game.h"
#include "field/game_field.h"
#include "resources/ids.h"

namespace app {

bool MainWindow::PlayMove(const engine::FoundMove& move) {
    if (move.destination == engine::kAny) {
        return field_->PlayTap(move.source);
    }
    const engine::CardState& card = game_->Card(move.source);
    return field_->PlayMove(card.pile, static_cast<std::uint32_t>(card.position), move.destination,
                            field::GameField::MoveShow::kFly);
}

bool MainWindow::Redo() {
    if (redo_.empty()) {
        ShowMessage(resource_ids::IDS_NO_REDO_CAPTION, resource_ids::IDS_NO_REDO_TEXT, MB_OK);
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
    records::RecordAbandonedGame(clock_, Records());
    NewGame(*number, true);
}

}  // namespace app
