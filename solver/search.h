// The search behind Solve: passes in turn, each from the root with a fresh table of the positions
// it reached, until one decides. A depth-first pass plays in place with the current line in a
// stack of frames; a best-first pass expands the most promising position reached so far, moving
// between positions in place along the tree of moves that reached them; a pass of dives runs
// short depth-first passes from the positions a move or two away, one after another.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "solver/engine_position.h"
#include "solver/learned_rules.h"
#include "solver/move_order.h"
#include "solver/position.h"
#include "solver/safe_moves.h"
#include "solver/solver.h"
#include "solver/visited_table.h"

namespace solver {

// One pass of a search: it ends with a verdict, at the end of the budget, or (without a verdict)
// once it has reached states new positions; a best-first pass also when its tree outgrows its
// memory. A depth-first line that would outgrow its memory is cut short: the pass searches on,
// but can then end only with a win or without a verdict. A pass of dives runs a depth-first dive of
// states positions from each position depth moves from the root in turn (in move order, each
// position once), so that one poor early move cannot hold up the whole pass; it only ever finds
// wins, and ends without a verdict after its last dive. A pass of choices is a pass of dives from
// the positions the root's foundation moves lead to, where the foundations have yet to fix their
// order (the first such move chooses it, as Selective Castle's base): each choice is a game of its
// own, and this gives each a dive before one can hold up the others. Elsewhere it does nothing.
struct Pass {
    enum Kind { kDepthFirst, kBestFirst, kDives, kChoices };
    Kind kind = kDepthFirst;
    std::uint64_t states = UINT64_MAX;
    int depth = 1;  // of a pass of dives
    ValueWeights weights = {};  // of a best-first pass
    // Of a best-first pass: once it has reached states new positions or its tree has outgrown its
    // memory, it searches the rest of the space depth first rather than give up.
    bool thenDepthFirst = false;
};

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
    // The most a best-first tree may take before its pass gives up (by default a quarter of the
    // memory budget).
    void LimitTree(std::size_t bytes) { treeBudget_ = bytes; }
    // The passes to run in place of the usual ones.
    void SetPasses(std::vector<Pass> passes) { passes_ = std::move(passes); }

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
        int homeRank = -1;  // of its position, where the safe moves apply
    };

    // A position of the best-first tree: reached from its parent's by move and the forced moves
    // after it.
    struct TreeNode {
        std::uint32_t parent = 0;
        engine::FoundMove move;
    };

    // Cancelled, past the deadline (read when the poll count has none of pollMask's bits) or
    // over the working memory.
    bool OutOfBudget(std::uint32_t pollMask);
    // The most a depth-first line may keep: one that would keep more is cut short.
    std::size_t LineBudget() const;
    // The visited table's budget when nothing else shares it.
    std::size_t TableBytes() const;
    // The passes: from the root, whose key is in key_ and in the visited table, until a win, the
    // proof that none is reachable, or the end of the budget; nullopt after stateLimit new
    // positions, when the best-first tree outgrew its memory, or at the end of a space whose
    // search had to cut a line short.
    std::optional<Verdict> BestFirst(Result& result, std::uint64_t stateLimit,
                                     const ValueWeights& weights, bool thenDepthFirst);
    // The end of a best-first pass that goes on depth first: a search from each position of the
    // tree yet to be expanded, in the pass's order, with the pass's table (the tree's memory
    // kept, none added to it).
    std::optional<Verdict> DepthFirstFromOpen(Result& result);
    std::optional<Verdict> DepthFirst(Result& result, std::uint64_t stateLimit);
    // The dives from the positions depth moves on from the game's (with choicesOnly, the
    // positions its foundation moves lead to, where they choose the foundations' order) that no
    // dive of the pass started from yet and none showed lost: a win, kUndecided at the end of the
    // budget, or nullopt.
    std::optional<Verdict> Dives(Result& result, std::uint64_t stateLimit, int depth,
                                 bool choicesOnly);
    // Back at the root from a depth-first line given up, the root's forced moves kept.
    void LeaveLine();
    // A new visited table of the given budget holding the root, whose key is made again in key_.
    void FreshTable(std::size_t bytes);
    // Plays from the position of the current tree node to that of target; false when the game
    // refused a move it took before.
    bool Navigate(std::uint32_t target);
    // Back at the root, with the tree's memory given up.
    void LeaveTree();
    std::size_t TreeBytes() const;
    // The moves of the game's position worth trying, most promising first, into generated_.
    // HomeRank is the position's home rank where it is known, -1 where not.
    void MovesToTry(int homeRank = -1);
    // Pushes a frame for the game's position, whose key is in key_; homeRank as for MovesToTry.
    void Enter(const engine::FoundMove& enteredBy, std::uint16_t enteredFrom,
               std::size_t forcedFirst, int homeRank = -1);
    // Whether the safe moves apply to the game's position.
    bool SafeMovesApply();
    // Plays every forced move the position has, onto forced_, and answers the home rank of the
    // position it leaves where it is known (-1 where not). From and to name the piles of the
    // move just played and homeRank the home rank before it, where they are known.
    int PlayForced(std::uint16_t from = engine::kAny, std::uint16_t to = engine::kAny,
                   int homeRank = -1);
    // Plays the move and then every forced move, all onto forced_; false, changing nothing, when
    // the game refuses the move. HomeRank, the home rank before the move or -1, becomes that of
    // the position reached, as PlayForced answers it.
    bool PlayWithForced(const engine::FoundMove& move, int& homeRank);
    // Takes back the steps of a frame: its move and its forced moves.
    void TakeBack(std::size_t forcedFirst, bool withMove);
    void WinningLine(std::vector<engine::FoundMove>& line) const;
    std::size_t WorkingBytes() const {
        return frames_.capacity() * sizeof(Frame) +
               lineMoves_.capacity() * sizeof(engine::FoundMove) +
               lineKeys_.capacity() * sizeof(std::uint64_t) + board_.Bytes();
    }
    void TakeBackLine();
    std::size_t LineBytes() const {
        return frames_.size() * sizeof(Frame) +
               (lineMoves_.size() + forced_.size()) * sizeof(engine::FoundMove) +
               lineKeys_.size() * sizeof(std::uint64_t);
    }

    Budget budget_;
    const std::atomic<bool>* cancel_;
    std::chrono::steady_clock::time_point deadline_;
    LearnedRules learned_;
    Board board_;
    // Every event change only declares the win: the pile rules never change, so whether the
    // safe moves apply is known from the root on, and a move straight back restores the position
    // before the last move exactly.
    bool eventsOnlyWin_ = false;
    bool safeAtRoot_ = false;  // whether the safe moves apply at the root
    // The pile states of the last call of safe_.Apply on a Position, and its answer.
    std::vector<std::uint32_t> appliedFor_;
    bool appliedAnswer_ = false;
    VisitedTable visited_;
    std::vector<Frame> frames_;                 // frames_[0] is the root
    std::vector<engine::FoundMove> lineMoves_;  // the moves of every frame, in frame order
    std::vector<engine::FoundMove> generated_;
    int homeRank_ = -1;  // of the position MovesToTry last read, where the safe moves apply
    std::vector<engine::FoundMove> forced_;
    SafeMoves& safe_;  // both learned_'s
    MoveOrder& order_;
    std::vector<std::uint64_t> key_;
    std::vector<std::uint64_t> lineKeys_;              // the key of every frame, in frame order
    std::vector<TreeNode> tree_;                       // tree_[0] is the root
    std::vector<std::uint8_t> onPath_;                 // per node: whether it is on path_
    std::vector<std::pair<int, std::uint32_t>> open_;  // a heap of (value, node)
    std::vector<std::uint32_t> path_;     // the nodes from the root's child to the current one
    std::vector<std::size_t> pathStart_;  // per node of path_, where its steps begin in forced_
    std::vector<std::uint32_t> targetPath_;
    std::size_t treeBudget_;
    std::vector<Pass> passes_;
    std::set<std::vector<std::uint64_t>> diveStarts_;  // the keys the pass of dives dived from
    // The keys of the positions a dive searched to the end: they are lost, whatever the pass.
    std::set<std::vector<std::uint64_t>> lostStarts_;
    // Whether the pass (or the dive) cut a line that went too deep.
    bool lineCut_ = false;
    std::size_t peakBytes_ = 0;
    std::uint64_t states_ = 0;
    std::uint32_t polls_ = 0;
};

}  // namespace solver
