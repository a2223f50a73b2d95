/*
 * Plays moves forwards and back on a flat copy of a game, so that a search need not copy the game
 * at each step. CanModel must have accepted the game first, since the constructor indexes by the
 * cards' piles and positions without checking them. Make moves a run, fires the destination's
 * event and then the automatic ones, noting on two stacks what Unmake needs to reverse it. Beside
 * the piles the position keeps, for each card, what it lies on; those packed codes are updated
 * with each move and form the bulk of the key that EncodeKey writes.
 */
#include "solver/position.h"

#include <algorithm>
#include <bit>

#include "solver/bit_writer.h"

namespace solver {

namespace {

// Eight bits leave room for state numbers 0 to 255; EncodeKey gives up on a larger one.
constexpr std::size_t kDynamicBits = 8;

// The answer learned at index of a program's cells; unknown where it has no table.
std::uint8_t Learned(const std::uint8_t* cells, std::size_t index) {
    return cells != nullptr ? cells[index] : std::uint8_t{RuleTables::kUnknown};
}

// Any other cell value means the table cannot decide, and the rule has to be asked in full.
bool Settled(std::uint8_t cell) {
    return cell == RuleTables::kYes || cell == RuleTables::kNo;
}

// These are the changes ApplyChange carries out. The two lists must stay alike: a property
// accepted here but not handled there would be dropped without notice.
bool ModelledChange(const engine::ChangeRecord& change) {
    if (change.kind == engine::kChangeWin) {
        return true;
    }
    if (change.kind != engine::kChangePileProperty) {
        return false;
    }
    switch (change.property) {
        case engine::kPileActive:
        case engine::kPileConditionsEnabled:
        case engine::kPileDropProgram:
        case engine::kPilePickUpProgram:
        case engine::kPileMark:
            return true;
        default:
            return false;
    }
}

// Every card on a pile, each pile's positions exactly 0 to count - 1.
bool CardsInOrder(const engine::SolitaireGame& game) {
    std::vector<std::vector<bool>> taken(game.PileCount());
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        // A negative count is refused before it is turned into a size.
        if (game.Pile(p).count < 0) {
            return false;
        }
        taken[p].assign(static_cast<std::size_t>(game.Pile(p).count), false);
    }
    for (const engine::CardState& card : game.Cards()) {
        if (card.pile >= game.PileCount() || card.position < 0 ||
            static_cast<std::size_t>(card.position) >= taken[card.pile].size() ||
            taken[card.pile][static_cast<std::size_t>(card.position)]) {
            return false;
        }
        taken[card.pile][static_cast<std::size_t>(card.position)] = true;
    }
    std::size_t placed = 0;
    for (const auto& pile : taken) {
        placed += pile.size();
    }
    // Each card has taken a slot of its own by now, so equal totals mean that no slot is left
    // empty.
    return placed == game.CardCount();
}

}  // namespace

// Accepts only games whose further course Make can follow in full. Anything beyond wins and a few
// pile properties, such as limits, taps that can fire or piles with free access, turns the game
// away.
bool Position::CanModel(const engine::SolitaireGame& game) {
    // Card and pile numbers must stay below kAny, which marks an empty slot and a missing pile.
    if (!game.HasRunTimePart() || game.CardCount() >= engine::kAny ||
        game.PileCount() >= engine::kAny) {
        return false;
    }
    const engine::GameDefinition& def = game.Definition();
    const bool changesModelled =
        std::all_of(def.eventChangeLinks.begin(), def.eventChangeLinks.end(),
                    [&](const engine::EventChangeLink& link) {
                        return ModelledChange(def.changes[link.change]);
                    });
    if (!changesModelled || !def.limitLinks.empty() || !CardsInOrder(game)) {
        return false;
    }
    const std::vector<bool> never = EventsThatNeverFire(def);
    const auto fires = [&](std::uint16_t event) { return event >= never.size() || !never[event]; };
    for (std::uint16_t p = 0; p < game.PileCount(); ++p) {
        if (game.Pile(p).freeAccess != 0 || fires(def.piles[p].tapEvent) ||
            fires(def.piles[p].emptyTapEvent)) {
            return false;
        }
    }
    // The flags as the automatic scan leaves them, so that they follow from the cards alone.
    return std::all_of(game.Cards().begin(), game.Cards().end(), [&](const engine::CardState& c) {
        // MoveRun adjusts the flags of only the two tops it affects, so they have to be right for
        // every card at the start.
        return (c.acceptsCards != 0) == (c.position + 1 == game.Pile(c.pile).count);
    });
}

Position::Position(const engine::SolitaireGame& game, std::size_t tableAllowance)
    : Position(game, std::make_shared<RuleTables>(game, tableAllowance)) {}

// Takes tables that may already hold answers and may be shared with other users. The card grid
// gives each pile room for every card, so moves within it never allocate.
Position::Position(const engine::SolitaireGame& game, std::shared_ptr<RuleTables> tables)
    : def_(&game.Definition()),
      pileCount_(game.PileCount()),
      cardCount_(game.CardCount()),
      tables_(std::move(tables)),
      cards_(pileCount_ * cardCount_, engine::kAny),
      cardStates_(game.Cards().begin(), game.Cards().end()),
      pileStates_(game.Piles().begin(), game.Piles().end()),
      won_(game.IsWon()),
      dynamicIds_(pileCount_) {
    for (std::uint16_t id = 0; id < cardCount_; ++id) {
        const engine::CardState& card = cardStates_[id];
        // Position i of pile p is slot p * cardCount_ + i: with 52 cards, position 3 of pile 2 is
        // slot 107.
        cards_[card.pile * cardCount_ + static_cast<std::size_t>(card.position)] = id;
        // No change this position plays turns a card over, so the codes and entries made here hold
        // for every later position.
        codes_.push_back(tables_->CodeOf(card, id));
        entries_.push_back(card.faceUp != 0
                               ? engine::CardEntry{def_->cards[id].suit, def_->cards[id].rank}
                               : engine::kFaceDownEntry);
    }
    for (std::uint16_t p = 0; p < pileCount_; ++p) {
        const engine::PileState& pile = pileStates_[p];
        dynamicIds_[p] = InternDynamic(DynamicOf(pile));
        stacked_.push_back(pile.fanDirection == engine::kFanStacked);
        refusesEmpty_.push_back(def_->piles[p].markKind == engine::kMarkNone);
        // One row per source pile and one column per destination, so DropAllowed finds a
        // permission with a single index.
        for (std::uint16_t to = 0; to < pileCount_; ++to) {
            permitted_.push_back(game.PermissionAllows(p, to));
        }
    }
    const std::vector<bool> never = EventsThatNeverFire(*def_);
    events_.resize(def_->EventCount());
    for (std::size_t e = 0; e < events_.size(); ++e) {
        const std::uint8_t kind = def_->events[e].kind;
        events_[e].runsAutomatically =
            kind == engine::kEventAutomatic || kind == engine::kEventAutomaticRepeating;
        events_[e].repeats = kind == engine::kEventAutomaticRepeating;
        events_[e].neverFires = never[e];
    }
    for (const engine::ConditionLink& link : def_->conditionLinks) {
        const engine::Condition& condition = def_->conditions[link.condition];
        events_[link.event].conditions.push_back(condition);
        // The mask covers piles 0 to 63 only. It is a shortcut; conditions on later piles are
        // still checked by ConditionsHold.
        if (condition.firstPile < std::min<std::size_t>(pileCount_, 64)) {
            events_[link.event].gatedBy |= std::uint64_t{1} << condition.firstPile;
        }
    }
    // Event 0 never runs automatically.
    for (std::uint16_t e = 1; e < events_.size(); ++e) {
        if (events_[e].runsAutomatically && !events_[e].neverFires) {
            // Collected by ascending number, which is the order RunAutomaticEvents fires them in.
            automatic_.push_back(e);
        }
    }
    for (std::uint16_t p = 0; p < std::min<std::size_t>(pileCount_, 64); ++p) {
        if (pileStates_[p].conditionsEnabled == 0) {
            conditionsOff_ |= std::uint64_t{1} << p;
        }
    }
    for (const engine::EventChangeLink& link : def_->eventChangeLinks) {
        // An event's changes keep the order of their links, and FireEvent applies them in that
        // order, so a later one wins where two set the same property.
        events_[link.event].changes.push_back(link.change);
    }
    // The places of the piles' bottoms: one per group of exchangeable piles and state.
    bottomCodes_.resize(pileCount_);
    std::uint16_t places = 0;
    for (const std::vector<std::uint16_t>& group : InterchangeablePiles(game)) {
        // A pile exchangeable with no other has its present state written into the key by
        // EncodeKey.
        if (group.size() == 1) {
            keyedStates_.push_back(group.front());
        }
        std::vector<std::uint32_t> states;
        for (const std::uint16_t p : group) {
            const auto found = std::find(states.begin(), states.end(), dynamicIds_[p]);
            // With 52 cards, a first group of three piles of which two share a state gets the
            // codes 52, 52 and 53, and the next group starts at 54. Codes below the card count are
            // cards, so the two kinds cannot be confused.
            bottomCodes_[p] = static_cast<std::uint16_t>(cardCount_ + places +
                                                         (found - states.begin()));
            if (found == states.end()) {
                states.push_back(dynamicIds_[p]);
            }
        }
        places = static_cast<std::uint16_t>(places + states.size());
    }
    // The width fits the highest code: 52 cards and 12 places give codes up to 63, so 6 bits each,
    // 312 bits in all and 5 words.
    underBits_ = std::max<std::size_t>(1, std::bit_width(cardCount_ + places - 1u));
    unders_.assign((cardCount_ * underBits_ + 63) / 64, 0);
    keyWords_ = (cardCount_ * underBits_ + keyedStates_.size() * kDynamicBits + 63) / 64;
    // Gives each card its first code; from here on MoveRun changes only the code of the card whose
    // support changes.
    for (std::uint16_t p = 0; p < pileCount_; ++p) {
        for (int i = 0; i < Count(p); ++i) {
            SetUnder(CardAt(p, i), i == 0 ? bottomCodes_[p] : CardAt(p, i - 1));
        }
    }
    // Lets Generate read drop answers straight from the tables, without the permission check in
    // DropAllowed.
    everyMovePermitted_ =
        std::all_of(permitted_.begin(), permitted_.end(), [](bool b) { return b; });
    // At least one word, because Generate always writes the first.
    liftable_.resize(std::max<std::size_t>(1, (cardCount_ + 63) / 64));
    pickUpCells_.resize(pileCount_);
}

// Lists run from the top down while piles are stored from the bottom up. Positions 2 to 4 (from 2,
// to 5) put position 4 at index 0 and position 2 at index 2.
void Position::FillList(std::uint16_t pile, int from, int to, engine::CardList& out) const {
    out.Reset(static_cast<std::size_t>(to - from));
    for (int i = from; i < to; ++i) {
        out.Set(static_cast<std::size_t>(to - 1 - i), entries_[CardAt(pile, i)]);
    }
}

// A run reaches to the pile's top, so its first two entries are the pile's top two cards however
// long it is; a single card has the terminator second.
void Position::RunCodes(std::uint16_t card, std::uint32_t& a0, std::uint32_t& a1) const {
    const std::uint16_t from = cardStates_[card].pile;
    const int top = Count(from) - 1;
    a0 = CodeAt(from, top);
    a1 = cardStates_[card].position < top ? CodeAt(from, top - 1) : RuleTables::kTerminator;
}

// The third code is the card just below the run; for the pile's bottom card CodeAt is asked for
// position -1. The full lists are passed as a function, so they are built only if Answer calls it.
bool Position::PickUpAllowed(std::uint16_t card, std::uint32_t a0, std::uint32_t a1) const {
    const std::uint16_t from = cardStates_[card].pile;
    const int at = cardStates_[card].position;
    return tables_->Answer(*def_, pileStates_[from].pickUpProgram, a0, a1, CodeAt(from, at - 1),
                           [&](engine::CardList& run, engine::CardList& rest) {
                               FillList(from, at, Count(from), run);
                               FillList(from, 0, at, rest);
                           });
}

// The engine's drop checks once the destination is known to be another pile: its top card
// accepts (always, without free access), the permissions, its drop program.
bool Position::DropAllowed(std::uint16_t card, std::uint16_t pile, std::uint32_t a0,
                           std::uint32_t a1) const {
    const std::uint16_t from = cardStates_[card].pile;
    // Comes first because the tables know the drop program's answer, not which piles may exchange
    // cards.
    if (!permitted_[from * pileCount_ + pile]) {
        return false;
    }
    return tables_->Answer(*def_, pileStates_[pile].dropProgram, a0, a1,
                           CodeAt(pile, Count(pile) - 1),
                           [&](engine::CardList& run, engine::CardList& target) {
                               FillList(from, cardStates_[card].position, Count(from), run);
                               FillList(pile, 0, Count(pile), target);
                           });
}

// Answers for the drop alone: whether the card may be lifted and whether the pile is active are
// not looked at.
bool Position::CanDrop(std::uint16_t card, std::uint16_t pile) const {
    if (card >= cardCount_ || pile >= pileCount_ || pile == cardStates_[card].pile ||
        (Count(pile) == 0 && refusesEmpty_[pile])) {
        return false;
    }
    std::uint32_t a0 = 0;
    std::uint32_t a1 = 0;
    RunCodes(card, a0, a1);
    return DropAllowed(card, pile, a0, a1);
}

// Works in three steps: note each possible destination with its learned drop answers, mark the
// cards that may be lifted, then pair the two. The result is ordered by card and then by pile.
void Position::Generate(std::vector<engine::FoundMove>& out) {
    out.clear();
    // The piles that may take a card at all, with what their drop rule needs.
    destinations_.clear();
    for (std::uint16_t p = 0; p < pileCount_; ++p) {
        // Fetched for every pile, even one that can take no card, since cards may still leave it.
        pickUpCells_[p] = tables_->Cells(*def_, pileStates_[p].pickUpProgram);
        if (pileStates_[p].active != 0 && (Count(p) > 0 || !refusesEmpty_[p])) {
            const std::uint16_t drop = pileStates_[p].dropProgram;
            const std::uint32_t top = CodeAt(p, Count(p) - 1);
            const std::uint8_t* cells = tables_->Cells(*def_, drop);  // makes the singles too
            const RuleTables::SingleCards* singles = tables_->SingleCardAnswers(drop);
            // The single-card answers are copied by the destination's top card, so testing one
            // card against one pile takes a single bit. Answers learned later in this call are not
            // in the copy, and the table cells serve for those.
            destinations_.push_back(
                {p, top, cells, singles != nullptr ? singles[top] : RuleTables::SingleCards{}});
        }
    }
    // The cards that may be lifted as bits, read lowest first: the engine's order, by card.
    // The first 64, all the cards of most games, gather in a register.
    std::fill(liftable_.begin(), liftable_.end(), 0);
    std::uint64_t first = 0;
    for (std::uint16_t p = 0; p < pileCount_; ++p) {
        const int count = Count(p);
        // A stacked pile offers its top card alone. For an empty one this gives -1, which the loop
        // below refuses through its test for i >= 0.
        int lowest = stacked_[p] ? count - 1 : 0;
        // Every run of two cards or more starts with the same two entries, the pile's top two
        // cards: where the pick-up rule refused those without reading further, it refuses every
        // such run, and only the top card is left to try.
        if (lowest < count - 1) {
            // The loop above made the pick-up program's table, if it has one.
            const std::uint8_t* pairs = tables_->PairCells(pileStates_[p].pickUpProgram);
            if (pairs != nullptr &&
                pairs[tables_->PairIndex(CodeAt(p, count - 1), CodeAt(p, count - 2))] ==
                    RuleTables::kNo) {
                lowest = count - 1;
            }
        }
        // Nothing is judged here beyond the range of positions; movable flags, active piles and
        // most pick-up rules wait for the second loop.
        for (int i = lowest; i >= 0 && i < count; ++i) {
            const std::uint16_t card = CardAt(p, i);
            if (card < 64) {
                first |= std::uint64_t{1} << card;
            } else {
                // Card 70, for example, is bit 6 of word 1.
                liftable_[card / 64] |= std::uint64_t{1} << (card % 64);
            }
        }
    }
    liftable_[0] = first;
    for (std::size_t word = 0; word < liftable_.size(); ++word) {
        // Clearing the lowest set bit each round visits the marked cards in ascending order and
        // skips the gaps.
        for (std::uint64_t bits = liftable_[word]; bits != 0; bits &= bits - 1) {
            const auto card = static_cast<std::uint16_t>(word * 64 + std::countr_zero(bits));
            const engine::CardState& state = cardStates_[card];
            const std::uint16_t from = state.pile;
            if (state.movable == 0 || pileStates_[from].active == 0) {
                continue;
            }
            std::uint32_t a0 = 0;
            std::uint32_t a1 = 0;
            RunCodes(card, a0, a1);
            const std::uint8_t lift = Learned(
                pickUpCells_[from], tables_->CellIndex(a0, a1, CodeAt(from, state.position - 1)));
            // A settled cell decides at once; otherwise PickUpAllowed asks the rule in full.
            if (Settled(lift) ? lift == RuleTables::kNo : !PickUpAllowed(card, a0, a1)) {
                continue;
            }
            // The third code is simply added to the index, so the part that depends on the run is
            // worked out once per card and each destination only adds its top code.
            const std::size_t run = tables_->CellIndex(a0, a1, 0);
            // A single card's learned answers are bits of a word each destination holds.
            const std::uint64_t single =
                a1 == RuleTables::kTerminator && a0 < 64 && everyMovePermitted_
                    ? std::uint64_t{1} << a0
                    : 0;
            for (const Destination& to : destinations_) {
                if (to.pile == from) {
                    continue;
                }
                bool drops = false;
                // The mask is 0 for a run of two or more, for a code of 64 or higher and where
                // some move is not permitted, so all those cases fall through to the table.
                if ((to.singles.known & single) != 0) {
                    drops = (to.singles.yes & single) != 0;
                } else {
                    // Answered from the table where it can be, without DropAllowed's call.
                    const std::uint8_t cell = Learned(to.dropCells, run + to.topCode);
                    // A table answer knows nothing of permissions, so unless every move is
                    // permitted DropAllowed has to be asked.
                    drops = everyMovePermitted_ && Settled(cell)
                                ? cell == RuleTables::kYes
                                : DropAllowed(card, to.pile, a0, a1);
                }
                if (drops) {
                    out.push_back({card, to.pile});
                }
            }
        }
    }
    // No tap can fire in a definition this position plays.
}

// Every condition has to hold, so an event without any always passes, while an event number
// outside the list never does.
bool Position::ConditionsHold(std::uint16_t event) const {
    if (event >= events_.size()) {
        return false;
    }
    // A pile the definition does not have reads as an empty pile with conditions enabled.
    const auto codeFromTop = [&](std::uint16_t pile, int k) {
        // Counts from the top, so k = 0 is the top card and k = 1 the one beneath it.
        return pile < pileCount_ ? CodeAt(pile, Count(pile) - 1 - k) : RuleTables::kTerminator;
    };
    const auto fill = [&](std::uint16_t pile, engine::CardList& out) {
        if (pile < pileCount_) {
            FillList(pile, 0, Count(pile), out);
        } else {
            out.Reset(0);
        }
    };
    for (const engine::Condition& c : events_[event].conditions) {
        // A first pile with its conditions switched off fails the whole event before any program
        // is asked. The second pile's switch is not consulted.
        if (c.firstPile < pileCount_ && pileStates_[c.firstPile].conditionsEnabled == 0) {
            return false;
        }
        const std::uint32_t b0 =
            c.secondPile == engine::kAny ? RuleTables::kTerminator : codeFromTop(c.secondPile, 0);
        const bool holds = tables_->Answer(
            *def_, c.program, codeFromTop(c.firstPile, 0), codeFromTop(c.firstPile, 1), b0,
            [&](engine::CardList& a, engine::CardList& b) {
                fill(c.firstPile, a);
                fill(c.secondPile, b);  // no second pile reads as an empty list
            });
        if (!holds) {
            return false;
        }
    }
    return true;
}

// True means that the conditions held, even if the changes then altered nothing.
bool Position::FireEvent(std::uint16_t event) {
    if (event < events_.size() && events_[event].neverFires) {
        return false;
    }
    if (!ConditionsHold(event)) {
        return false;
    }
    // The conditions were judged once for the whole event, so an earlier change in the list cannot
    // stop a later one.
    for (const std::uint16_t change : events_[event].changes) {
        ApplyChange(def_->changes[change]);
    }
    return true;
}

// Works on a copy of the pile's state, so that a change without effect can be noticed and the old
// state is still at hand for the undo record. A win needs no record, as Make saves the earlier
// flag in its step.
void Position::ApplyChange(const engine::ChangeRecord& change) {
    if (change.kind == engine::kChangeWin) {
        won_ = true;
        return;
    }
    const std::uint16_t p = change.pile;
    if (p >= pileCount_) {
        return;
    }
    engine::PileState next = pileStates_[p];
    const std::uint16_t value = change.value;
    // The two switches hold one byte, so only the low byte counts: a value of 256 sets 0.
    const auto lowByte = static_cast<std::uint8_t>(value & 0xFF);
    switch (change.property) {
        case engine::kPileActive:
            next.active = lowByte;
            break;
        case engine::kPileConditionsEnabled:
            next.conditionsEnabled = lowByte;
            break;
        case engine::kPileDropProgram:
            next.dropProgram = value;
            break;
        case engine::kPilePickUpProgram:
            next.pickUpProgram = value;
            break;
        case engine::kPileMark:
            // A card mark packs two numbers: 0x0203 gives rank 3 and suit 2. Other marks use the
            // whole value as the rank.
            if (def_->piles[p].markKind == engine::kMarkCard) {
                next.markRank = value & 0xFF;
                next.markSuit = value >> 8;
            } else {
                next.markRank = value;
            }
            break;
        default:
            return;
    }
    // Leaving early keeps the undo stack short when a repeating event sets the same value again
    // and again.
    if (next == pileStates_[p]) {
        return;
    }
    // Has to come before SetPileState, which overwrites both the state and its number.
    undo_.push_back({p, dynamicIds_[p], pileStates_[p]});
    SetPileState(p, next, InternDynamic(DynamicOf(next)));
}

// Keeps the state, its number and the mask of switched-off piles in step. Playing and undoing both
// go through here, so the mask is right in either direction.
void Position::SetPileState(std::uint16_t pile, const engine::PileState& state,
                            std::uint32_t dynamicId) {
    pileStates_[pile] = state;
    dynamicIds_[pile] = dynamicId;
    if (pile < 64) {
        const std::uint64_t bit = std::uint64_t{1} << pile;
        conditionsOff_ = state.conditionsEnabled == 0 ? conditionsOff_ | bit : conditionsOff_ & ~bit;
    }
}

// Runs passes over the automatic events until one in which no repeating event fires, a win or the
// pass limit. The limit is what ends a repeating event whose conditions keep holding. An event
// that does not repeat asks for no further pass, but takes part in any that follows.
void Position::RunAutomaticEvents() {
    bool more = true;
    for (int pass = 0; more && !won_ && pass < engine::SolitaireGame::kMaxAutomaticPasses; ++pass) {
        more = false;
        for (std::size_t i = 0; i < automatic_.size() && !won_; ++i) {
            const EventPlan& plan = events_[automatic_[i]];
            // The mask test only saves time: ConditionsHold would refuse such an event as well.
            // Later events in the pass see the changes of earlier ones, because the mask is read
            // afresh each time.
            if ((plan.gatedBy & conditionsOff_) == 0 && FireEvent(automatic_[i]) && plan.repeats) {
                more = true;
            }
        }
    }
}

// Moves the top cards of one pile onto another; the accepts-cards flags follow the new tops (the
// run's own flags stay right: its top stays a top).
void Position::MoveRun(std::uint16_t from, std::uint16_t to, int moved) {
    // Done while the destination's count is still the old one, since TopCard must find the card
    // about to be covered.
    if (Count(to) > 0) {
        cardStates_[TopCard(to)].acceptsCards = 0;
    }
    const int start = Count(from) - moved;
    // Only the run's lowest card lies on something else now.
    SetUnder(CardAt(from, start), Count(to) > 0 ? TopCard(to) : bottomCodes_[to]);
    // The run keeps its order, and the counts stay as they were until the loop ends because both
    // positions are worked out from them.
    for (int i = 0; i < moved; ++i) {
        const std::uint16_t card = CardAt(from, start + i);
        const int at = Count(to) + i;
        cards_[to * cardCount_ + static_cast<std::size_t>(at)] = card;
        cardStates_[card].pile = to;
        cardStates_[card].position = static_cast<std::int16_t>(at);
    }
    // The slots left behind keep their old card ids; the count alone says how much of a pile's row
    // is valid.
    pileStates_[from].count = static_cast<std::int16_t>(start);
    pileStates_[to].count = static_cast<std::int16_t>(Count(to) + moved);
    if (start > 0) {
        cardStates_[TopCard(from)].acceptsCards = 1;
    }
}

// The codes lie back to back and may cross a word. With 6 bits, card 10 starts at bit 60: its low
// four bits go into word 0 and the other two into word 1.
void Position::SetUnder(std::uint16_t card, std::uint16_t under) {
    const std::size_t bit = static_cast<std::size_t>(card) * underBits_;
    const std::size_t word = bit / 64;
    const std::size_t offset = bit % 64;
    const std::uint64_t mask = (std::uint64_t{1} << underBits_) - 1;
    unders_[word] = (unders_[word] & ~(mask << offset)) | std::uint64_t{under} << offset;
    // A code that ends exactly at a word's end does not get here, so the word after the last one
    // is never touched.
    if (offset + underBits_ > 64) {
        const std::size_t spill = 64 - offset;
        unders_[word + 1] =
            (unders_[word + 1] & ~(mask >> spill)) | std::uint64_t{under} >> spill;
    }
}

// On false nothing has changed and no step was noted, so there is nothing to unmake. The drop is
// checked again here but the lift is not: Generate has settled that for the moves it lists.
bool Position::Make(const engine::FoundMove& move) {
    const std::uint16_t card = move.source;
    const std::uint16_t pile = move.destination;
    // A tap (destination kAny) fires nothing in a definition this position plays.
    if (card >= cardCount_ || pile >= pileCount_ || pileStates_[pile].active == 0 ||
        pile == cardStates_[card].pile) {
        return false;
    }
    std::uint32_t a0 = 0;
    std::uint32_t a1 = 0;
    RunCodes(card, a0, a1);
    if (!DropAllowed(card, pile, a0, a1)) {
        return false;
    }
    const std::uint16_t from = cardStates_[card].pile;
    // Everything from the card to the top goes along: position 4 in a pile of seven moves three
    // cards.
    const int moved = Count(from) - cardStates_[card].position;
    // Noted before anything changes, so that it holds the earlier win flag and the height of the
    // undo stack to return to.
    steps_.push_back({from, pile, static_cast<std::uint16_t>(moved), won_, undo_.size()});
    MoveRun(from, pile, moved);
    // The run has to be in place first, because the conditions read the piles as they stand after
    // the move. The destination's own event comes before the automatic ones, which may depend on
    // what it changed.
    FireEvent(def_->piles[pile].afterDropEvent);
    RunAutomaticEvents();
    return true;
}

// Reverses the last move that Make accepted. Calling it after a refused one would take back the
// move before that.
void Position::Unmake() {
    if (steps_.empty()) {
        return;
    }
    const Step step = steps_.back();
    steps_.pop_back();
    // Goes from the newest record to the oldest, so a pile changed twice ends with the state it
    // had before the first change.
    for (; undo_.size() > step.undoBefore; undo_.pop_back()) {
        const PileUndo& undo = undo_.back();
        // Its count too: the same until the run goes back.
        SetPileState(undo.pile, undo.state, undo.id);
    }
    won_ = step.wonBefore;
    // The same routine run backwards also restores the top cards' flags and the code of what the
    // run's lowest card lies on.
    MoveRun(step.to, step.from, step.moved);
}

// Equal states share a number, so numbers can be compared and put in the key in place of the
// states. None is ever removed, so the numbers in undo records stay valid. The search is linear.
std::uint32_t Position::InternDynamic(const PileDynamic& dynamic) {
    const auto found = std::find(internedDynamics_.begin(), internedDynamics_.end(), dynamic);
    if (found != internedDynamics_.end()) {
        return static_cast<std::uint32_t>(found - internedDynamics_.begin());
    }
    internedDynamics_.push_back(dynamic);
    return static_cast<std::uint32_t>(internedDynamics_.size() - 1);
}

// The caller provides room for keyWords_ words. The key says what each card lies on and not which
// pile it is in, so swapping the contents of two piles with the same bottom code leaves the codes
// unchanged.
bool Position::EncodeKey(std::uint64_t* out) {
    std::copy(unders_.begin(), unders_.end(), out);
    // Clears the words past the codes, so that the buffer's earlier contents cannot make equal
    // positions differ.
    std::fill(out + unders_.size(), out + keyWords_, 0);
    if (keyedStates_.empty()) {
        return true;
    }
    // The states follow the last code, in the word it ends in.
    const std::size_t used = cardCount_ * underBits_;
    BitWriter bits(out + used / 64);
    // Puts the codes' last, partly filled word in again so that the states continue right after
    // it: 312 bits of codes end 56 bits into word 4. Without keyed states that word may not exist,
    // hence the early return above.
    bits.Put(out[used / 64], used % 64);
    for (const std::uint16_t p : keyedStates_) {
        // A state number too large for its field would spoil its neighbours. The buffer then holds
        // an unfinished key that must not be used.
        if (dynamicIds_[p] >= (1u << kDynamicBits)) {
            return false;
        }
        bits.Put(dynamicIds_[p], kDynamicBits);
    }
    bits.Finish();
    return true;
}

// Counts reserved room rather than used room for the larger lists. The tables are counted in full
// even when shared, so adding up several positions counts them more than once.
std::size_t Position::Bytes() const {
    return tables_->Bytes() + cards_.capacity() * sizeof(std::uint16_t) +
           steps_.capacity() * sizeof(Step) + undo_.capacity() * sizeof(PileUndo) +
           internedDynamics_.capacity() * sizeof(PileDynamic) +
           unders_.capacity() * sizeof(std::uint64_t);
}

}  // namespace solver
