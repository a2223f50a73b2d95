// Keyboard play of the main window: the direction keys move the navigator's cursor, the act key
// selects, moves and taps on the spot under it. Play modes 2 (arrows and Enter), 4 (number keys)
// and 5 (both) use the keys; modes 0 and 1 leave every key to the default handling.
#include "app/main_window.h"
#include "engine/solitaire_game.h"
#include "field/game_field.h"

namespace app {

namespace {

enum class KeyAction { kNone, kAct, kLeft, kUp, kRight, kDown };

KeyAction MapKey(std::uint8_t playMode, UINT key) {
    const bool arrows = playMode == records::kPlayArrowKeys || playMode == records::kPlayAllKeys;
    const bool numbers = playMode == records::kPlayNumberKeys || playMode == records::kPlayAllKeys;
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
    const std::uint32_t selectedPile = field_->SelectedPile();
    const std::uint32_t selectedCard = field_->SelectedCard();
    if (selectedPile == field::kNone) {
        if (card != field::kNone) {
            field_->SetPressed(pile, card);
            const std::uint16_t id = field_->CardId(pile, card);
            if (id != field::kNone && game_->CanPickUp(id)) {
                field_->RebuildNavigator(false, true);
                if (navigator.HasLines()) {
                    field_->SelectForTap(pile, card);
                    field_->Redraw();
                    return;
                }
            }
        }
        if (!field_->PlayTap(pile)) {
            // The cursor may have been rebuilt for destinations that do not exist.
            RebuildNavigator();
        }
    } else if (pile == selectedPile && card == selectedCard) {
        // Within the two seconds a pile without a tap event keeps the selection.
        if (field_->SecondTapInTime()) {
            field_->PlayTap(pile);
        } else {
            Deselect();
        }
    } else if (pile == selectedPile) {
        Deselect();
    } else {
        field_->PlayMove(selectedPile, selectedCard, pile, field::GameField::MoveShow::kFly);
    }
}

}  // namespace app
