#include "solver/search.h"

#include <algorithm>

namespace solver {

namespace {

// What the search itself holds besides the visited table is kept within this share of the
// memory budget; the table gets the rest.
constexpr std::size_t kWorkingShare = 16;

// The piles that some event declaring the win does not need empty.
std::vector<bool> GoalPiles(const engine::SolitaireGame& game) {
    const engine::GameDefinition& def = game.Definition();
    std::vector<bool> goal(game.PileCount(), true);
    for (const engine::EventChangeLink& link : def.eventChangeLinks) {
        if (def.changes[link.change].kind != engine::kChangeWin) {
            continue;
        }
        for (const engine::ConditionLink& condition : def.conditionLinks) {
            const std::uint16_t pile = def.conditions[condition.condition].firstPile;
            if (condition.event == link.event && pile < goal.size()) {
                goal[pile] = false;
            }
        }
    }
    return goal;
}

}  // namespace

bool SearchIsExact(const engine::SolitaireGame& game) {
    const auto& changes = game.Definition().changes;
    return std::none_of(changes.begin(), changes.end(), [](const engine::ChangeRecord& c) {
        return c.kind == engine::kChangePileProperty && c.property == engine::kPileShuffle;
    });
}

Search::Search(engine::SolitaireGame& game, const Budget& budget, const std::atomic<bool>* cancel,
               std::chrono::steady_clock::time_point start)
    : game_(game),
      budget_(budget),
      cancel_(cancel),
      deadline_(start + budget.time),
      keys_(game),
      visited_(keys_.Words(), budget.memoryBytes - budget.memoryBytes / kWorkingShare),
      key_(keys_.Words()),
      goalPiles_(GoalPiles(game)) {}

bool Search::OutOfBudget() {
    if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
        return true;
    }
    // The clock is read every few dozen positions: well inside a millisecond.
    if ((++polls_ & 31) == 0 && std::chrono::steady_clock::now() >= deadline_) {
        return true;
    }
    return WorkingBytes() > budget_.memoryBytes / kWorkingShare;
}

std::size_t Search::WorkingBytes() const {
    std::size_t bytes = frames_.capacity() * sizeof(Frame);
    for (std::size_t i = 0; i < depth_; ++i) {
        bytes += frames_[i].moves.capacity() * sizeof(engine::FoundMove) +
                 frames_[i].key.capacity() * sizeof(std::uint64_t);
    }
    return bytes;
}

// Most promising first: onto a foundation, then moves that empty a pile, moves onto cards,
// moves into spaces; moves off a foundation last. The order changes only how soon a win is
// found, never the verdict.
void Search::Order(std::vector<engine::FoundMove>& moves) const {
    const auto score = [&](const engine::FoundMove& move) {
        if (move.destination == engine::kAny) {
            return 0;
        }
        const engine::CardState& card = game_.Card(move.source);
        int value = 0;
        if (goalPiles_[move.destination]) {
            value += 8;
        } else if (game_.Pile(move.destination).count == 0) {
            value -= 2;
        }
        if (goalPiles_[card.pile]) {
            value -= 16;
        } else if (card.position == 0) {
            value += 1;
        }
        return value;
    };
    std::stable_sort(moves.begin(), moves.end(),
                     [&](const engine::FoundMove& a, const engine::FoundMove& b) {
                         return score(a) > score(b);
                     });
}

void Search::Enter(const engine::FoundMove& enteredBy) {
    if (depth_ == frames_.size()) {
        frames_.emplace_back();
    }
    Frame& frame = frames_[depth_++];
    frame.enteredBy = enteredBy;
    frame.next = 0;
    frame.key.assign(key_.begin(), key_.end());
    EngineMoves(game_, frame.moves);
    Order(frame.moves);
}

void Search::TakeBackLine() {
    for (; depth_ > 1; --depth_) {
        game_.UndoStep();
    }
}

Result Search::Run() {
    Result result;
    const auto finish = [&](Verdict verdict) {
        result.verdict = verdict;
        result.states = states_;
        result.peakMemoryBytes = visited_.PeakBytes() + WorkingBytes();
        TakeBackLine();
        return result;
    };
    if (game_.IsWon()) {
        return finish(Verdict::kWinnable);
    }
    if (!keys_.Encode(game_, key_.data())) {
        return finish(Verdict::kUndecided);
    }
    visited_.Add(key_.data(), true);
    states_ = 1;
    Enter({});
    while (depth_ > 0) {
        if (OutOfBudget()) {
            return finish(Verdict::kUndecided);
        }
        Frame& frame = frames_[depth_ - 1];
        if (frame.next == frame.moves.size()) {
            visited_.MarkOnLine(frame.key.data(), false);
            if (depth_ == 1) {
                return finish(Verdict::kLost);
            }
            game_.UndoStep();
            --depth_;
            continue;
        }
        const engine::FoundMove move = frame.moves[frame.next++];
        if (!PlayMove(game_, move)) {
            continue;
        }
        if (game_.IsWon()) {
            for (std::size_t i = 1; i < depth_; ++i) {
                result.line.push_back(frames_[i].enteredBy);
            }
            result.line.push_back(move);
            game_.UndoStep();
            return finish(Verdict::kWinnable);
        }
        if (!keys_.Encode(game_, key_.data())) {
            game_.UndoStep();
            return finish(Verdict::kUndecided);
        }
        if (!visited_.Add(key_.data(), true)) {
            game_.UndoStep();
            continue;
        }
        ++states_;
        Enter(move);
    }
    return finish(Verdict::kLost);
}

}  // namespace solver
