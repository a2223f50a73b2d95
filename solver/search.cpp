#include "solver/search.h"

#include <algorithm>

namespace solver {

namespace {

// What the search itself holds besides the visited table (the line of play, the rule tables)
// is kept within a sixteenth of the memory budget each; the table gets the rest.
constexpr std::size_t kWorkingShare = 16;

bool EventsOnlyWin(const engine::GameDefinition& def) {
    return std::all_of(def.eventChangeLinks.begin(), def.eventChangeLinks.end(),
                       [&](const engine::EventChangeLink& link) {
                           return def.changes[link.change].kind == engine::kChangeWin;
                       });
}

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
      generator_(game, budget.memoryBytes / kWorkingShare),
      plainReversal_(EventsOnlyWin(game.Definition())),
      visited_(keys_.Words(), budget.memoryBytes - 2 * (budget.memoryBytes / kWorkingShare)),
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
    return WorkingBytes() > 2 * (budget_.memoryBytes / kWorkingShare);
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

void Search::Enter(const engine::FoundMove& enteredBy, std::uint16_t enteredFrom) {
    generator_.Generate(game_, generated_);
    Order(generated_);
    const std::size_t first = lineMoves_.size();
    lineMoves_.insert(lineMoves_.end(), generated_.begin(), generated_.end());
    frames_.push_back({enteredBy, enteredFrom, first, first, lineMoves_.size()});
}

void Search::TakeBackLine() {
    for (; frames_.size() > 1; frames_.pop_back()) {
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
    Enter({}, engine::kAny);
    while (!frames_.empty()) {
        if (OutOfBudget()) {
            return finish(Verdict::kUndecided);
        }
        Frame& frame = frames_.back();
        if (frame.next == frame.end) {
            // The key is made again rather than kept for every frame of a long line.
            if (keys_.Encode(game_, key_.data())) {
                visited_.MarkOnLine(key_.data(), false);
            }
            if (frames_.size() == 1) {
                return finish(Verdict::kLost);
            }
            game_.UndoStep();
            lineMoves_.resize(frame.first);
            frames_.pop_back();
            continue;
        }
        const engine::FoundMove move = lineMoves_[frame.next++];
        // Straight back would only reach the position before, which is on the line.
        if (plainReversal_ && frame.enteredFrom != engine::kAny &&
            move.source == frame.enteredBy.source && move.destination == frame.enteredFrom &&
            frames_.size() > 1) {
            continue;
        }
        const std::uint16_t from =
            move.destination == engine::kAny ? engine::kAny : game_.Card(move.source).pile;
        if (!PlayMove(game_, move)) {
            continue;
        }
        if (game_.IsWon()) {
            for (std::size_t i = 1; i < frames_.size(); ++i) {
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
        Enter(move, from);
    }
    return finish(Verdict::kLost);
}

}  // namespace solver
