// Helpers shared by the engine tests: definitions built with the definition assembler (the
// shipped games' sources, or tables made by hand), placing cards by hand and checking the
// invariants that hold between player actions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/solitaire_game.h"
#include "soldbasm/soldb_image.h"

namespace engine::testing {

// Assembles one line of instructions; it may use the blocks the shipped games share (ENTRY(k),
// ENTRYB(k), LAST, SAVE(s), RELOAD(s)). A refused line fails the test.
std::vector<std::uint8_t> Assemble(std::string_view text);
// The same without the assembler's checks, for programs meant to be malformed.
std::vector<std::uint8_t> AssembleRaw(std::string_view text);

// The shipped games' tables as assembled from their sources, for a test to change.
// The classic game: 52 cards (Aces, Kings, then suits), 8 tableau piles of 6 and 4 foundations
// holding the Aces by fixed placement; the win is event 1.
soldbasm::SoldbImage FortalisTables();
// The same family with 7, 7, 7, 7, 6, 6, 6, 6 cards and empty foundations of card mark Ace.
soldbasm::SoldbImage PenelopesWebTables();

// Loads the tables (with the QVGA card metrics) and fails the test when they are refused.
void Load(SolitaireGame& game, const soldbasm::SoldbImage& tables);

// The card ids of a pile from the bottom card to the top card.
std::vector<std::uint16_t> PileCards(const SolitaireGame& game, std::uint16_t pile);

// Empty when the invariants hold, otherwise what breaks them.
std::string InvariantBreak(const SolitaireGame& game);

// A sandbox: card id i is suit 1 + i / 13, rank 1 + i % 13; every card is dealt to pile 0; every
// pile picks up and takes anything (program 0 PUSH 0; 1 is PUSH 1, 2 the empty-pile test); event 0
// never fires. Tests place cards with Arrange and add events as they need.
soldbasm::SoldbImage SandboxTables(std::uint16_t cardCount, std::uint16_t pileCount);

// Deals afresh, then puts the cards as given (pile by pile, bottom to top; piles not listed are
// empty), all face up and movable, through a restored record; accepts-cards flags follow the top
// cards and the history is empty.
void Arrange(SolitaireGame& game, const std::vector<std::vector<std::uint16_t>>& piles);

}  // namespace engine::testing
