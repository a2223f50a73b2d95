// The search's position for definitions Position does not play: the game itself, its moves from
// MoveGenerator and its keys from StateKey, each move played and taken back through the engine
// with its change records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/solitaire_game.h"
#include "solver/move_generator.h"
#include "solver/solver.h"
#include "solver/state_key.h"

namespace solver {

class EnginePosition {
  public:
    EnginePosition(engine::SolitaireGame& game, std::size_t tableAllowance)
        : game_(game), generator_(game, tableAllowance), keys_(game) {}

    // What the move order and the forced moves read.
    const engine::SolitaireGame& Queries() const { return game_; }
    const engine::CardState& Card(std::uint16_t card) const { return game_.Card(card); }
    bool IsWon() const { return game_.IsWon(); }

    void Generate(std::vector<engine::FoundMove>& out) { generator_.Generate(game_, out); }
    bool Make(const engine::FoundMove& move) { return PlayMove(game_, move); }
    void Unmake() { game_.UndoStep(); }

    std::size_t KeyWords() const { return keys_.Words(); }
    bool EncodeKey(std::uint64_t* out) { return keys_.Encode(game_, out); }
    std::size_t Bytes() const { return generator_.Bytes(); }

  private:
    engine::SolitaireGame& game_;
    MoveGenerator generator_;
    StateKey keys_;
};

}  // namespace solver
