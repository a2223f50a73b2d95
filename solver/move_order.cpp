#include "solver/move_order.h"

#include <algorithm>
#include <climits>

#include "solver/position.h"
#include "solver/safe_moves.h"

namespace solver {

MoveOrder::MoveOrder(const engine::SolitaireGame& game) : goalPiles_(GoalPiles(game)) {}

// Most promising first: onto a foundation, then moves that uncover or dig towards a card a
// foundation takes next, moves onto cards, moves into spaces; moves off a foundation last. The
// order changes only how soon a win is found, never the verdict.
template <class Game>
void MoveOrder::Order(const Game& game, std::vector<engine::FoundMove>& moves) {
    const auto& defs = game.Definition().cards;
    const auto cards = game.Cards();
    // The rank each suit's foundation takes next (an Ace while a foundation is free).
    int next[256] = {};
    bool freeFoundation = false;
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        if (!goalPiles_[p]) {
            continue;
        }
        const std::uint16_t top = game.TopCard(p);
        if (top == engine::kAny) {
            freeFoundation = true;
        } else {
            next[defs[top].suit] = defs[top].rank + 1;
        }
    }
    if (freeFoundation) {
        for (int& rank : next) {
            rank = rank == 0 ? 1 : rank;
        }
    }
    // Per pile, how deep under its top the nearest such card lies.
    nearest_.assign(game.PileCount(), INT32_MAX);
    for (std::size_t id = 0; id < cards.size(); ++id) {
        const engine::CardState& card = cards[id];
        if (card.pile < nearest_.size() && !goalPiles_[card.pile] &&
            defs[id].rank == next[defs[id].suit]) {
            nearest_[card.pile] = std::min<std::int32_t>(
                nearest_[card.pile], game.Pile(card.pile).count - 1 - card.position);
        }
    }
    const auto score = [&](const engine::FoundMove& move) {
        if (move.destination == engine::kAny) {
            return 0;
        }
        const engine::CardState& card = game.Card(move.source);
        const std::int32_t depth = game.Pile(card.pile).count - 1 - card.position;
        int value = 0;
        if (goalPiles_[move.destination]) {
            value += 16;
        } else {
            if (game.Pile(move.destination).count == 0) {
                value -= 2;
            }
            if (nearest_[move.destination] != INT32_MAX) {
                value -= 4;  // buries a card wanted soon
            }
        }
        if (goalPiles_[card.pile]) {
            value -= 32;
        } else {
            const std::int32_t wanted = nearest_[card.pile];
            if (wanted == depth + 1) {
                value += 8;
            } else if (wanted != INT32_MAX && wanted > depth) {
                value += 4;
            }
            if (card.position == 0) {
                value += 1;
            }
        }
        return value;
    };
    scores_.resize(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        scores_[i] = {score(moves[i]), moves[i]};
    }
    std::stable_sort(scores_.begin(), scores_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < moves.size(); ++i) {
        moves[i] = scores_[i].second;
    }
}

template void MoveOrder::Order(const engine::SolitaireGame&, std::vector<engine::FoundMove>&);
template void MoveOrder::Order(const Position&, std::vector<engine::FoundMove>&);

}  // namespace solver
