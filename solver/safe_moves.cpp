/*
 * Finds out by trial whether a game's rule programs let some moves be forced and others dropped
 * from a search, then answers both questions per position. The constructor gathers what stays
 * fixed: which piles are foundations, the rank counts and whether the cards suit the argument.
 * Apply must come first for a position: it points shape_ at the result for the current pile rules,
 * running CheckShape when that state is new. HomeRank, Forced, ForcedFrom and LeaveOutNeedless
 * then read shape_, and may be called only after Apply returned true, since a rejected Shape has
 * empty tables.
 */
#include "solver/safe_moves.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "solver/card_lists.h"
#include "solver/position.h"
#include "solver/rule_tables.h"
#include "solver/state_key.h"

namespace solver {

namespace {

// The program's answer when it holds for every pair of lists that agree with these on entries 0
// and 1 of list A and on entries up to furthestB of list B (the evaluation read no further);
// otherwise nullopt.
std::optional<bool> Settled(const engine::RuleProgram& program, const engine::CardList& a,
                            const engine::CardList& b, std::int32_t furthestB) {
    // The answer for one sample pair stands for a whole class of lists only if the program looked
    // at nothing else. With furthestB 0 it may read the top card of list B; with -1 it may not
    // read list B at all.
    engine::ListReach reach;
    const bool answer = engine::RuleMachine::Evaluate(a, &b, program, reach);
    if (reach.a > 1 || reach.b > furthestB) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace

// Also true when no event is linked to a change. Search relies on this to reuse the root's Apply
// answer for every later position instead of asking again.
bool EventsOnlyWin(const engine::GameDefinition& def) {
    return std::all_of(def.eventChangeLinks.begin(), def.eventChangeLinks.end(),
                       [&](const engine::EventChangeLink& link) {
                           return def.changes[link.change].kind == engine::kChangeWin;
                       });
}

// Starts with every pile as a goal and strikes out those that a condition of a winning event names
// as firstPile. Without any winning event all piles therefore stay goals.
std::vector<bool> GoalPiles(const engine::SolitaireGame& game) {
    const engine::GameDefinition& def = game.Definition();
    std::vector<bool> goal(game.PileCount(), true);
    for (const engine::EventChangeLink& link : def.eventChangeLinks) {
        if (def.changes[link.change].kind != engine::kChangeWin) {
            continue;
        }
        for (const engine::ConditionLink& condition : def.conditionLinks) {
            const std::uint16_t pile = def.conditions[condition.condition].firstPile;
            // firstPile may hold a value that is no pile index, so it is checked against the size
            // before it is used.
            if (condition.event == link.event && pile < goal.size()) {
                goal[pile] = false;
            }
        }
    }
    return goal;
}

SafeMoves::SafeMoves(const engine::SolitaireGame& game)
    : neverFires_(EventsThatNeverFire(game.Definition())) {
    const std::vector<bool> foundations = GoalPiles(game);
    foundation_.assign(foundations.begin(), foundations.end());
    // Filled in ascending order, so ForcedFrom tries the foundations in pile order and gives the
    // same move for the same position.
    for (std::uint16_t p = 0; p < foundations.size(); ++p) {
        if (foundations[p]) {
            foundationPiles_.push_back(p);
        }
    }
    const engine::GameDefinition& def = game.Definition();
    for (const engine::CardDef& card : def.cards) {
        highestRank_ = std::max<int>(highestRank_, card.rank);
    }
    // Indexed by the rank itself, with entry 0 for no real rank: a highest rank of 13 gives
    // entries 0 to 14. HomeRank sizes home_ to match.
    cardsOfRank_.assign(static_cast<std::size_t>(highestRank_) + 2, 0);
    for (const engine::CardDef& card : def.cards) {
        ++cardsOfRank_[card.rank];
        rankOf_.push_back(card.rank);
    }
    // All foundations in one group of interchangeable piles.
    int groups = 0;
    bool mixed = false;
    for (const std::vector<std::uint16_t>& group : InterchangeablePiles(game)) {
        const auto count = std::count_if(group.begin(), group.end(),
                                         [&](std::uint16_t p) { return foundation_[p]; });
        groups += count > 0 ? 1 : 0;
        // A group with both foundations and other piles spoils the result, as does a second group
        // holding foundations: two groups of two foundations give groups == 2.
        mixed = mixed || (count > 0 && static_cast<std::size_t>(count) != group.size());
    }
    // Without any foundation groups is 0 and this is false. When it is false, ForcedFrom passes
    // over empty foundations.
    foundationsAlike_ = groups == 1 && !mixed;
    // Every card is face up, movable and the only one of its suit and rank, so that only c fits
    // where c goes.
    cardsFit_ = std::all_of(game.Cards().begin(), game.Cards().end(),
                            [](const auto& card) { return card.faceUp != 0 && card.movable != 0; });
    for (std::size_t a = 0; a < def.cards.size(); ++a) {
        // Rank 0 has to stay free, because CheckShape uses 0 for "no rank" in base and next, and
        // place 0 for "not in the sequence".
        cardsFit_ = cardsFit_ && def.cards[a].rank >= 1;
        for (std::size_t b = 0; b < a; ++b) {
            cardsFit_ = cardsFit_ && (def.cards[a].suit != def.cards[b].suit ||
                                      def.cards[a].rank != def.cards[b].rank);
        }
    }
    // Which pile a change names can depend on its range: any change that turns conditions on
    // counts for every pile.
    const bool reenables =
        std::any_of(def.changes.begin(), def.changes.end(), [](const engine::ChangeRecord& c) {
            return c.kind == engine::kChangePileProperty &&
                   c.property == engine::kPileConditionsEnabled && c.value != 0;
        });
    canReenable_.assign(game.PileCount(), reenables);
}

// An event without condition links counts as live unless neverFires_ lists it. Doubt thus falls on
// the side of live, which makes CheckShape refuse the rules.
template <class Game>
bool SafeMoves::Live(const Game& game, std::uint16_t event) const {
    if (event < neverFires_.size() && neverFires_[event]) {
        return false;
    }
    const engine::GameDefinition& def = game.Definition();
    return std::none_of(def.conditionLinks.begin(), def.conditionLinks.end(),
                        [&](const engine::ConditionLink& l) {
                            const std::uint16_t pile = def.conditions[l.condition].firstPile;
                            return l.event == event && pile < game.PileCount() &&
                                   game.Pile(pile).conditionsEnabled == 0 && !canReenable_[pile];
                        });
}

template <class Game>
bool SafeMoves::Apply(const Game& game) {
    // Pile p owns words 4p to 4p + 3, so pile 2 fills words 8 to 11. The whole vector is the key
    // into shapes_.
    signature_.resize(4 * game.PileCount());
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        const engine::PileState& pile = game.Pile(p);
        std::uint32_t* entry = &signature_[4 * p];
        entry[0] = pile.dropProgram;
        entry[1] = pile.pickUpProgram;
        entry[2] = pile.conditionsEnabled;
        entry[3] = pile.active;
    }
    if (shape_ == nullptr || signature_ != lastSignature_) {
        auto found = shapes_.find(signature_);
        if (found == shapes_.end()) {
            // Refused rules are stored too, with applies false, so they are not tried again. Map
            // entries keep their address when others are added, which is what lets shape_ point
            // into the map between calls.
            found = shapes_.emplace(signature_, CheckShape(game)).first;
        }
        shape_ = &found->second;
        lastSignature_ = signature_;
    }
    return shape_->applies;
}

// Returns a default Shape, whose applies is false, at the first rule that breaks the shape.
// Otherwise it collects base, next and onto from the programs, turns them into places, and derives
// freedAt and settledTo from those.
template <class Game>
SafeMoves::Shape SafeMoves::CheckShape(const Game& game) const {
    const engine::GameDefinition& def = game.Definition();
    if (!cardsFit_ || game.PileCount() == 0) {
        return {};
    }
    for (const engine::EventChangeLink& link : def.eventChangeLinks) {
        if (def.changes[link.change].kind != engine::kChangeWin && Live(game, link.event)) {
            return {};
        }
    }
    for (const engine::PileDef& pile : def.piles) {
        if (Live(game, pile.tapEvent) || Live(game, pile.emptyTapEvent)) {
            return {};
        }
    }
    const auto ranks = static_cast<std::size_t>(highestRank_) + 1;
    std::vector<int> next(ranks, 0);  // the rank a foundation takes onto each rank
    int base = 0;
    // onto[y][x] says that some tableau pile takes a card of rank x onto one of rank y. Suits are
    // dropped, so if only a red 6 goes on a black 7, rank 7 still counts as taking any 6, which
    // errs towards fewer forced moves.
    std::vector<std::vector<bool>> onto(ranks, std::vector<bool>(ranks, false));
    const auto& cards = def.cards;
    const engine::CardList empty;
    // Each program is checked once for each part it plays (tableau or foundation drop, the
    // pick-up of a fanned pile).
    std::vector<std::array<std::uint16_t, 2>> checked;
    // Answers true the first time a program is met in a role and notes it at once. Role 0 is a
    // tableau drop, 1 a foundation drop and 2 a pick-up, so a program shared by both kinds of pile
    // is run for each.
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
            return {};
        }
        const engine::RuleProgram& drop = def.programs[pile.dropProgram];
        const engine::RuleProgram& pickUp = def.programs[pile.pickUpProgram];
        const bool checkDrop = once(pile.dropProgram, foundation_[p] ? 1 : 0);
        // The fan test must come first: calling once for a stacked pile would mark the program as
        // checked, and a later fanned pile with the same program would go untested.
        const bool checkRuns =
            pile.fanDirection != engine::kFanStacked && once(pile.pickUpProgram, 2);
        for (const engine::CardDef& x : cards) {
            const engine::CardList lifted = ListOf({&x});
            if (checkDrop && foundation_[p]) {
                const auto onEmpty = Settled(drop, lifted, empty, 0);
                // All foundations share one base. If a program takes Aces when empty, base becomes
                // 1, and a King accepted on an empty foundation as well ends the check.
                if (!onEmpty || (*onEmpty && base != 0 && base != x.rank)) {
                    return {};
                }
                base = *onEmpty ? x.rank : base;
            }
            for (const engine::CardDef& y : cards) {
                if (checkDrop) {
                    const auto onTop = Settled(drop, lifted, ListOf({&y}), 0);
                    if (!onTop) {
                        return {};
                    }
                    if (*onTop && foundation_[p]) {
                        // Every foundation must agree on a single successor per rank. Once a 2
                        // goes on an Ace, next[1] is 2, and a 3 accepted on an Ace, or a 2 of
                        // another suit, refuses the rules.
                        if (x.suit != y.suit || (next[y.rank] != 0 && next[y.rank] != x.rank)) {
                            return {};
                        }
                        next[y.rank] = x.rank;
                    } else if (*onTop) {
                        onto[y.rank][x.rank] = true;
                    }
                }
                // A run of two (x on top of y) must never be lifted where runs are offered.
                if (checkRuns) {
                    // The pick-up answer must not depend on list B, hence -1: an answer found with
                    // the empty list then holds whatever that list contains.
                    const auto run = Settled(pickUp, ListOf({&x, &y}), empty, -1);
                    if (!run || *run) {
                        return {};
                    }
                }
            }
        }
    }
    // The places: from the base rank (the lowest rank where no foundation is ever empty) along
    // what the foundations take next, through every rank the cards have.
    Shape shape;
    // Places count from 1. Entry 0 of rankOfPlace is a filler, and place 0 marks a rank the walk
    // below did not reach.
    shape.place.assign(ranks, 0);
    shape.rankOfPlace.push_back(0);
    if (base == 0) {
        base = 1;
        while (static_cast<std::size_t>(base) < ranks && cardsOfRank_[base] == 0) {
            ++base;
        }
    }
    // Stops at a rank with no successor or one already placed, which ends a sequence that wraps.
    // With base 5 and 13 ranks, 5 gets place 1, King 9, Ace 10 and 4 place 13; next[4] is 5 again,
    // so the walk ends.
    for (int rank = base;
         rank != 0 && static_cast<std::size_t>(rank) < ranks && shape.place[rank] == 0;
         rank = next[rank]) {
        shape.place[rank] = static_cast<int>(shape.rankOfPlace.size());
        shape.rankOfPlace.push_back(rank);
    }
    shape.freedAt.assign(ranks, 0);
    for (std::size_t y = 1; y < ranks; ++y) {
        // A rank outside the sequence has no place to compare, so one card of such a rank refuses
        // the rules.
        if (cardsOfRank_[y] != 0 && shape.place[y] == 0) {
            return {};
        }
        for (std::size_t x = 1; x < ranks; ++x) {
            if (onto[y][x]) {
                shape.freedAt[y] = std::max(shape.freedAt[y], shape.place[x]);
            }
        }
    }
    // Per home rank h, the highest q such that every card a tableau takes onto a card of place
    // q or lower is of place q or lower and of h or lower (q = 0 always qualifies).
    const auto places = static_cast<int>(shape.rankOfPlace.size()) - 1;
    shape.settledTo.assign(static_cast<std::size_t>(places) + 1, 0);
    for (int h = 0; h <= places; ++h) {
        // Searches from the top because a q can fit where smaller ones fail. If tableaus build
        // upwards through 13 places, then at h = 13 q = 13 fits, while q = 12 fails as its card
        // takes one of place 13. Building downwards from Ace foundations, h = 3 gives q = 4: a 4
        // takes a 3, but a 5 would take a 4.
        for (int q = places; q > 0; --q) {
            const auto fits = [&](int rank) { return shape.freedAt[rank] <= std::min(q, h); };
            if (std::all_of(shape.rankOfPlace.begin() + 1, shape.rankOfPlace.begin() + q + 1,
                            fits)) {
                shape.settledTo[h] = q;
                break;
            }
        }
    }
    // Rules under which nothing is ever forced or left out (foundations that wrap round) count
    // as without the shape, which spares the search its checks.
    bool bringsSomething = false;
    // h == places is left out: every card is home by then, so a gain there would be of no use to
    // the search.
    for (int h = 0; h < places; ++h) {
        const int settled = shape.settledTo[static_cast<std::size_t>(h)];
        bringsSomething = bringsSomething || settled > 0;
        for (std::size_t rank = 1; rank < ranks; ++rank) {
            bringsSomething =
                bringsSomething || (cardsOfRank_[rank] != 0 && GoesHome(shape, rank, h));
        }
    }
    shape.applies = bringsSomething;
    return shape;
}

// The card underneath has the place one lower, and a base card passes that test with 0. With
// tableaus building downwards and Ace foundations, h = 3 and settled = 4: a 5 passes (4 <= 4 and
// freedAt 4 <= 4) though some 4s may still be out, while a 6 fails (5 > 4). Whether the move is
// legal is left to ForcedFrom.
bool SafeMoves::GoesHome(const Shape& shape, std::size_t rank, int homeRank) {
    const int settled = shape.settledTo[static_cast<std::size_t>(homeRank)];
    return shape.place[rank] - 1 <= settled &&
           shape.freedAt[rank] <= std::min(settled, homeRank + 1);
}

template <class Game>
int SafeMoves::HomeRank(const Game& game) {
    // home_ is kept between calls for its storage, so the counts must be cleared here each time.
    home_.assign(cardsOfRank_.size(), 0);
    if constexpr (std::is_same_v<Game, Position>) {
        // The search's position lists each pile's cards: only the foundations' are read.
        for (const std::uint16_t f : foundationPiles_) {
            for (int i = 0; i < game.Pile(f).count; ++i) {
                ++home_[rankOf_[game.CardAt(f, i)]];
            }
        }
    } else {
        const auto cards = game.Cards();
        for (std::size_t id = 0; id < cards.size(); ++id) {
            if (cards[id].pile < foundation_.size() && foundation_[cards[id].pile] != 0) {
                ++home_[rankOf_[id]];
            }
        }
    }
    const std::vector<int>& ranks = shape_->rankOfPlace;
    int place = 0;
    // A place counts only when all cards of its rank are home. With four Aces, four 2s and three
    // 3s on the foundations the result is 2, even if a 4 lies there too. It is at most the last
    // place, so it can index settledTo.
    while (static_cast<std::size_t>(place) + 1 < ranks.size() &&
           home_[ranks[place + 1]] == cardsOfRank_[ranks[place + 1]]) {
        ++place;
    }
    return place;
}

// move is written only when the answer is true. Playing it can raise the home rank, so the caller
// has to work that out again before asking for the next one.
template <class Game>
bool SafeMoves::Forced(const Game& game, int homeRank, engine::FoundMove& move) const {
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        if (ForcedFrom(game, homeRank, p, move)) {
            return true;
        }
    }
    return false;
}

template <class Game>
bool SafeMoves::ForcedFrom(const Game& game, int homeRank, std::uint16_t pile,
                           engine::FoundMove& move) const {
    if (foundation_[pile] || game.Pile(pile).active == 0) {
        return false;
    }
    const std::uint16_t top = game.TopCard(pile);
    // kAny stands for no top card here, and must be caught before top is used as an index into the
    // cards.
    if (top == engine::kAny) {
        return false;
    }
    if (!GoesHome(*shape_, game.Definition().cards[top].rank, homeRank)) {
        return false;
    }
    for (const std::uint16_t f : foundationPiles_) {
        // An empty foundation may be used only when all are interchangeable; otherwise the choice
        // among them could matter and is left to the search.
        if (game.Pile(f).active != 0 && (foundationsAlike_ || game.Pile(f).count > 0) &&
            game.CanDrop(top, f)) {
            move = {top, f};
            return true;
        }
    }
    return false;
}

template <class Game>
void SafeMoves::LeaveOutNeedless(const Game& game, int homeRank,
                                 std::vector<engine::FoundMove>& moves) const {
    const auto& defs = game.Definition().cards;
    std::erase_if(moves, [&](const engine::FoundMove& move) {
        const int rank = defs[move.source].rank;
        // Moves without a destination pile are kept. With h = 3 and q = 4, a 4 on a foundation
        // stays there, while moves bringing a 5 back remain. With q = 0 nothing is removed, since
        // every card's place is at least 1.
        return move.destination != engine::kAny && foundation_[game.Card(move.source).pile] &&
               shape_->place[rank] <= shape_->settledTo[homeRank];
    });
}

// The template bodies live in this source file, so other files can link only to the instantiations
// listed here. Another board type needs its own line for each method it calls.
template bool SafeMoves::Apply(const engine::SolitaireGame&);
template bool SafeMoves::Apply(const Position&);
template int SafeMoves::HomeRank(const engine::SolitaireGame&);
template int SafeMoves::HomeRank(const Position&);
template bool SafeMoves::Forced(const engine::SolitaireGame&, int, engine::FoundMove&) const;
template bool SafeMoves::Forced(const Position&, int, engine::FoundMove&) const;
template bool SafeMoves::ForcedFrom(const engine::SolitaireGame&, int, std::uint16_t,
                                    engine::FoundMove&) const;
template bool SafeMoves::ForcedFrom(const Position&, int, std::uint16_t, engine::FoundMove&) const;
template void SafeMoves::LeaveOutNeedless(const engine::SolitaireGame&, int,
                                          std::vector<engine::FoundMove>&) const;
template void SafeMoves::LeaveOutNeedless(const Position&, int,
                                          std::vector<engine::FoundMove>&) const;

}  // namespace solver
