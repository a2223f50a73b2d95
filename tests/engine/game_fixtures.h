// Helpers shared by the engine tests: loading hand-made definitions, placing cards by hand and
// checking the invariants that hold between player actions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition_builder.h"
#include "engine/solitaire_game.h"

namespace engine::testing {

// Loads the tables (with the QVGA card metrics) and fails the test when they are refused.
void Load(SolitaireGame& game, const DefinitionTables& tables);

// The card ids of a pile from the bottom card to the top card.
std::vector<std::uint16_t> PileCards(const SolitaireGame& game, std::uint16_t pile);

// Empty when the invariants hold, otherwise what breaks them.
std::string InvariantBreak(const SolitaireGame& game);

// A sandbox: card id i is suit 1 + i / 13, rank 1 + i % 13; every card is dealt to pile 0; every
// pile picks up and takes anything (program 0 PUSH 0; 1 is PUSH 1, 2 the empty-pile test); event 0
// never fires. Tests place cards with Arrange and add events as they need.
DefinitionTables SandboxTables(std::uint16_t cardCount, std::uint16_t pileCount);

// Deals afresh, then puts the cards as given (pile by pile, bottom to top; piles not listed are
// empty), all face up and movable, through a restored record; accepts-cards flags follow the top
// cards and the history is empty.
void Arrange(SolitaireGame& game, const std::vector<std::vector<std::uint16_t>>& piles);

}  // namespace engine::testing
