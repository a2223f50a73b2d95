// Building the field's pile copies from the game.
#pragma once

#include <span>

#include "engine/solitaire_game.h"
#include "field/pile_view.h"

namespace field {

// Replaces the piles of `layout` with copies of the game's piles and cards, and takes the
// game's card size class; the card size and fan steps are cleared (the card pictures set them).
void LoadPileViews(const engine::SolitaireGame& game, FieldLayout& layout);

// The same from a definition and pile and card states, which need not be consistent: a state
// naming no slot is skipped and a mark out of range counts as no mark.
void LoadPileViews(const engine::GameDefinition& definition,
                   std::span<const engine::PileState> piles,
                   std::span<const engine::CardState> cards, FieldLayout& layout);

}  // namespace field
