// The order in which the search tries a position's moves. It changes only how soon a win is
// found, never the verdict.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/solitaire_game.h"

namespace solver {

class MoveOrder {
  public:
    explicit MoveOrder(const engine::SolitaireGame& game);

    // Sorts moves most promising first, ties kept in the order given. Game is the game or the
    // search's Position, which answers the same queries.
    template <class Game>
    void Order(const Game& game, std::vector<engine::FoundMove>& moves);

  private:
    std::vector<bool> goalPiles_;  // piles the win does not need empty (foundations)
    std::vector<std::int32_t> nearest_;
    std::vector<std::pair<int, engine::FoundMove>> scores_;
};

}  // namespace solver
