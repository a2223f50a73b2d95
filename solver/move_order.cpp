/*
 * Ranks moves and values positions by how they serve the foundations. A breadth-first walk over
 * the foundations' drop programs gives each reachable card a level, its place in the building
 * order, and every other pile is then condensed into a few numbers measured against those levels.
 * Order and Value refresh these summaries before they read them, and Score relies on that having
 * been done for the same position. Levels are remembered per state of the foundations, as they
 * depend on nothing else that changes during play.
 */
#include "solver/move_order.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <type_traits>

#include "solver/card_lists.h"
#include "solver/position.h"
#include "solver/safe_moves.h"

namespace solver {

namespace {

// Weights of the move scores: a foundation move outweighs everything, a card lifted off a
// foundation comes last; the others are judged by what they uncover and what they cover.
constexpr int kToFoundation = 1000;
constexpr int kOffFoundation = -1000;
// The small weights below add up to between -5 (covers a lower card and buries a wanted one) and 9
// (uncovers a wanted card and leaves a lower one), so they only decide among moves that touch no
// foundation or that share the same large weight.
constexpr int kUncoversWanted = 8;
constexpr int kDigsTowardsWanted = 4;
constexpr int kEmptiesPile = 1;
constexpr int kFillsSpace = -2;
constexpr int kLeavesLowerCard = 1;
constexpr int kCoversLowerCard = -1;
constexpr int kBuriesWanted = -4;

}  // namespace

// Foundations are numbered in pile order. That number is a foundation's index in goals_ and in
// both halves of the state Levels builds.
MoveOrder::MoveOrder(const engine::SolitaireGame& game)
    : takes_(game.Definition().programs.size()),
      known_(game.Definition().programs.size()),
      goalIndex_(game.PileCount(), engine::kAny) {
    const std::vector<bool> goals = GoalPiles(game);
    goalPiles_.assign(goals.begin(), goals.end());
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        if (goalPiles_[p]) {
            goalIndex_[p] = static_cast<std::uint16_t>(goals_.size());
            goals_.push_back(p);
        }
    }
}

// Each pair of program and top card is worked out once by trying every card. The returned
// reference stays good while other slots are filled, since a program's slots are sized once and a
// filled slot is not touched again.
const std::vector<std::uint16_t>& MoveOrder::Takes(const engine::GameDefinition& def,
                                                   std::uint16_t program, std::uint16_t top) {
    // A program number outside the definition takes nothing; the shared empty list lets that case
    // return a reference too.
    static const std::vector<std::uint16_t> kNone;
    if (program >= def.programs.size()) {
        return kNone;
    }
    // Slot 0 stands for the empty pile, so card 0 uses slot 1 and card 51 slot 52.
    const std::size_t slot = top == engine::kAny ? 0 : std::size_t{top} + 1;
    if (known_[program].empty()) {
        known_[program].assign(def.CardCount() + 1, false);
        takes_[program].resize(def.CardCount() + 1);
    }
    if (!known_[program][slot]) {
        // A separate flag is needed because an empty list is a valid answer and would otherwise be
        // worked out again on each call.
        known_[program][slot] = true;
        const engine::CardDef* onto = top == engine::kAny ? nullptr : &def.cards[top];
        for (std::uint16_t card = 0; card < def.CardCount(); ++card) {
            if (card != top && TakesOnto(def.programs[program], def.cards[card], onto)) {
                takes_[program][slot].push_back(card);
            }
        }
    }
    return takes_[program][slot];
}

// Both callers store the result in level_, which keeps it in step with lastFoundationState_; a new
// caller has to do the same, or the shortcut below would return levels of another state.
template <class Game>
const std::vector<std::int32_t>& MoveOrder::Levels(const Game& game) {
    foundationState_.clear();
    for (const std::uint16_t g : goals_) {
        foundationState_.push_back(game.Pile(g).dropProgram);
    }
    // The drop programs fill the first half and the bottom cards the second, with kAny for an
    // empty foundation. With four foundations, entries 1 and 5 describe the second one.
    foundationState_.resize(2 * goals_.size(), engine::kAny);
    if constexpr (std::is_same_v<Game, Position>) {
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            if (game.Pile(goals_[i]).count > 0) {
                foundationState_[goals_.size() + i] = game.CardAt(goals_[i], 0);
            }
        }
    } else {
        const auto cards = game.Cards();
        for (std::uint16_t id = 0; id < cards.size(); ++id) {
            if (cards[id].position == 0 && cards[id].pile < goalIndex_.size() &&
                goalIndex_[cards[id].pile] != engine::kAny) {
                foundationState_[goals_.size() + goalIndex_[cards[id].pile]] = id;
            }
        }
    }
    if (level_ != nullptr && foundationState_ == lastFoundationState_) {
        return *level_;
    }
    lastFoundationState_ = foundationState_;
    const auto found = levels_.find(foundationState_);
    if (found != levels_.end()) {
        // A std::map does not move its entries as it grows, so the pointer kept in level_ stays
        // valid.
        return found->second;
    }
    // Breadth first from the cards the foundations start with along what they take next.
    std::vector<std::int32_t> level(game.CardCount(), INT32_MAX);
    std::deque<std::uint16_t> queue;
    const auto reach = [&](std::uint16_t card, std::int32_t value) {
        // Only the first visit counts. It is the shortest way to the card, and it ends the walk
        // even where the programs take cards round in a circle.
        if (level[card] == INT32_MAX) {
            level[card] = value;
            queue.push_back(card);
        }
    };
    for (std::size_t i = 0; i < goals_.size(); ++i) {
        const std::uint16_t bottom = foundationState_[goals_.size() + i];
        // A foundation that has begun fixes its starting card, so that card alone gets level 0
        // from it; an empty one gives level 0 to every card it would accept first.
        if (bottom != engine::kAny) {
            reach(bottom, 0);
        } else {
            for (const std::uint16_t card :
                 Takes(game.Definition(), foundationState_[i], engine::kAny)) {
                reach(card, 0);
            }
        }
    }
    for (; !queue.empty(); queue.pop_front()) {
        const std::uint16_t card = queue.front();
        // Each foundation's program is tried on each card reached, whichever foundation the card
        // was reached from.
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            for (const std::uint16_t next : Takes(game.Definition(), foundationState_[i], card)) {
                reach(next, level[card] + 1);
            }
        }
    }
    return levels_.emplace(foundationState_, std::move(level)).first->second;
}

// The levels and wanted flags come first because SummarizePile reads both. Foundations add only
// their card count, in home_, and keep an otherwise blank summary.
template <class Game>
void MoveOrder::Summarize(const Game& game) {
    const auto cards = game.Cards();
    level_ = &Levels(game);
    wanted_.assign(cards.size(), 0);
    for (const std::uint16_t g : goals_) {
        // An inactive foundation takes no card now, so it makes none wanted, though its program
        // still counts in the levels.
        if (game.Pile(g).active != 0) {
            for (const std::uint16_t card :
                 Takes(game.Definition(), game.Pile(g).dropProgram, game.TopCard(g))) {
                wanted_[card] = 1;
            }
        }
    }
    piles_.assign(game.PileCount(), {});
    home_ = 0;
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        piles_[p].count = game.Pile(p).count;
        if (goalPiles_[p]) {
            home_ += piles_[p].count;
        }
    }
    // The search's position lists each pile's cards; the game itself has no pile lists, as its
    // cards say where they lie.
    if constexpr (std::is_same_v<Game, Position>) {
        for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
            if (!goalPiles_[p]) {
                SummarizePile(piles_[p], [&](int i) { return game.CardAt(p, i); });
            }
        }
    } else {
        stacks_.resize(game.PileCount());
        for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
            // Slots no card claims stay kAny, which SummarizePile passes over.
            stacks_[p].assign(static_cast<std::size_t>(std::max(0, piles_[p].count)), engine::kAny);
        }
        for (std::uint16_t id = 0; id < cards.size(); ++id) {
            const engine::CardState& card = cards[id];
            if (card.pile < piles_.size() && !goalPiles_[card.pile] && card.position >= 0 &&
                static_cast<std::size_t>(card.position) < stacks_[card.pile].size()) {
                stacks_[card.pile][static_cast<std::size_t>(card.position)] = id;
            }
        }
        for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
            if (!goalPiles_[p]) {
                SummarizePile(piles_[p],
                              [&](int i) { return stacks_[p][static_cast<std::size_t>(i)]; });
            }
        }
    }
}

// Walks upwards with the lowest level so far. Levels 2, 5, 3, 0 from the bottom give blocking 2
// (the 5 and the 3 lie above the 2), lowestUnderTop 2 and lowestLevel 0.
template <class CardAt>
void MoveOrder::SummarizePile(PileSummary& pile, CardAt cardAt) const {
    for (int i = 0; i < pile.count; ++i) {
        const std::uint16_t card = cardAt(i);
        if (card == engine::kAny) {
            continue;
        }
        const std::int32_t level = (*level_)[card];
        if (wanted_[card]) {
            // Overwritten by each wanted card higher up, so the one nearest the top remains.
            pile.wantedDepth = pile.count - 1 - i;
        }
        // An equal level counts as blocking too. The second test keeps cards no foundation reaches
        // from counting against each other; above a card with a level they do count.
        if (level >= pile.lowestLevel && pile.lowestLevel != INT32_MAX) {
            ++pile.blocking;
        }
        // Taken before the top card's own level is mixed in; a pile of one card keeps INT32_MAX.
        if (i + 1 == pile.count) {
            pile.lowestUnderTop = pile.lowestLevel;
        }
        pile.lowestLevel = std::min(pile.lowestLevel, level);
    }
}

// With the default weights, ten cards home, one empty pile and one pile with three blocking cards
// and a wanted card two deep give 160 + 1 - 3 - 4 = 154.
template <class Game>
int MoveOrder::Value(const Game& game, const ValueWeights& weights) {
    Summarize(game);
    int value = weights.home * home_;
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        const PileSummary& pile = piles_[p];
        if (goalPiles_[p]) {
            continue;
        }
        if (pile.count == 0) {
            value += weights.space;
            continue;
        }
        value -= weights.blocking * pile.blocking;
        if (pile.wantedDepth != INT32_MAX) {
            value -= weights.coveringWanted * pile.wantedDepth;
        }
    }
    return value;
}

// One card at level 1 or more makes this false. Only level_ is refreshed here, so the pile
// summaries may still describe an earlier position.
template <class Game>
bool MoveOrder::OrderOpen(const Game& game) {
    level_ = &Levels(game);
    return std::all_of(level_->begin(), level_->end(),
                       [](std::int32_t level) { return level == 0 || level == INT32_MAX; });
}

template <class Game>
int MoveOrder::Score(const Game& game, const engine::FoundMove& move) const {
    if (move.destination == engine::kAny) {
        // A tap scores 0, ahead of card moves that only cost something.
        return 0;
    }
    const engine::CardState& card = game.Card(move.source);
    const std::int32_t level = (*level_)[move.source];
    int value = 0;
    if (goalPiles_[move.destination]) {
        value += kToFoundation;
    } else {
        const PileSummary& to = piles_[move.destination];
        if (to.count == 0) {
            value += kFillsSpace;
        } else if (to.lowestLevel < level) {
            value += kCoversLowerCard;
        }
        if (to.wantedDepth != INT32_MAX) {
            value += kBuriesWanted;
        }
    }
    if (goalPiles_[card.pile]) {
        // A move from one foundation to another comes to 1000 - 1000 = 0, level with a tap.
        return value + kOffFoundation;
    }
    const PileSummary& from = piles_[card.pile];
    const std::int32_t depth = from.count - 1 - card.position;
    // Holds only when the wanted card stays behind under the run. With the wanted card three deep,
    // lifting the card at depth 2 bares it for 8, and lifting the top card only digs towards it
    // for 4.
    if (from.wantedDepth != INT32_MAX && from.wantedDepth > depth) {
        value += from.wantedDepth == depth + 1 ? kUncoversWanted : kDigsTowardsWanted;
    }
    // Moving a whole pile into an empty one gives -2 + 1 = -1, so a mere change of place ranks
    // below a tap.
    if (card.position == 0) {
        value += kEmptiesPile;
    } else if (depth == 0 && from.lowestUnderTop < level) {
        value += kLeavesLowerCard;
    }
    return value;
}

template <class Game>
void MoveOrder::Order(const Game& game, std::vector<engine::FoundMove>& moves) {
    Summarize(game);
    scores_.resize(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // The move is copied with its score because the list is overwritten from these copies
        // after sorting.
        scores_[i] = {Score(game, moves[i]), i, moves[i]};
    }
    // The order of std::stable_sort, without the buffer it takes on every call.
    std::sort(scores_.begin(), scores_.end(), [](const ScoredMove& a, const ScoredMove& b) {
        return a.score != b.score ? a.score > b.score : a.given < b.given;
    });
    for (std::size_t i = 0; i < moves.size(); ++i) {
        moves[i] = scores_[i].move;
    }
}

// The template bodies live in this source, so other sources can link only against the forms named
// here.
template void MoveOrder::Order(const engine::SolitaireGame&, std::vector<engine::FoundMove>&);
template void MoveOrder::Order(const Position&, std::vector<engine::FoundMove>&);
template int MoveOrder::Value(const engine::SolitaireGame&, const ValueWeights&);
template int MoveOrder::Value(const Position&, const ValueWeights&);
template bool MoveOrder::OrderOpen(const engine::SolitaireGame&);
template bool MoveOrder::OrderOpen(const Position&);

}  // namespace solver
