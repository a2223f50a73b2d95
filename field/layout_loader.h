// Building the field's pile copies from the game.
#pragma once

#include "engine/solitaire_game.h"
#include "field/pile_view.h"

namespace field {

// Replaces the piles of `layout` with copies of the game's piles and cards, and takes the
// game's card size class; the card size and fan steps are cleared (the card pictures set them).
void LoadPileViews(const engine::SolitaireGame& game, FieldLayout& layout);

}  // namespace field
