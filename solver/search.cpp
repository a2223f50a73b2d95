#include "solver/search.h"

#include <algorithm>
#include <type_traits>

namespace solver {

namespace {

// What the search itself holds besides the visited table (the line of play, the rule tables)
// is kept within a sixteenth of the memory budget each; the table gets the rest.
constexpr std::size_t kWorkingShare = 16;
// While the best-first pass runs, its tree of positions may take a quarter of the budget, and
// the table gives that up.
constexpr std::size_t kTreeShare = 4;
// The passes of a search, in turn until one decides: where the first foundation move chooses the
// foundations' order, a short dive after each choice; a short depth-first dive along the move
// order, which wins most easy deals in a few hundred positions; a short best-first pass, which
// wins most of the others; short dives from every position two moves on and then from every
// first move, which find the wins a single dive misses behind a poor early move (Selective
// Castle's choice of base among them); a long dive, which finds deep wins; then best first under
// three sets of weights in turn, each of which wins harder deals the others miss, the first two
// bounded; the last goes on depth first from the positions it has yet to expand, which searches
// more positions a second than best first and none of them twice, to the end.
std::vector<Pass> DefaultPasses() {
    // The cards above the next foundation cards count four times as much as usual; then twice,
    // and the cards above lower ones not at all.
    constexpr ValueWeights kDigging{16, 1, 8, 1};
    constexpr ValueWeights kDiggingOnly{16, 0, 4, 1};
    return {{Pass::kChoices, 500},
            {Pass::kDepthFirst, 2000},
            {Pass::kBestFirst, 20000},
            {Pass::kDives, 300, 2},
            {Pass::kDives, 2000, 1},
            {Pass::kDives, 10000, 1},
            {Pass::kDepthFirst, 100000},
            {Pass::kBestFirst, 300000},
            {Pass::kBestFirst, 300000, 1, kDigging},
            {Pass::kBestFirst, 2000000, 1, kDiggingOnly, true}};
}

template <class Board>
Board MakeBoard(engine::SolitaireGame& game, const LearnedRules& learned,
                std::size_t tableAllowance) {
    if constexpr (std::is_same_v<Board, Position>) {
        return Position(game, learned.tables);
    } else {
        return EnginePosition(game, tableAllowance);
    }
}

}  // namespace

bool SearchIsExact(const engine::SolitaireGame& game) {
    const auto& changes = game.Definition().changes;
    return std::none_of(changes.begin(), changes.end(), [](const engine::ChangeRecord& c) {
        return c.kind == engine::kChangePileProperty && c.property == engine::kPileShuffle;
    });
}

template <class Board>
Search<Board>::Search(engine::SolitaireGame& game, const Budget& budget,
                      const std::atomic<bool>* cancel, std::chrono::steady_clock::time_point start)
    : budget_(budget),
      cancel_(cancel),
      deadline_(start + budget.time),
      learned_(LearnedRulesFor(game, budget.memoryBytes / kWorkingShare)),
      board_(MakeBoard<Board>(game, learned_, budget.memoryBytes / kWorkingShare)),
      eventsOnlyWin_(EventsOnlyWin(game.Definition())),
      visited_(board_.KeyWords(), 0),  // each pass makes its own
      safe_(*learned_.safe),
      order_(*learned_.order),
      key_(board_.KeyWords()),
      treeBudget_(budget.memoryBytes / kTreeShare),
      passes_(DefaultPasses()) {}

template <class Board>
bool Search<Board>::OutOfBudget(std::uint32_t pollMask) {
    if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
        return true;
    }
    if ((++polls_ & pollMask) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline_) {
            return true;
        }
        // A growth started near the deadline would run past it: twice the time the next one
        // should take is kept in hand.
        if (now + 4 * visited_.LastGrowth() >= deadline_) {
            visited_.StopGrowing();
        }
    }
    return WorkingBytes() > 2 * (budget_.memoryBytes / kWorkingShare);
}

template <class Board>
std::size_t Search<Board>::LineBudget() const {
    // A vector's capacity is at most twice its size: half of what the board leaves keeps the
    // line's vectors and the board within the working memory.
    const std::size_t working = 2 * (budget_.memoryBytes / kWorkingShare);
    return working > board_.Bytes() ? (working - board_.Bytes()) / 2 : 0;
}

template <class Board>
std::size_t Search<Board>::TableBytes() const {
    return budget_.memoryBytes - 2 * (budget_.memoryBytes / kWorkingShare);
}

template <class Board>
bool Search<Board>::SafeMovesApply() {
    if (eventsOnlyWin_) {
        return safeAtRoot_;
    }
    if constexpr (std::is_same_v<Board, Position>) {
        // What Apply reads are the piles' states: where they are those of its last call, so are
        // its answer and the rules safe_ answers for.
        if (std::ranges::equal(board_.DynamicIds(), appliedFor_)) {
            return appliedAnswer_;
        }
        appliedFor_.assign(board_.DynamicIds().begin(), board_.DynamicIds().end());
        appliedAnswer_ = safe_.Apply(board_.Queries());
        return appliedAnswer_;
    }
    return safe_.Apply(board_.Queries());
}

template <class Board>
void Search<Board>::MovesToTry(int homeRank) {
    board_.Generate(generated_);
    homeRank_ = !SafeMovesApply() ? -1
                : homeRank >= 0   ? homeRank
                                  : safe_.HomeRank(board_.Queries());
    if (homeRank_ >= 0) {
        safe_.LeaveOutNeedless(board_.Queries(), homeRank_, generated_);
    }
    order_.Order(board_.Queries(), generated_);
}

template <class Board>
void Search<Board>::Enter(const engine::FoundMove& enteredBy, std::uint16_t enteredFrom,
                          std::size_t forcedFirst, int homeRank) {
    MovesToTry(homeRank);
    const std::size_t first = lineMoves_.size();
    lineMoves_.insert(lineMoves_.end(), generated_.begin(), generated_.end());
    frames_.push_back({enteredBy, enteredFrom, forcedFirst, forced_.size(), first, first,
                       lineMoves_.size(), homeRank_});
    lineKeys_.insert(lineKeys_.end(), key_.begin(), key_.end());
}

template <class Board>
int Search<Board>::PlayForced(std::uint16_t from, std::uint16_t to, int homeRank) {
    if (!SafeMovesApply()) {
        return -1;
    }
    engine::FoundMove move;
    // After a move between two piles that are not foundations, from a position with no forced
    // move left (Position plays every move Forced offers, so the forced moves that led there left
    // none), where the move changed no pile's state and so left the rules as they were: the
    // foundations and the home rank are as they were, and so is every top card but those of the
    // two piles. Only those can be forced, and Forced tries the piles in order.
    if constexpr (std::is_same_v<Board, Position>) {
        if (board_.LastMoveKeptPiles() && homeRank >= 0 && from != engine::kAny &&
            to != engine::kAny && !safe_.IsFoundation(from) && !safe_.IsFoundation(to) &&
            !board_.IsWon()) {
            const auto [first, second] = std::minmax(from, to);
            if (!safe_.ForcedFrom(board_.Queries(), homeRank, first, move) &&
                !safe_.ForcedFrom(board_.Queries(), homeRank, second, move)) {
                return homeRank;
            }
            if (!board_.Make(move)) {
                return -1;
            }
            forced_.push_back(move);
        }
    }
    while (!board_.IsWon()) {
        const int reached = safe_.HomeRank(board_.Queries());
        if (!safe_.Forced(board_.Queries(), reached, move)) {
            return reached;
        }
        if (!board_.Make(move)) {
            return -1;
        }
        forced_.push_back(move);
    }
    return -1;
}

template <class Board>
bool Search<Board>::PlayWithForced(const engine::FoundMove& move, int& homeRank) {
    const std::uint16_t from =
        move.destination == engine::kAny ? engine::kAny : board_.Card(move.source).pile;
    if (!board_.Make(move)) {
        homeRank = -1;
        return false;
    }
    forced_.push_back(move);
    homeRank = PlayForced(from, move.destination, homeRank);
    return true;
}

template <class Board>
void Search<Board>::TakeBack(std::size_t forcedFirst, bool withMove) {
    for (std::size_t i = forced_.size(); i > forcedFirst; --i) {
        board_.Unmake();
    }
    forced_.resize(forcedFirst);
    if (withMove) {
        board_.Unmake();
    }
}

template <class Board>
void Search<Board>::WinningLine(std::vector<engine::FoundMove>& line) const {
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (i > 0) {
            line.push_back(frames_[i].enteredBy);
        }
        line.insert(line.end(),
                    forced_.begin() + static_cast<std::ptrdiff_t>(frames_[i].forcedFirst),
                    forced_.begin() + static_cast<std::ptrdiff_t>(frames_[i].forcedEnd));
    }
}

template <class Board>
void Search<Board>::TakeBackLine() {
    for (; !frames_.empty(); frames_.pop_back()) {
        TakeBack(frames_.back().forcedFirst, frames_.size() > 1);
    }
    TakeBack(0, false);
}

template <class Board>
bool Search<Board>::Navigate(std::uint32_t target) {
    // Up from the target to the nearest node of the current path (the root is on every path),
    // then back along the path to that node and down to the target.
    targetPath_.clear();
    std::uint32_t common = target;
    for (; common != 0 && onPath_[common] == 0; common = tree_[common].parent) {
        targetPath_.push_back(common);
    }
    for (; !path_.empty() && path_.back() != common; path_.pop_back(), pathStart_.pop_back()) {
        onPath_[path_.back()] = 0;
        TakeBack(pathStart_.back(), false);
    }
    int homeRank = -1;
    for (auto it = targetPath_.rbegin(); it != targetPath_.rend(); ++it) {
        const TreeNode& node = tree_[*it];
        pathStart_.push_back(forced_.size());
        path_.push_back(*it);
        onPath_[*it] = 1;
        // The move was played from this very position before: it plays again.
        if (!PlayWithForced(node.move, homeRank)) {
            return false;
        }
    }
    return true;
}

template <class Board>
std::size_t Search<Board>::TreeBytes() const {
    return tree_.capacity() * sizeof(TreeNode) + onPath_.capacity() +
           open_.capacity() * sizeof(open_[0]) +
           (path_.capacity() + targetPath_.capacity()) * sizeof(std::uint32_t) +
           pathStart_.capacity() * sizeof(std::size_t);
}

template <class Board>
std::optional<Verdict> Search<Board>::BestFirst(Result& result, std::uint64_t stateLimit,
                                                 const ValueWeights& weights,
                                                 bool thenDepthFirst) {
    const std::uint64_t statesBefore = states_;
    tree_.push_back({0, {}});
    onPath_.push_back(0);
    open_.push_back({order_.Value(board_.Queries(), weights), 0});
    while (!open_.empty()) {
        // An expansion plays every move of a position: the clock is read every few.
        if (OutOfBudget(3)) {
            return Verdict::kUndecided;
        }
        peakBytes_ = std::max(peakBytes_, visited_.Bytes() + TreeBytes() + WorkingBytes());
        if (TreeBytes() > treeBudget_ || states_ - statesBefore >= stateLimit) {
            if (thenDepthFirst) {
                return DepthFirstFromOpen(result);
            }
            return std::nullopt;
        }
        std::pop_heap(open_.begin(), open_.end());
        const std::uint32_t id = open_.back().second;
        open_.pop_back();
        if (!Navigate(id)) {
            return Verdict::kUndecided;
        }
        MovesToTry();
        // Among children of equal value the newest is taken first: push the best-ordered last.
        for (auto it = generated_.rbegin(); it != generated_.rend(); ++it) {
            const engine::FoundMove& move = *it;
            const std::size_t first = forced_.size();
            int homeRank = homeRank_;
            if (!PlayWithForced(move, homeRank)) {
                continue;
            }
            if (board_.IsWon()) {
                result.line = forced_;
                TakeBack(first, false);
                return Verdict::kWinnable;
            }
            if (!board_.EncodeKey(key_.data())) {
                TakeBack(first, false);
                return Verdict::kUndecided;
            }
            if (visited_.Add(key_.data(), false)) {
                ++states_;
                tree_.push_back({id, move});
                onPath_.push_back(0);
                open_.push_back({order_.Value(board_.Queries(), weights),
                                 static_cast<std::uint32_t>(tree_.size() - 1)});
                std::push_heap(open_.begin(), open_.end());
            }
            TakeBack(first, false);
        }
    }
    // Every position reached was expanded: none is won.
    return Verdict::kLost;
}

template <class Board>
std::optional<Verdict> Search<Board>::DepthFirstFromOpen(Result& result) {
    // Every position the tree reached is in the table, and every child of one it expanded is
    // there too. A depth-first search from each position it has yet to expand, sharing the
    // table, reaches every position left: when the last ends without a win, none is reachable.
    // Nothing already reached is searched again.
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end());
        const std::uint32_t id = open_.back().second;
        open_.pop_back();
        // Its key was made before, so it fits.
        if (!Navigate(id) || !board_.EncodeKey(key_.data())) {
            return Verdict::kUndecided;
        }
        // A full table may have given up its entry.
        visited_.Add(key_.data(), false);
        const std::optional<Verdict> verdict = DepthFirst(result, UINT64_MAX);
        peakBytes_ = std::max(peakBytes_, visited_.PeakBytes() + TreeBytes() + WorkingBytes());
        // The line's first frame is the tree's position, whose steps the tree takes back.
        LeaveLine();
        // Without a verdict a line was cut: the others may still find a win.
        if (verdict && verdict != Verdict::kLost) {
            return verdict;
        }
    }
    return lineCut_ ? std::nullopt : std::optional(Verdict::kLost);
}

template <class Board>
void Search<Board>::LeaveTree() {
    Navigate(0);
    std::vector<TreeNode>().swap(tree_);
    std::vector<std::uint8_t>().swap(onPath_);
    std::vector<std::pair<int, std::uint32_t>>().swap(open_);
    std::vector<std::uint32_t>().swap(path_);
    std::vector<std::uint32_t>().swap(targetPath_);
    std::vector<std::size_t>().swap(pathStart_);
}

template <class Board>
std::optional<Verdict> Search<Board>::DepthFirst(Result& result, std::uint64_t stateLimit) {
    visited_.MarkOnLine(key_.data(), true);
    Enter({}, engine::kAny, 0);
    const std::uint64_t statesBefore = states_;
    while (!frames_.empty()) {
        // The clock is read every few dozen positions: well inside a millisecond.
        if (OutOfBudget(31)) {
            return Verdict::kUndecided;
        }
        if (states_ - statesBefore >= stateLimit) {
            return std::nullopt;
        }
        Frame& frame = frames_.back();
        if (frame.next == frame.end) {
            const std::size_t frameKey = lineKeys_.size() - key_.size();
            visited_.MarkOnLine(&lineKeys_[frameKey], false);
            lineKeys_.resize(frameKey);
            if (frames_.size() == 1) {
                return lineCut_ ? std::nullopt : std::optional(Verdict::kLost);
            }
            TakeBack(frame.forcedFirst, true);
            lineMoves_.resize(frame.first);
            frames_.pop_back();
            continue;
        }
        const engine::FoundMove move = lineMoves_[frame.next++];
        // Straight back would only reach the position before, which is on the line (unless
        // forced moves followed the way here).
        if (eventsOnlyWin_ && frame.enteredFrom != engine::kAny &&
            frame.forcedFirst == frame.forcedEnd && move.source == frame.enteredBy.source &&
            move.destination == frame.enteredFrom && frames_.size() > 1) {
            continue;
        }
        const std::uint16_t from =
            move.destination == engine::kAny ? engine::kAny : board_.Card(move.source).pile;
        if (!board_.Make(move)) {
            continue;
        }
        const std::size_t forcedFirst = forced_.size();
        const int homeRank = PlayForced(from, move.destination, frame.homeRank);
        if (board_.IsWon()) {
            WinningLine(result.line);
            result.line.push_back(move);
            result.line.insert(result.line.end(),
                               forced_.begin() + static_cast<std::ptrdiff_t>(forcedFirst),
                               forced_.end());
            TakeBack(forcedFirst, true);
            return Verdict::kWinnable;
        }
        // Deeper positions are left out of the table, so that a shorter way may reach them, and
        // the pass can no longer show the space lost.
        if (LineBytes() > LineBudget()) {
            lineCut_ = true;
            TakeBack(forcedFirst, true);
            continue;
        }
        if (!board_.EncodeKey(key_.data())) {
            TakeBack(forcedFirst, true);
            return Verdict::kUndecided;
        }
        if (!visited_.Add(key_.data(), true)) {
            TakeBack(forcedFirst, true);
            continue;
        }
        ++states_;
        Enter(move, from, forcedFirst, homeRank);
    }
    return Verdict::kLost;
}

template <class Board>
std::optional<Verdict> Search<Board>::Dives(Result& result, std::uint64_t stateLimit, int depth,
                                            bool choicesOnly) {
    if (choicesOnly && !order_.OrderOpen(board_.Queries())) {
        return std::nullopt;
    }
    MovesToTry();
    const std::vector<engine::FoundMove> moves = generated_;
    const std::size_t here = forced_.size();
    for (const engine::FoundMove& move : moves) {
        if (choicesOnly &&
            (move.destination == engine::kAny || !safe_.IsFoundation(move.destination))) {
            continue;
        }
        // The move and the forced moves after it join those that led here, so that a winning
        // line found further on starts with them.
        int homeRank = -1;
        if (!PlayWithForced(move, homeRank)) {
            continue;
        }
        if (board_.IsWon()) {
            result.line = forced_;
            return Verdict::kWinnable;
        }
        std::optional<Verdict> verdict;
        if (depth > 1) {
            verdict = Dives(result, stateLimit, depth - 1, false);
        } else if (!board_.EncodeKey(key_.data())) {
            return Verdict::kUndecided;
        } else if (!lostStarts_.contains(key_) && diveStarts_.insert(key_).second) {
            const std::vector<std::uint64_t> start = key_;
            lineCut_ = false;
            // Each dive has a table of its own: what an earlier one left there was not searched
            // to the end. A dive that searched its position to the end shows that position lost,
            // not the game: the pass goes on with the next, and later passes skip it.
            FreshTable(TableBytes());
            verdict = DepthFirst(result, stateLimit);
            if (verdict == Verdict::kLost) {
                lostStarts_.insert(start);
                verdict.reset();
            }
            if (!verdict) {
                LeaveLine();
            }
        }
        if (verdict) {
            return verdict;
        }
        TakeBack(here, false);
    }
    return std::nullopt;
}

template <class Board>
void Search<Board>::LeaveLine() {
    for (; frames_.size() > 1; frames_.pop_back()) {
        TakeBack(frames_.back().forcedFirst, true);
    }
    frames_.clear();
    lineMoves_.clear();
    lineKeys_.clear();
}

template <class Board>
void Search<Board>::FreshTable(std::size_t bytes) {
    peakBytes_ = std::max(peakBytes_, visited_.PeakBytes() + WorkingBytes());
    visited_ = VisitedTable(board_.KeyWords(), bytes);
    // key_ may hold a position the last pass reached. The root's key was made once before, so
    // it fits.
    board_.EncodeKey(key_.data());
    visited_.Add(key_.data(), false);
}

template <class Board>
Result Search<Board>::Run() {
    Result result;
    const auto finish = [&](Verdict verdict) {
        result.verdict = verdict;
        result.states = states_;
        result.peakMemoryBytes = std::max(peakBytes_, visited_.PeakBytes() + WorkingBytes());
        LeaveTree();
        TakeBackLine();
        return result;
    };
    // This also leaves safe_ answering for the root's rules.
    safeAtRoot_ = safe_.Apply(board_.Queries());
    PlayForced();
    if (board_.IsWon()) {
        result.line = forced_;
        return finish(Verdict::kWinnable);
    }
    if (!board_.EncodeKey(key_.data())) {
        return finish(Verdict::kUndecided);
    }
    states_ = 1;
    for (const Pass& pass : passes_) {
        // A fresh table for each: a position a pass left in it was not necessarily searched to
        // the end.
        std::optional<Verdict> verdict;
        lineCut_ = false;
        if (pass.kind == Pass::kBestFirst) {
            FreshTable(TableBytes() - budget_.memoryBytes / kTreeShare);
            verdict = BestFirst(result, pass.states, pass.weights, pass.thenDepthFirst);
            LeaveTree();
        } else if (pass.kind == Pass::kDives || pass.kind == Pass::kChoices) {
            diveStarts_.clear();
            verdict = Dives(result, pass.states, pass.depth, pass.kind == Pass::kChoices);
        } else {
            FreshTable(TableBytes());
            verdict = DepthFirst(result, pass.states);
            if (!verdict) {
                LeaveLine();
            }
        }
        if (verdict) {
            return finish(*verdict);
        }
    }
    return finish(Verdict::kUndecided);
}

template class Search<Position>;
template class Search<EnginePosition>;

}  // namespace solver
