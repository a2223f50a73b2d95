// Keyboard play of the main window: the direction keys move the navigator's cursor, the act key
// selects, moves and taps on the spot under it. Play modes 2 (arrows and Enter), 4 (number keys)
// and 5 (both) use the keys; modes 0 and 1 leave every key to the default handling.
#include <vector>

#include "app/main_window.h"
#include "engine/solitaire_game.h"
#include "field/game_field.h"

namespace app {

namespace {

enum class KeyAction { kNone, kAct, kLeft, kUp, kRight, kDown };

KeyAction MapKey(std::uint8_t playMode, UINT key) {
    const bool arrows = playMode == 2 || playMode == 5;
    const bool numbers = playMode == 4 || playMode == 5;
    if (arrows) {
        switch (key) {
            case VK_RETURN:
                return KeyAction::kAct;
            case VK_LEFT:
                return KeyAction::kLeft;
            case VK_UP:
                return KeyAction::kUp;
            case VK_RIGHT:
                return KeyAction::kRight;
            case VK_DOWN:
                return KeyAction::kDown;
            default:
                break;
        }
    }
    if (numbers) {
        switch (key) {
            case '2':
                return KeyAction::kUp;
            case '4':
                return KeyAction::kLeft;
            case '5':
                return KeyAction::kAct;
            case '6':
                return KeyAction::kRight;
            case '8':
                return KeyAction::kDown;
            default:
                break;
        }
    }
    return KeyAction::kNone;
}

}  // namespace

void MainWindow::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/, bool& handled) {
    if (ended_ || !field_ || !prefs_.KeyboardPlay()) {
        return;
    }
    field::KeyboardNavigator& navigator = field_->Navigator();
    if (!navigator.HasLines()) {
        handled = true;  // no usable spot: the key is swallowed
        return;
    }
    const KeyAction action = MapKey(prefs_.playMode, key);
    switch (action) {
        case KeyAction::kNone:
            return;
        case KeyAction::kAct:
            Act();
            break;
        default:
            if (action == KeyAction::kLeft) {
                navigator.MoveLeft();
            } else if (action == KeyAction::kUp) {
                navigator.MoveUp();
            } else if (action == KeyAction::kRight) {
                navigator.MoveRight();
            } else {
                navigator.MoveDown();
            }
            navigator.frozen = true;
            field_->Redraw();
            navigator.frozen = false;
            break;
    }
    handled = true;
}

namespace {

// The id of a card of the field's piles; kNone outside them.
std::uint16_t CardAt(const field::FieldLayout& layout, std::uint32_t pile, std::uint32_t card) {
    if (pile >= layout.piles.size() || card >= layout.piles[pile].cards.size()) {
        return field::kNone;
    }
    return layout.piles[pile].cards[card].id;
}

}  // namespace

void MainWindow::Deselect() {
    field_->ClearSelection();
    RebuildNavigator();
}

void MainWindow::Act() {
    field::KeyboardNavigator& navigator = field_->Navigator();
    // Plain variables, not a structured binding: the lambda below captures the pile, which
    // clang accepts for bindings only from version 16.
    const std::pair<std::uint16_t, std::uint16_t> spot = navigator.CurrentSpot();
    const std::uint16_t pile = spot.first;
    const std::uint16_t card = spot.second;
    if (pile == field::kNone) {
        return;
    }
    const auto tap = [&] {
        std::vector<engine::ChangeRecord> changes;
        if (!game_->RunTapEvent(pile, changes)) {
            return false;
        }
        navigator.ClearLines();
        field_->ClearSelection();
        field_->ReplayChanges(changes);
        return true;
    };

    bool moved = false;
    const std::uint32_t selectedPile = field_->SelectedPile();
    const std::uint32_t selectedCard = field_->SelectedCard();
    if (selectedPile == field::kNone) {
        if (card != field::kNone) {
            field_->SetPressed(pile, card);
            const std::uint16_t id = CardAt(field_->Layout(), pile, card);
            if (id != field::kNone && game_->CanPickUp(id)) {
                navigator.Rebuild(
                    false, true, true,
                    static_cast<field::NavigationAlgorithm>(prefs_.keyboardNavAlg != 0));
                if (navigator.HasLines()) {
                    field_->Select(pile, card);
                    field_->Redraw();
                    selectionTime_ = WallClockSeconds();
                    return;
                }
            }
        }
        moved = tap();
        if (!moved) {
            // The cursor may have been rebuilt for destinations that do not exist.
            RebuildNavigator();
        }
    } else if (pile == selectedPile && card == selectedCard) {
        if (WallClockSeconds() - selectionTime_ < field::GameField::kSecondTapSeconds) {
            moved = tap();
        } else {
            Deselect();
        }
    } else if (pile == selectedPile) {
        Deselect();
    } else {
        std::vector<engine::ChangeRecord> changes;
        const std::uint16_t id = CardAt(field_->Layout(), selectedPile, selectedCard);
        if (id != field::kNone && game_->TryMove(id, pile, changes)) {
            navigator.ClearLines();
            field_->ClearSelection();
            const int count = field_->Layout().piles[selectedPile].Count();
            field_->AnimateMove(
                static_cast<std::uint16_t>(selectedPile), static_cast<int>(selectedCard),
                count - static_cast<int>(selectedCard), pile, field_->Layout().piles[pile].Count());
            field_->ReplayChanges(changes);
            moved = true;
        }
    }
    if (moved) {
        std::vector<engine::ChangeRecord> changes;
        game_->RunAutomaticEvents(changes);
        field_->ReplayChanges(changes);
        SendMessageW(UM_CHECKGAMEEND);
    }
}

}  // namespace app
