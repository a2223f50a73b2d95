// The depth-first search behind Solve: it makes and undoes moves in place on the game, keeps
// the positions reached in a VisitedTable and the current line in a stack of frames.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/engine_position.h"
#include "solver/move_order.h"
#include "solver/position.h"
#include "solver/safe_moves.h"
#include "solver/solver.h"
#include "solver/visited_table.h"

namespace solver {

// False when the search cannot be exact for the game's definition: a shuffle change makes what
// a line leads to a matter of chance.
bool SearchIsExact(const engine::SolitaireGame& game);

// Board is the position the search plays on: Position where it models the definition,
// otherwise EnginePosition, the game itself.
template <class Board>
class Search {
  public:
    Search(engine::SolitaireGame& game, const Budget& budget, const std::atomic<bool>* cancel,
           std::chrono::steady_clock::time_point start);
    // Searches from the game's position and takes every move back before it returns (the won
    // flag of a winning line excepted).
    Result Run();

  private:
    // One position of the current line: reached by enteredBy and then the forced moves
    // forced_[forcedFirst, forcedEnd); its moves to try are lineMoves_[first, end).
    struct Frame {
        engine::FoundMove enteredBy;               // unused at the root
        std::uint16_t enteredFrom = engine::kAny;  // the pile its card came from
        std::size_t forcedFirst = 0;
        std::size_t forcedEnd = 0;
        std::size_t first = 0;
        std::size_t next = 0;
        std::size_t end = 0;
    };

    bool OutOfBudget();
    // Pushes a frame for the game's position, whose key is in key_.
    void Enter(const engine::FoundMove& enteredBy, std::uint16_t enteredFrom,
               std::size_t forcedFirst);
    // Plays every forced move the position has, onto forced_.
    void PlayForced();
    // Takes back the steps of a frame: its move and its forced moves.
    void TakeBack(std::size_t forcedFirst, bool withMove);
    void WinningLine(std::vector<engine::FoundMove>& line) const;
    std::size_t WorkingBytes() const {
        return frames_.capacity() * sizeof(Frame) +
               lineMoves_.capacity() * sizeof(engine::FoundMove) +
               lineKeys_.capacity() * sizeof(std::uint64_t) + board_.Bytes();
    }
    void TakeBackLine();

    Budget budget_;
    const std::atomic<bool>* cancel_;
    std::chrono::steady_clock::time_point deadline_;
    Board board_;
    // Every event change only declares the win: a move straight back restores the position
    // before the last move exactly.
    bool plainReversal_ = false;
    VisitedTable visited_;
    std::vector<Frame> frames_;                 // frames_[0] is the root
    std::vector<engine::FoundMove> lineMoves_;  // the moves of every frame, in frame order
    std::vector<engine::FoundMove> generated_;
    std::vector<engine::FoundMove> forced_;
    SafeMoves safe_;
    MoveOrder order_;
    std::vector<std::uint64_t> key_;
    std::vector<std::uint64_t> lineKeys_;  // the key of every frame, in frame order
    std::uint64_t states_ = 0;
    std::uint32_t polls_ = 0;
};

}  // namespace solver
