/*
 * Judges whether cards may be lifted or dropped and carries out changes to piles, cards,
 * permissions and counters. TryMove checks a drop, records it, moves the run through ApplyChange
 * and then fires the destination's after-drop event; ApplyChange hands a change record to the
 * method for its kind. The checks share two scratch lists, with the lifted run in scratchA_ and
 * the list it is judged against in scratchB_, so each check overwrites what the one before it left
 * there.
 */
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/card_range.h"
#include "engine/solitaire_game.h"

namespace engine {

namespace {

// Permission lists are stored with a 16-bit count.
constexpr std::size_t kMaxPermissions = 0xFFFF;

}  // namespace

// One matching entry is enough, and kAny in an entry matches any pile on that side: {3, kAny}
// allows 3 to 0. An empty list allows no move.
bool SolitaireGame::PermissionAllows(std::uint16_t fromPile, std::uint16_t toPile) const {
    return std::any_of(permissions_.begin(), permissions_.end(), [&](const MovePermission& p) {
        return (p.fromPile == fromPile || p.fromPile == kAny) &&
               (p.toPile == toPile || p.toPile == kAny);
    });
}

// The program judges the run that would be lifted against the cards that would stay behind.
// TryMove does not repeat this test, so the pick-up rule has to be settled before it is called.
bool SolitaireGame::CanPickUp(std::uint16_t card) const {
    if (!hasRunTimePart_ || card >= cards_.size() || cards_[card].movable == 0) {
        return false;
    }
    RunList(card, scratchA_);
    RestList(card, scratchB_);
    return EvaluateProgram(Pile(cards_[card].pile).pickUpProgram, scratchA_, &scratchB_);
}

// The checks of a drop shared by CanDrop and TryMove: the destination's top card, the
// permissions and the destination's drop program (run is the lifted card's RunList).
bool SolitaireGame::DropAllowed(std::uint16_t source, std::uint16_t pile,
                                const CardList& run) const {
    if (piles_[pile].count > 0) {
        const std::uint16_t top = TopCard(pile);
        // A pile that counts cards but has none at its top position is refused, which also keeps
        // kAny from being used as an index.
        if (top == kAny || cards_[top].acceptsCards == 0) {
            return false;
        }
    }
    if (!PermissionAllows(source, pile)) {
        return false;
    }
    // The callers keep the run in scratchA_, so the pile's list has to go to scratchB_; filling
    // scratchA_ here would overwrite the run being judged.
    PileList(pile, scratchB_);
    return EvaluateProgram(piles_[pile].dropProgram, run, &scratchB_);
}

bool SolitaireGame::CanDrop(std::uint16_t card, std::uint16_t pile) const {
    if (!hasRunTimePart_ || card >= cards_.size() || pile >= piles_.size()) {
        return false;
    }
    const std::uint16_t source = cards_[card].pile;
    if (pile == source) {
        return false;
    }
    // An empty pile without a mark offers nothing to drop on.
    if (piles_[pile].count == 0 && definition_.piles[pile].markKind == kMarkNone) {
        return false;
    }
    RunList(card, scratchA_);
    return DropAllowed(source, pile, scratchA_);
}

// On false neither the history nor any card has been touched. Once the checks pass, the order is
// fixed: record, move, then event.
bool SolitaireGame::TryMove(std::uint16_t card, std::uint16_t pile,
                            std::vector<ChangeRecord>& changes) {
    if (!hasRunTimePart_ || card >= cards_.size() || pile >= piles_.size()) {
        return false;
    }
    if (piles_[pile].active == 0) {
        return false;
    }
    // Both are copied now because MoveCards rewrites the card's pile and position, and the record
    // and the change need the old ones.
    const std::uint16_t source = cards_[card].pile;
    const std::int16_t position = cards_[card].position;
    // A run put back where it lies would be recorded as a move that changed nothing.
    if (pile == source) {
        return false;
    }
    RunList(card, scratchA_);
    if (!DropAllowed(source, pile, scratchA_)) {
        return false;
    }
    bool stepStarted = false;
    playing_ = FoundMove{card, pile};
    // Recorded before the cards move, so d is the destination's count without the run, which is
    // the position its lowest card will get.
    AppendHistory({.type = kHistoryPlayerMove,
                   .a = source,
                   .b = static_cast<std::uint16_t>(position),
                   .c = pile,
                   .d = static_cast<std::uint16_t>(piles_[pile].count)},
                  stepStarted);
    // A range counted from the top of the source. For the card at position 7 in a pile of 10,
    // rangeCount is 10 - 7 = 3: the card itself and the two lying on it.
    ChangeRecord move{.kind = kChangeMoveCards,
                      .rangeMode = 1,
                      .pile = source,
                      .rangeStart = 0,
                      .rangeCount = static_cast<std::uint16_t>(piles_[source].count - position),
                      .targetPile = pile,
                      .insertMode = 1,
                      .insertArgument = 0};
    std::uint16_t report = 0;
    ApplyChange(move, &report);
    // Fired last, so the event meets the piles as the move has left them.
    FireEvent(definition_.piles[pile].afterDropEvent, stepStarted, true, &changes);
    return true;
}

// Returns whether the change had an effect, as its kind defines it. A non-null report receives the
// old value or a card count for the kinds that have one. For a shuffle it also picks the
// direction: with a report a new seed is drawn and applied, without one the seed in the record is
// undone.
bool SolitaireGame::ApplyChange(ChangeRecord& change, std::uint16_t* report) {
    if (!hasRunTimePart_) {
        return false;
    }
    switch (change.kind) {
        case kChangeMoveCards:
            return MoveCards(change, report);
        case kChangePileProperty:
            return SetPileProperty(change, report);
        case kChangeCardProperty:
            return SetCardProperty(change);
        case kChangeRemovePermission:
            return RemovePermission(change.pile, change.targetPile);
        case kChangeAddPermission:
            return AddPermission(change.pile, change.targetPile);
        case kChangeWin:
            won_ = 1;
            return true;
        case kChangeResetCounter:
            // The index has to fit both lists, since the live counter is refilled from the
            // definition's starting value.
            if (change.pile >= counters_.size() || change.pile >= definition_.counters.size()) {
                return false;
            }
            if (report != nullptr) {
                *report = counters_[change.pile].remaining;
            }
            counters_[change.pile].remaining = definition_.counters[change.pile].remaining;
            return true;
        default:
            return false;
    }
}

// Takes a range out of one pile and inserts it into another, or into the same one, by renumbering
// positions; the order of cards_ itself never changes. It leaves the number of cards moved in
// change.value and returns false when that is 0.
bool SolitaireGame::MoveCards(ChangeRecord& change, std::uint16_t* report) {
    const std::uint16_t from = change.pile;
    const std::uint16_t to = change.targetPile;
    if (from >= piles_.size() || to >= piles_.size()) {
        return false;
    }
    // One past the last real pile number. Parking the lifted cards there keeps them apart from the
    // cards that stay, even when from and to are the same pile.
    const auto transit = static_cast<std::uint16_t>(piles_.size());
    const std::int32_t n = piles_[from].count;
    const PositionRange range = RangeOf(change.rangeMode, change.rangeStart, change.rangeCount, n);

    std::int32_t moved = 0;
    for (CardState& card : cards_) {
        if (card.pile == from && card.position >= range.lo && card.position < range.hi) {
            card.pile = transit;
            card.position = static_cast<std::int16_t>(card.position - range.lo);
            ++moved;
        }
    }
    // Cards that lay above the range drop down to close the hole. With range 1 to 3 taken from
    // five cards, positions 3 and 4 become 1 and 2.
    for (CardState& card : cards_) {
        if (card.pile == from && card.position >= range.hi) {
            card.position = static_cast<std::int16_t>(card.position - moved);
        }
    }
    if (report != nullptr) {
        // Mode 0 reports the source's count before the move, modes 1 and 2 the number of cards
        // moved; other modes leave the report as it was.
        if (change.rangeMode == 0) {
            *report = static_cast<std::uint16_t>(n);
        } else if (change.rangeMode == 1 || change.rangeMode == 2) {
            *report = static_cast<std::uint16_t>(moved);
        }
    }
    // Fewer cards than asked for from the top: close the gap the missing ones leave.
    const std::int32_t shift = change.rangeMode == 1 ? change.rangeCount - moved : 0;
    // Has to come before InsertPosition: when a pile is moved onto itself, the insert position
    // must be worked out from the count without the lifted cards.
    piles_[from].count = static_cast<std::int16_t>(n - moved);

    const std::int32_t insertAt =
        InsertPosition(change.insertMode, change.insertArgument, piles_[to].count, range);
    // Makes room and inserts in one pass. With two cards going in at position 1 of a pile of four,
    // the lifted cards become 1 and 2, and the old 1, 2 and 3 become 3, 4 and 5.
    for (CardState& card : cards_) {
        if (card.pile == transit) {
            card.pile = to;
            // If 5 cards are asked for from a pile of 3 and lo is -2, the cards sit at 2 to 4 in
            // transit; the shift of 5 - 3 = 2 brings them back to 0 to 2 before insertAt is added.
            card.position = static_cast<std::int16_t>(card.position - shift + insertAt);
        } else if (card.pile == to && card.position >= insertAt) {
            card.position = static_cast<std::int16_t>(card.position + moved);
        }
    }
    piles_[to].count = static_cast<std::int16_t>(piles_[to].count + moved);
    assert(piles_[from].count >= 0 && piles_[to].count <= static_cast<std::int32_t>(cards_.size()));
    change.value = static_cast<std::uint16_t>(moved);
    return moved != 0;
}

bool SolitaireGame::SetPileProperty(ChangeRecord& change, std::uint16_t* report) {
    const std::uint16_t p = change.pile;
    if (p >= piles_.size()) {
        return false;
    }
    PileState& pile = piles_[p];
    const std::uint16_t value = change.value;
    const auto lowByte = static_cast<std::uint8_t>(value & 0xFF);
    // Shared by the two program properties: hands out the old value, stores the new one and tells
    // whether they differ.
    const auto replace = [&](std::uint16_t& field) {
        if (report != nullptr) {
            *report = field;
        }
        const bool changed = field != value;
        field = value;
        return changed;
    };
    switch (change.property) {
        case kPileActive: {
            const bool changed = pile.active != lowByte;
            pile.active = lowByte;
            return changed;
        }
        case kPileConditionsEnabled: {
            const bool changed = pile.conditionsEnabled != lowByte;
            pile.conditionsEnabled = lowByte;
            return changed;
        }
        // Position p becomes count - 1 - p, so in a pile of five 0 and 4 change places and 2
        // stays. Doing it twice restores the pile, so no old value is needed.
        case kPileReverse:
            for (CardState& card : cards_) {
                if (card.pile == p) {
                    card.position = static_cast<std::int16_t>(pile.count - card.position - 1);
                }
            }
            return true;
        case kPileDropProgram:
            return replace(pile.dropProgram);
        case kPilePickUpProgram:
            return replace(pile.pickUpProgram);
        case kPileMark: {
            const auto old = static_cast<std::uint16_t>(pile.markRank & 0xFFFF);
            if (report != nullptr) {
                *report = old;
            }
            // A card mark packs two numbers into the value: 0x0203 gives rank 3 from the low byte
            // and suit 2 from the high byte. Other marks put the whole value in markRank and leave
            // markSuit alone.
            if (definition_.piles[p].markKind == kMarkCard) {
                pile.markRank = value & 0xFF;
                pile.markSuit = value >> 8;
            } else {
                pile.markRank = value;
            }
            return value != old;
        }
        case kPileShuffle: {
            std::uint16_t seed = value;
            if (report != nullptr) {
                // Summed wide: two draws can exceed the range of int.
                const std::int64_t first = std::rand();
                seed = static_cast<std::uint16_t>((first + std::rand()) % 65536);
                // The drawn seed is kept in the record, because the same shuffle can only be
                // undone with the same seed.
                change.value = seed;
                *report = seed;
            }
            // Also keeps Shuffle from dividing by a count of 0. The seed has been drawn and stored
            // by then, even for an empty pile.
            if (pile.count <= 0) {
                return false;
            }
            Shuffle(p, seed, report != nullptr);
            return true;
        }
        default:
            return false;
    }
}

// Makes n swaps chosen by the seed and n alone, so running them in the opposite order undoes them.
// With n = 5 and seed 3, index 0 swaps with 3, 1 with itself, 2 with 4, 3 with 2 and 4 with 0;
// backward starts with 4 and 0. The caller ensures the pile is not empty, and undoing needs the
// same count as before.
void SolitaireGame::Shuffle(std::uint16_t pile, std::uint16_t seed, bool forward) {
    const auto n = static_cast<std::size_t>(piles_[pile].count);
    // A position no card claims stays kAny; it is swapped like a card and skipped when positions
    // are written back.
    order_.assign(n, kAny);
    for (std::size_t id = 0; id < cards_.size(); ++id) {
        const CardState& card = cards_[id];
        if (card.pile == pile && card.position >= 0 &&
            static_cast<std::size_t>(card.position) < n) {
            order_[static_cast<std::size_t>(card.position)] = static_cast<std::uint16_t>(id);
        }
    }
    const auto exchange = [&](std::size_t i) {
        const std::size_t j = ((i + 1) * seed) % n;
        std::swap(order_[i], order_[j]);
    };
    if (forward) {
        for (std::size_t i = 0; i < n; ++i) {
            exchange(i);
        }
    } else {
        for (std::size_t i = n; i > 0; --i) {
            exchange(i - 1);
        }
    }
    for (std::size_t x = 0; x < n; ++x) {
        if (order_[x] != kAny) {
            cards_[order_[x]].position = static_cast<std::int16_t>(x);
        }
    }
}

bool SolitaireGame::SetCardProperty(const ChangeRecord& change) {
    if (change.pile >= piles_.size()) {
        return false;
    }
    // Choosing the member once lets a single loop serve all three properties.
    std::uint8_t CardState::*field = nullptr;
    switch (change.property) {
        case kCardFaceUp:
            field = &CardState::faceUp;
            break;
        case kCardMovable:
            field = &CardState::movable;
            break;
        case kCardAcceptsCards:
            field = &CardState::acceptsCards;
            break;
        default:
            return false;
    }
    const auto value = static_cast<std::uint8_t>(change.value & 0xFF);
    const PositionRange range =
        RangeOf(change.rangeMode, change.rangeStart, change.rangeCount, piles_[change.pile].count);
    bool changed = false;
    for (CardState& card : cards_) {
        // Only cards whose value differs are written, so the result is true when at least one card
        // really changed.
        if (card.pile == change.pile && card.position >= range.lo && card.position < range.hi &&
            card.*field != value) {
            card.*field = value;
            changed = true;
        }
    }
    return changed;
}

// Takes away the moves from f to g, where kAny stands for all piles on that side. Entries wider
// than the request are replaced by narrower ones that keep the rest. Returns whether an entry was
// removed.
bool SolitaireGame::RemovePermission(std::uint16_t f, std::uint16_t g) {
    const std::size_t pileCount = piles_.size();
    // A move from a pile onto itself is never made; removing ANY -> ANY goes on and empties
    // the list.
    if ((f == g && f != kAny) || pileCount < 2) {
        return false;
    }
    const auto append = [&](std::uint16_t from, std::uint16_t to) {
        if (permissions_.size() < kMaxPermissions) {
            permissions_.push_back({from, to});
        }
    };
    // Replaces a removed wildcard entry by the entries that keep every other move allowed.
    const auto allFromExcept = [&](std::uint16_t except) {
        for (std::size_t j = 0; j < pileCount; ++j) {
            if (j != except) {
                append(static_cast<std::uint16_t>(j), kAny);
            }
        }
    };
    bool removed = false;
    std::size_t index = 0;
    // The index advances only past entries that stay, because an erase brings the next entry to
    // the same index. Entries appended on the way are examined too.
    while (index < permissions_.size()) {
        const MovePermission entry = permissions_[index];
        const auto removeHere = [&] {
            permissions_.erase(permissions_.begin() + static_cast<std::ptrdiff_t>(index));
            removed = true;
        };
        if (entry.fromPile == kAny && entry.toPile == kAny) {
            removeHere();
            if (g == kAny) {
                allFromExcept(f);
            } else if (f == kAny) {
                for (std::size_t j = 0; j < pileCount; ++j) {
                    if (j != g) {
                        append(kAny, static_cast<std::uint16_t>(j));
                    }
                }
            } else {
                // With four piles, removing 1 to 2 from {kAny, kAny} leaves 0, 2 and 3 to any
                // pile, plus 1 to 0 and 1 to 3.
                allFromExcept(f);
                for (std::size_t j = 0; j < pileCount; ++j) {
                    if (j != f && j != g) {
                        append(f, static_cast<std::uint16_t>(j));
                    }
                }
            }
        } else if (entry.fromPile == f && entry.toPile == kAny && f != kAny) {
            removeHere();
            // With four piles, {1, kAny} less 1 to 2 becomes 1 to 0 and 1 to 3. If g is kAny the
            // whole entry was meant and nothing replaces it.
            if (g != kAny) {
                for (std::size_t j = 0; j < pileCount; ++j) {
                    if (j != f && j != g) {
                        append(f, static_cast<std::uint16_t>(j));
                    }
                }
            }
        } else if (entry.fromPile == kAny && entry.toPile == g && g != kAny) {
            removeHere();
            // The mirror case: {kAny, 2} less 1 to 2 becomes 0 to 2 and 3 to 2.
            if (f != kAny) {
                for (std::size_t j = 0; j < pileCount; ++j) {
                    if (j != f && j != g) {
                        append(static_cast<std::uint16_t>(j), g);
                    }
                }
            }
        } else if ((entry.fromPile == f && entry.toPile == g) ||
                   (entry.fromPile == f && g == kAny) || (entry.toPile == g && f == kAny) ||
                   (f == kAny && g == kAny)) {
            // The entry lies wholly within what is being removed, so it needs no replacement.
            removeHere();
        } else {
            ++index;
        }
    }
    return removed;
}

// Returns false when an entry already covers the move: with {3, kAny} present, adding 3 to 1
// changes nothing. A wider entry is appended without removing narrower ones it covers.
bool SolitaireGame::AddPermission(std::uint16_t f, std::uint16_t g) {
    for (const MovePermission& p : permissions_) {
        if ((p.fromPile == kAny && p.toPile == kAny) || (p.fromPile == f && p.toPile == kAny) ||
            (p.fromPile == kAny && p.toPile == g) || (p.fromPile == f && p.toPile == g)) {
            return false;
        }
    }
    if (permissions_.size() >= kMaxPermissions) {
        return false;
    }
    permissions_.push_back({f, g});
    return true;
}

// Makes the top card of each pile, and no other, accept cards; piles with freeAccess set keep
// their own flags. With record set, each flip goes into the history under its card number.
void SolitaireGame::UpdateAcceptsCards(bool record) {
    if (!hasRunTimePart_) {
        return;
    }
    bool stepStarted = true;  // flips never start a step
    for (std::size_t id = 0; id < cards_.size(); ++id) {
        CardState& card = cards_[id];
        const PileState& pile = Pile(card.pile);
        if (pile.freeAccess != 0) {
            continue;
        }
        const bool isTop = card.position + 1 == pile.count;
        if (isTop == (card.acceptsCards != 0)) {
            continue;
        }
        card.acceptsCards = isTop ? 1 : 0;
        if (record) {
            AppendHistory({.type = kHistoryAcceptsFlip, .a = static_cast<std::uint16_t>(id)},
                          stepStarted);
        }
    }
}

}  // namespace engine
