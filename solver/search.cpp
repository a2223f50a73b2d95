#include "solver/search.h"

#include <algorithm>

namespace solver {

namespace {

// What the search itself holds besides the visited table (the line of play, the rule tables)
// is kept within a sixteenth of the memory budget each; the table gets the rest.
constexpr std::size_t kWorkingShare = 16;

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
      board_(game, budget.memoryBytes / kWorkingShare),
      plainReversal_(EventsOnlyWin(game.Definition())),
      visited_(board_.KeyWords(), budget.memoryBytes - 2 * (budget.memoryBytes / kWorkingShare)),
      safe_(game),
      order_(game),
      key_(board_.KeyWords()) {}

template <class Board>
bool Search<Board>::OutOfBudget() {
    if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
        return true;
    }
    // The clock is read every few dozen positions: well inside a millisecond.
    if ((++polls_ & 31) == 0 && std::chrono::steady_clock::now() >= deadline_) {
        return true;
    }
    return WorkingBytes() > 2 * (budget_.memoryBytes / kWorkingShare);
}

template <class Board>
void Search<Board>::Enter(const engine::FoundMove& enteredBy, std::uint16_t enteredFrom,
                          std::size_t forcedFirst) {
    board_.Generate(generated_);
    if (safe_.Apply()) {
        safe_.LeaveOutNeedless(board_.Queries(), safe_.HomeRank(board_.Queries()), generated_);
    }
    order_.Order(board_.Queries(), generated_);
    const std::size_t first = lineMoves_.size();
    lineMoves_.insert(lineMoves_.end(), generated_.begin(), generated_.end());
    frames_.push_back(
        {enteredBy, enteredFrom, forcedFirst, forced_.size(), first, first, lineMoves_.size()});
    lineKeys_.insert(lineKeys_.end(), key_.begin(), key_.end());
}

template <class Board>
void Search<Board>::PlayForced() {
    if (!safe_.Apply()) {
        return;
    }
    engine::FoundMove move;
    while (!board_.IsWon() &&
           safe_.Forced(board_.Queries(), safe_.HomeRank(board_.Queries()), move) &&
           board_.Make(move)) {
        forced_.push_back(move);
    }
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
Result Search<Board>::Run() {
    Result result;
    const auto finish = [&](Verdict verdict) {
        result.verdict = verdict;
        result.states = states_;
        result.peakMemoryBytes = visited_.PeakBytes() + WorkingBytes();
        TakeBackLine();
        return result;
    };
    PlayForced();
    if (board_.IsWon()) {
        result.line = forced_;
        return finish(Verdict::kWinnable);
    }
    if (!board_.EncodeKey(key_.data())) {
        return finish(Verdict::kUndecided);
    }
    visited_.Add(key_.data(), true);
    states_ = 1;
    Enter({}, engine::kAny, 0);
    while (!frames_.empty()) {
        if (OutOfBudget()) {
            return finish(Verdict::kUndecided);
        }
        Frame& frame = frames_.back();
        if (frame.next == frame.end) {
            const std::size_t frameKey = lineKeys_.size() - key_.size();
            visited_.MarkOnLine(&lineKeys_[frameKey], false);
            lineKeys_.resize(frameKey);
            if (frames_.size() == 1) {
                return finish(Verdict::kLost);
            }
            TakeBack(frame.forcedFirst, true);
            lineMoves_.resize(frame.first);
            frames_.pop_back();
            continue;
        }
        const engine::FoundMove move = lineMoves_[frame.next++];
        // Straight back would only reach the position before, which is on the line (unless
        // forced moves followed the way here).
        if (plainReversal_ && frame.enteredFrom != engine::kAny &&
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
        PlayForced();
        if (board_.IsWon()) {
            WinningLine(result.line);
            result.line.push_back(move);
            result.line.insert(result.line.end(),
                               forced_.begin() + static_cast<std::ptrdiff_t>(forcedFirst),
                               forced_.end());
            TakeBack(forcedFirst, true);
            return finish(Verdict::kWinnable);
        }
        if (!board_.EncodeKey(key_.data())) {
            TakeBack(forcedFirst, true);
            return finish(Verdict::kUndecided);
        }
        if (!visited_.Add(key_.data(), true)) {
            TakeBack(forcedFirst, true);
            continue;
        }
        ++states_;
        Enter(move, from, forcedFirst);
    }
    return finish(Verdict::kLost);
}

template class Search<Position>;
template class Search<EnginePosition>;

}  // namespace solver
