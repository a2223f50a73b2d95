#include "solver/safe_moves.h"

#include <algorithm>
#include <array>
#include <optional>

#include "solver/position.h"
#include "solver/rule_tables.h"
#include "solver/state_key.h"

namespace solver {

namespace {

engine::CardList ListOf(std::initializer_list<const engine::CardDef*> cards) {
    engine::CardList list;
    list.Reset(cards.size());
    std::size_t i = 0;
    for (const engine::CardDef* card : cards) {
        list.Set(i++, {card->suit, card->rank});
    }
    return list;
}

// The program's answer when it holds for every pair of lists that agree with these on entries 0
// and 1 of list A and on entries up to furthestB of list B (the evaluation read no further);
// otherwise nullopt.
std::optional<bool> Settled(const engine::RuleProgram& program, const engine::CardList& a,
                            const engine::CardList& b, std::int32_t furthestB) {
    engine::ListReach reach;
    const bool answer = engine::RuleMachine::Evaluate(a, &b, program, reach);
    if (reach.a > 1 || reach.b > furthestB) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace

bool EventsOnlyWin(const engine::GameDefinition& def) {
    return std::all_of(def.eventChangeLinks.begin(), def.eventChangeLinks.end(),
                       [&](const engine::EventChangeLink& link) {
                           return def.changes[link.change].kind == engine::kChangeWin;
                       });
}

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

SafeMoves::SafeMoves(const engine::SolitaireGame& game) : foundation_(GoalPiles(game)) {
    for (const engine::CardDef& card : game.Definition().cards) {
        highestRank_ = std::max<int>(highestRank_, card.rank);
    }
    cardsOfRank_.assign(static_cast<std::size_t>(highestRank_) + 2, 0);
    for (const engine::CardDef& card : game.Definition().cards) {
        ++cardsOfRank_[card.rank];
    }
    apply_ = CheckShape(game);
}

bool SafeMoves::CheckShape(const engine::SolitaireGame& game) const {
    const engine::GameDefinition& def = game.Definition();
    if (!EventsOnlyWin(def) || game.PileCount() == 0) {
        return false;
    }
    const std::vector<bool> never = EventsThatNeverFire(def);
    const auto fires = [&](std::uint16_t event) { return event >= never.size() || !never[event]; };
    for (const engine::PileDef& pile : def.piles) {
        if (fires(pile.tapEvent) || fires(pile.emptyTapEvent)) {
            return false;
        }
    }
    for (const engine::CardState& card : game.Cards()) {
        if (card.faceUp == 0 || card.movable == 0) {
            return false;
        }
    }
    // Every card is the only one of its suit and rank, so that only c fits where c goes.
    for (std::size_t a = 0; a < def.cards.size(); ++a) {
        if (def.cards[a].rank < 1) {
            return false;
        }
        for (std::size_t b = 0; b < a; ++b) {
            if (def.cards[a].suit == def.cards[b].suit && def.cards[a].rank == def.cards[b].rank) {
                return false;
            }
        }
    }
    // All foundations in one group of interchangeable piles.
    bool grouped = false;
    for (const std::vector<std::uint16_t>& group : InterchangeablePiles(game)) {
        const bool holds = std::any_of(group.begin(), group.end(),
                                       [&](std::uint16_t p) { return foundation_[p]; });
        const bool only = std::all_of(group.begin(), group.end(),
                                      [&](std::uint16_t p) { return foundation_[p]; });
        if (holds && (grouped || !only)) {
            return false;
        }
        grouped = grouped || holds;
    }
    const auto& cards = def.cards;
    const engine::CardList empty;
    // Each program is checked once for each part it plays (tableau or foundation drop, the
    // pick-up of a fanned pile).
    std::vector<std::array<std::uint16_t, 2>> checked;
    const auto once = [&](std::uint16_t program, std::uint16_t role) {
        const std::array<std::uint16_t, 2> entry{program, role};
        if (std::find(checked.begin(), checked.end(), entry) != checked.end()) {
            return false;
        }
        checked.push_back(entry);
        return true;
    };
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        const engine::PileState& pile = game.Pile(p);
        if (pile.dropProgram >= def.programs.size() || pile.pickUpProgram >= def.programs.size()) {
            return false;
        }
        const engine::RuleProgram& drop = def.programs[pile.dropProgram];
        const engine::RuleProgram& pickUp = def.programs[pile.pickUpProgram];
        const bool checkDrop = once(pile.dropProgram, foundation_[p] ? 1 : 0);
        const bool checkRuns =
            pile.fanDirection != engine::kFanStacked && once(pile.pickUpProgram, 2);
        for (const engine::CardDef& x : cards) {
            const engine::CardList lifted = ListOf({&x});
            if (checkDrop && foundation_[p]) {
                const auto onEmpty = Settled(drop, lifted, empty, 0);
                if (!onEmpty || (*onEmpty && x.rank != 1)) {
                    return false;
                }
            }
            for (const engine::CardDef& y : cards) {
                if (checkDrop) {
                    const auto onTop = Settled(drop, lifted, ListOf({&y}), 0);
                    const bool fits = foundation_[p] ? x.suit == y.suit && x.rank == y.rank + 1
                                                     : x.rank + 1 == y.rank;
                    if (!onTop || (*onTop && !fits)) {
                        return false;
                    }
                }
                // A run of two (x on top of y) must never be lifted where runs are offered.
                if (checkRuns) {
                    const auto run = Settled(pickUp, ListOf({&x, &y}), empty, -1);
                    if (!run || *run) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

template <class Game>
int SafeMoves::HomeRank(const Game& game) const {
    std::vector<int> home(cardsOfRank_.size(), 0);
    const auto& defs = game.Definition().cards;
    const auto cards = game.Cards();
    for (std::size_t id = 0; id < cards.size(); ++id) {
        if (cards[id].pile < foundation_.size() && foundation_[cards[id].pile]) {
            ++home[defs[id].rank];
        }
    }
    int rank = 0;
    while (rank < highestRank_ && home[rank + 1] == cardsOfRank_[rank + 1]) {
        ++rank;
    }
    return rank;
}

template <class Game>
bool SafeMoves::Forced(const Game& game, int homeRank, engine::FoundMove& move) const {
    const auto& defs = game.Definition().cards;
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        if (foundation_[p] || game.Pile(p).active == 0) {
            continue;
        }
        const std::uint16_t top = game.TopCard(p);
        if (top == engine::kAny || defs[top].rank != homeRank + 1) {
            continue;
        }
        for (std::uint16_t f = 0; f < game.PileCount(); ++f) {
            if (foundation_[f] && game.Pile(f).active != 0 && game.CanDrop(top, f)) {
                move = {top, f};
                return true;
            }
        }
    }
    return false;
}

template <class Game>
void SafeMoves::LeaveOutNeedless(const Game& game, int homeRank,
                                 std::vector<engine::FoundMove>& moves) const {
    const auto& defs = game.Definition().cards;
    std::erase_if(moves, [&](const engine::FoundMove& move) {
        return move.destination != engine::kAny && foundation_[game.Card(move.source).pile] &&
               defs[move.source].rank <= homeRank;
    });
}

template int SafeMoves::HomeRank(const engine::SolitaireGame&) const;
template int SafeMoves::HomeRank(const Position&) const;
template bool SafeMoves::Forced(const engine::SolitaireGame&, int, engine::FoundMove&) const;
template bool SafeMoves::Forced(const Position&, int, engine::FoundMove&) const;
template void SafeMoves::LeaveOutNeedless(const engine::SolitaireGame&, int,
                                          std::vector<engine::FoundMove>&) const;
template void SafeMoves::LeaveOutNeedless(const Position&, int,
                                          std::vector<engine::FoundMove>&) const;

}  // namespace solver
