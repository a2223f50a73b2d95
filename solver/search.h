// The depth-first search behind Solve: it makes and undoes moves in place on the game, keeps
// the positions reached in a VisitedTable and the current line in a stack of frames.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/move_generator.h"
#include "solver/solver.h"
#include "solver/state_key.h"
#include "solver/visited_table.h"

namespace solver {

// False when the search cannot be exact for the game's definition: a shuffle change makes what
// a line leads to a matter of chance.
bool SearchIsExact(const engine::SolitaireGame& game);

class Search {
  public:
    Search(engine::SolitaireGame& game, const Budget& budget, const std::atomic<bool>* cancel,
           std::chrono::steady_clock::time_point start);
    // Searches from the game's position and takes every move back before it returns (the won
    // flag of a winning line excepted).
    Result Run();

  private:
    struct Frame {
        engine::FoundMove enteredBy;  // the move that led here (unused at the root)
        std::vector<engine::FoundMove> moves;
        std::size_t next = 0;
        std::vector<std::uint64_t> key;
    };

    bool OutOfBudget();
    void Order(std::vector<engine::FoundMove>& moves) const;
    // Pushes a frame for the game's position, whose key is in key_.
    void Enter(const engine::FoundMove& enteredBy);
    std::size_t WorkingBytes() const;
    void TakeBackLine();

    engine::SolitaireGame& game_;
    Budget budget_;
    const std::atomic<bool>* cancel_;
    std::chrono::steady_clock::time_point deadline_;
    StateKey keys_;
    VisitedTable visited_;
    std::vector<Frame> frames_;  // frames_[0] is the root; kept allocated when popped
    std::size_t depth_ = 0;      // frames in use
    std::vector<std::uint64_t> key_;
    std::vector<bool> goalPiles_;  // piles the win does not need empty (foundations)
    std::uint64_t states_ = 0;
    std::uint32_t polls_ = 0;
};

}  // namespace solver
