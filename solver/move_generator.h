// The moves of a position: every card move the engine's move search offers and TryMove accepts
// (an active destination), and every tap on an active pile whose event would fire.
#pragma once

#include <vector>

#include "engine/solitaire_game.h"
#include "solver/rule_tables.h"

namespace solver {

// The moves as the engine itself judges them, one CanPickUp and CanDrop at a time; the
// reference the faster generator is tested against.
void EngineMoves(const engine::SolitaireGame& game, std::vector<engine::FoundMove>& out);

// The same moves in the same order, with the rule programs answered from RuleTables.
class MoveGenerator {
  public:
    MoveGenerator(const engine::SolitaireGame& game, std::size_t tableAllowance);

    void Generate(const engine::SolitaireGame& game, std::vector<engine::FoundMove>& out);
    std::size_t Bytes() const { return tables_.Bytes(); }

  private:
    RuleTables tables_;
    // Piles whose tap or empty-pile tap event could ever fire.
    std::vector<bool> tappable_;
    std::vector<std::vector<std::uint16_t>> piles_;  // card ids, bottom to top
};

}  // namespace solver
