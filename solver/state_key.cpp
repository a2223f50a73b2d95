/*
 * Turns a game position into a fixed number of 64-bit words that compare equal when the same play
 * lies ahead. The constructor works out once which piles may be exchanged and how wide each field
 * is. Encode then collects each pile's cards, swaps pile state and rule state for small interned
 * ids, and writes the piles of a group in sorted order, so that exchanged piles give the same
 * words. Ids are handed out in the order states are first met and live in the object, so keys may
 * be compared only when the same StateKey made them.
 */
#include "solver/state_key.h"

#include "solver/bit_writer.h"
#include "solver/rule_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace solver {

namespace {

// Room for 256 distinct pile states, ids 0 to 255; PileDynamicId refuses the next one.
constexpr std::size_t kDynamicBits = 8;
// Ids 1 to 65535 are for interned rule states, as 0 is taken by the plain state.
constexpr std::size_t kRuleStateBits = 16;

// A card move names two piles and a property change one. Permission changes give false here
// because InterchangeablePiles rules them out for the whole game beforehand.
bool NamesPile(const engine::ChangeRecord& change, std::uint16_t pile) {
    switch (change.kind) {
        case engine::kChangeMoveCards:
            return change.pile == pile || change.targetPile == pile;
        case engine::kChangePileProperty:
        case engine::kChangeCardProperty:
            return change.pile == pile;
        default:
            return false;
    }
}

// The conditions of every event that can fire as sorted triples, after exchanging piles p and q.
std::vector<std::vector<std::array<std::uint16_t, 3>>> EventConditions(
    const engine::GameDefinition& def, std::uint16_t p, std::uint16_t q) {
    // An event that can never fire keeps an empty list, so its conditions cannot tell two piles
    // apart.
    const std::vector<bool> never = EventsThatNeverFire(def);
    // With p = 2 and q = 5, a condition on pile 2 is listed under 5 and the reverse, while pile 7
    // stays 7. Passing kAny for both changes nothing, which is how Alike gets the list to compare
    // against.
    const auto swap = [&](std::uint16_t pile) -> std::uint16_t {
        return pile == p ? q : pile == q ? p : pile;
    };
    std::vector<std::vector<std::array<std::uint16_t, 3>>> events(def.EventCount());
    for (const engine::ConditionLink& link : def.conditionLinks) {
        const engine::Condition& c = def.conditions[link.condition];
        if (!never[link.event]) {
            events[link.event].push_back({c.program, swap(c.firstPile), swap(c.secondPile)});
        }
    }
    for (auto& conditions : events) {
        // The exchange can change the order of the triples, so both lists are sorted before they
        // are compared; duplicates still count.
        std::sort(conditions.begin(), conditions.end());
    }
    return events;
}

// Drop and pick-up programs, mark rank and mark suit are not compared here: they can differ
// between the piles of a group because Encode writes them with each pile through its dynamic id.
bool Alike(const engine::SolitaireGame& game, std::uint16_t p, std::uint16_t q) {
    const engine::GameDefinition& def = game.Definition();
    const engine::PileDef& a = def.piles[p];
    const engine::PileDef& b = def.piles[q];
    if (a.markKind != b.markKind || a.tapEvent != b.tapEvent ||
        a.emptyTapEvent != b.emptyTapEvent || a.afterDropEvent != b.afterDropEvent ||
        game.Pile(p).fanDirection != game.Pile(q).fanDirection ||
        game.Pile(p).freeAccess != game.Pile(q).freeAccess) {
        return false;
    }
    for (const engine::ChangeRecord& change : def.changes) {
        if (NamesPile(change, p) || NamesPile(change, q)) {
            return false;
        }
    }
    for (const engine::MovePermission& permission : game.Permissions()) {
        if (permission.fromPile == p || permission.fromPile == q || permission.toPile == p ||
            permission.toPile == q) {
            return false;
        }
    }
    // Conditions are a conjunction of pure programs: their order within an event is immaterial.
    return EventConditions(def, p, q) == EventConditions(def, engine::kAny, engine::kAny);
}

}  // namespace

std::vector<std::vector<std::uint16_t>> InterchangeablePiles(const engine::SolitaireGame& game) {
    const engine::GameDefinition& def = game.Definition();
    const std::size_t pileCount = game.PileCount();
    // Permission edits enumerate piles by number, so any of them breaks the symmetry.
    const bool editsPermissions =
        std::any_of(def.changes.begin(), def.changes.end(), [](const engine::ChangeRecord& c) {
            return c.kind == engine::kChangeRemovePermission ||
                   c.kind == engine::kChangeAddPermission;
        });
    // Holds for each pile the first pile of its group, at the outset itself. If among four piles 1
    // and 3 are alike, it ends as 0, 1, 2, 1 and the groups are {0}, {1, 3}, {2}.
    std::vector<std::uint16_t> group(pileCount);
    std::iota(group.begin(), group.end(), std::uint16_t{0});
    for (std::uint16_t q = 0; q < pileCount && !editsPermissions; ++q) {
        for (std::uint16_t p = 0; p < q; ++p) {
            // Exchanges generate every permutation of a group, so one exchange test per pair
            // with the group's first pile is enough.
            if (group[p] == p && Alike(game, p, q)) {
                group[q] = p;
                break;
            }
        }
    }
    std::vector<std::vector<std::uint16_t>> groups;
    for (std::uint16_t p = 0; p < pileCount; ++p) {
        if (group[p] == p) {
            groups.push_back({p});
        } else {
            // Piles are visited in ascending order and a group's first pile is its lowest, so the
            // group already exists when a later member looks for it.
            for (auto& g : groups) {
                if (g.front() == group[p]) {
                    g.push_back(p);
                }
            }
        }
    }
    return groups;
}

// The permissions and counters copied here are the "start" that RuleStateId compares with. Groups
// and widths are not worked out again later.
StateKey::StateKey(const engine::SolitaireGame& game)
    : groups_(InterchangeablePiles(game)),
      contents_(game.PileCount()),
      lastDynamic_(game.PileCount(), 0),
      startPermissions_(game.Permissions().begin(), game.Permissions().end()),
      startCounters_(game.Counters().begin(), game.Counters().end()) {
    const std::size_t cards = game.CardCount();
    // Card ids run to cards - 1 but a pile's count can reach cards, so the widths may differ: 52
    // cards need 6 bits for both, 64 cards need 6 for an id and 7 for a count.
    cardBits_ = std::max<std::size_t>(1, std::bit_width(cards > 0 ? cards - 1 : 0));
    countBits_ = std::bit_width(cards);
    // Each card is written once, so the size does not depend on how the cards are spread. 52 cards
    // in 13 piles take 16 + 13 * 14 + 52 * 6 = 510 bits, which rounds up to 8 words.
    const std::size_t bits =
        kRuleStateBits + game.PileCount() * (kDynamicBits + countBits_) + cards * cardBits_;
    words_ = (bits + 63) / 64;
}

bool StateKey::PileDynamicId(std::uint16_t pile, const engine::PileState& state,
                             std::uint32_t& id) {
    const PileDynamic dynamic = DynamicOf(state);
    std::uint32_t& last = lastDynamic_[pile];
    // Tries the pile's previous id before searching the list. The size test is needed while
    // nothing is interned yet, as the remembered ids start at 0.
    if (last < pileDynamics_.size() && pileDynamics_[last] == dynamic) {
        id = last;
        return true;
    }
    const auto found = std::find(pileDynamics_.begin(), pileDynamics_.end(), dynamic);
    if (found == pileDynamics_.end()) {
        // A full list refuses new states, but those already in it still get their ids.
        if (pileDynamics_.size() >= (1u << kDynamicBits)) {
            return false;
        }
        pileDynamics_.push_back(dynamic);
    }
    // Searched again because push_back may have moved the elements and left the earlier iterator
    // invalid.
    last = static_cast<std::uint32_t>(
        std::find(pileDynamics_.begin(), pileDynamics_.end(), dynamic) - pileDynamics_.begin());
    id = last;
    return true;
}

// Move permissions, counters and card flags: 0 while they are as at the start with every card
// face up, movable and accepting exactly when on top; otherwise an interned number.
bool StateKey::RuleStateId(const engine::SolitaireGame& game, std::uint32_t& id) {
    const auto cards = game.Cards();
    // Looks up the card's pile by number, so Encode must have checked card.pile before RuleStateId
    // is called.
    const auto flagsOf = [&](const engine::CardState& card) -> std::uint32_t {
        const engine::PileState& pile = game.Pile(card.pile);
        const bool top = card.position + 1 == pile.count;
        // With free access the flag itself is recorded; otherwise just whether it departs from "is
        // the top card", so a top card that accepts gives 0.
        const std::uint32_t accepts =
            pile.freeAccess != 0 ? card.acceptsCards : ((card.acceptsCards != 0) != top);
        // A face-down, immovable card below the top that does not accept gives 1 | 2 | 0 = 3.
        return (card.faceUp != 0 ? 0u : 1u) | (card.movable != 0 ? 0u : 2u) | (accepts << 2);
    };
    const bool plain = std::equal(game.Permissions().begin(), game.Permissions().end(),
                                  startPermissions_.begin(), startPermissions_.end()) &&
                       std::equal(game.Counters().begin(), game.Counters().end(),
                                  startCounters_.begin(), startCounters_.end()) &&
                       std::all_of(cards.begin(), cards.end(), [&](const engine::CardState& card) {
                           return flagsOf(card) == 0;
                       });
    if (plain) {
        id = 0;
        return true;
    }
    scratch_.clear();
    for (const engine::MovePermission& p : game.Permissions()) {
        scratch_.push_back(std::uint32_t{p.fromPile} << 16 | p.toPile);
    }
    // Marks where the permissions end, since their number can change during play.
    scratch_.push_back(0xFFFFFFFFu);
    for (const engine::RuleCounter& c : game.Counters()) {
        scratch_.push_back(c.remaining);
    }
    for (const engine::CardState& card : cards) {
        scratch_.push_back(flagsOf(card));
    }
    // Numbers start at 1 to keep 0 for the plain state; a vector already known keeps its first
    // number.
    const auto [entry, added] =
        ruleStates_.try_emplace(scratch_, static_cast<std::uint32_t>(ruleStates_.size() + 1));
    // The entry just added is taken out again, so the map stays at 65535 entries and those remain
    // usable.
    if (entry->second >= (1u << kRuleStateBits)) {
        ruleStates_.erase(entry);
        return false;
    }
    id = entry->second;
    return true;
}

bool StateKey::Encode(const engine::SolitaireGame& game, std::uint64_t* out) {
    const std::size_t pileCount = game.PileCount();
    for (std::uint16_t p = 0; p < pileCount; ++p) {
        const engine::PileState& state = game.Pile(p);
        if (state.count < 0 || !PileDynamicId(p, state, contents_[p].dynamic)) {
            return false;
        }
        // Each position starts as kAny, so one that no card claims can be recognised while
        // writing.
        contents_[p].cards.assign(static_cast<std::size_t>(state.count), engine::kAny);
    }
    const auto cards = game.Cards();
    for (std::size_t id = 0; id < cards.size(); ++id) {
        const engine::CardState& card = cards[id];
        // These checks guard the indexing below and in RuleStateId, so they must come first.
        if (card.pile >= pileCount || card.position < 0 ||
            static_cast<std::size_t>(card.position) >= contents_[card.pile].cards.size()) {
            return false;
        }
        contents_[card.pile].cards[static_cast<std::size_t>(card.position)] =
            static_cast<std::uint16_t>(id);
    }
    std::uint32_t ruleState = 0;
    if (!RuleStateId(game, ruleState)) {
        return false;
    }
    // Clearing makes the unused bits of the last word equal in all keys. A failure before this
    // point leaves out untouched; one after it leaves a partial key.
    std::fill(out, out + words_, 0);
    BitWriter bits(out);
    bits.Put(ruleState, kRuleStateBits);
    // Piles that tie have the same id and cards and so write the same bits, which is why an
    // unstable sort will do. With equal ids, a pile holding 4 goes before one holding 7, 9,
    // whichever of the two piles holds which.
    const auto before = [&](std::uint16_t a, std::uint16_t b) {
        const PileContent& x = contents_[a];
        const PileContent& y = contents_[b];
        if (x.dynamic != y.dynamic) {
            return x.dynamic < y.dynamic;
        }
        return x.cards < y.cards;
    };
    // The order of groups is fixed, so no pile numbers need to be written.
    for (const std::vector<std::uint16_t>& group : groups_) {
        order_.assign(group.begin(), group.end());
        std::sort(order_.begin(), order_.end(), before);
        for (const std::uint16_t p : order_) {
            const PileContent& pile = contents_[p];
            bits.Put(pile.dynamic, kDynamicBits);
            // The count comes before the cards so that the same cards divided differently between
            // piles give different keys.
            bits.Put(pile.cards.size(), countBits_);
            for (const std::uint16_t card : pile.cards) {
                if (card == engine::kAny) {
                    return false;  // a gap in the pile
                }
                bits.Put(card, cardBits_);
            }
        }
    }
    bits.Finish();
    return true;
}

}  // namespace solver
