/*
 * Decides which events may fire and carries out their changes. Firing follows a fixed order: the
 * conditions are evaluated, one use is taken from the limit counter if there is one, the linked
 * changes are applied in link order, and the changes of the counter's exhausted event follow if
 * the counter stands at 0. Taps, automatic rounds and start events share this path and differ in
 * whether they record history and report changes. The stepStarted flag is handed down through the
 * calls to AppendHistory.
 */
#include "engine/event_index.h"
#include "engine/solitaire_game.h"

namespace engine {

// All conditions must hold, and the first that fails ends the check; an event with none passes.
// The pile lists go into the shared members scratchA_ and scratchB_, so their contents last only
// until the next check.
bool SolitaireGame::CheckConditions(std::uint16_t event) const {
    if (!hasRunTimePart_ || event >= events_.size()) {
        return false;  // only the "none" event of a definition without events
    }
    for (const std::uint16_t index : events_[event].conditions) {
        const Condition& condition = definition_.conditions[index];
        // A pile the definition does not have reads as an empty pile with conditions enabled.
        if (condition.firstPile < piles_.size() &&
            piles_[condition.firstPile].conditionsEnabled == 0) {
            return false;
        }
        PileList(condition.firstPile, scratchA_);
        // Stays null when the second pile is kAny, so the program is run with one list.
        const CardList* listB = nullptr;
        if (condition.secondPile != kAny) {
            PileList(condition.secondPile, scratchB_);
            listB = &scratchB_;
        }
        if (!EvaluateProgram(condition.program, scratchA_, listB)) {
            return false;
        }
    }
    return true;
}

bool SolitaireGame::LimitOpen(std::uint16_t event) const {
    if (event >= events_.size() || !events_[event].hasLimit) {
        return true;
    }
    return counters_[events_[event].limitCounter].remaining != 0;
}

// With use false this only asks whether a use is left. Otherwise it lowers the counter and hands
// back its index, so that the caller can look for an exhausted event. A counter at 2 allows two
// uses; the third call finds 0 and returns false without lowering it further.
bool SolitaireGame::TakeLimit(std::uint16_t event, bool use, bool record, bool& stepStarted,
                              std::uint16_t& counter) {
    if (!use) {
        return LimitOpen(event);
    }
    // One past the last counter stands for "no limit"; FireExhaustedEvent turns such an index
    // down.
    counter = static_cast<std::uint16_t>(counters_.size());
    if (event >= events_.size() || !events_[event].hasLimit) {
        return true;
    }
    counter = events_[event].limitCounter;
    RuleCounter& limit = counters_[counter];
    if (limit.remaining == 0) {
        return false;
    }
    --limit.remaining;
    if (record) {
        AppendHistory({.type = kHistoryLimitUse, .a = counter}, stepStarted);
    }
    return true;
}

// Applies the event's next change that has an effect and stops there, leaving cursor just past its
// link so that the next call carries on. With links for events 3, 5, 3, a search for event 3 tries
// link 0, then link 2. False means the links are used up.
bool SolitaireGame::NextChange(std::uint16_t event, std::size_t& cursor, bool& stepStarted,
                               bool record, ChangeRecord& change) {
    const auto& links = definition_.eventChangeLinks;
    while (cursor < links.size()) {
        const EventChangeLink& link = links[cursor];
        ++cursor;
        if (link.event != event) {
            continue;
        }
        change = definition_.changes[link.change];
        std::uint16_t report = 0;
        if (!ApplyChange(change, &report)) {
            continue;  // a change that alters nothing is neither recorded nor reported
        }
        if (record) {
            AppendHistory({.type = kHistoryEventChange, .a = link.change, .b = report},
                          stepStarted);
        }
        return true;
    }
    return false;
}

// The counter is looked at again on each call, so the follow-up changes stop as soon as one of
// them raises it above 0. The exhausted event's own conditions and limit are not consulted.
bool SolitaireGame::FireExhaustedEvent(std::uint16_t counter, std::size_t& cursor,
                                       bool& stepStarted, bool record, ChangeRecord& change) {
    if (counter >= counters_.size() || counters_[counter].remaining != 0 ||
        counters_[counter].exhaustedEvent == 0) {
        return false;
    }
    return NextChange(counters_[counter].exhaustedEvent, cursor, stepStarted, record, change);
}

// The result says whether any change had an effect, while passed says that the conditions and
// limit let the event through. An event can pass and change nothing, and its use is spent all the
// same.
bool SolitaireGame::FireEvent(std::uint16_t event, bool& stepStarted, bool record,
                              std::vector<ChangeRecord>* changes, bool* passed) {
    std::uint16_t counter = 0;
    // The conditions come first, so a failed one does not cost a use of the limit.
    if (!CheckConditions(event) || !TakeLimit(event, true, record, stepStarted, counter)) {
        return false;
    }
    if (passed != nullptr) {
        *passed = true;
    }
    bool changed = false;
    ChangeRecord change;
    std::size_t cursor = 0;
    while (NextChange(event, cursor, stepStarted, record, change)) {
        changed = true;
        if (changes != nullptr) {
            changes->push_back(change);
        }
    }
    // The exhausted event's links are searched from the start of the table; the first loop left
    // the cursor at its end.
    cursor = 0;
    while (FireExhaustedEvent(counter, cursor, stepStarted, record, change)) {
        changed = true;
        if (changes != nullptr) {
            changes->push_back(change);
        }
    }
    return changed;
}

// The event a tap on the pile would fire; false when its top card may not be touched.
bool SolitaireGame::TapEvent(std::uint16_t pile, std::uint16_t& event) const {
    const PileDef& def = definition_.piles[pile];
    if (piles_[pile].count > 0) {
        const std::uint16_t top = TopCard(pile);
        if (top == kAny || cards_[top].movable == 0) {
            return false;
        }
        event = def.tapEvent;
    } else {
        event = def.emptyTapEvent;
    }
    return true;
}

// Answers from the present state alone: nothing fires and no use is taken.
bool SolitaireGame::CanTap(std::uint16_t pile) const {
    if (!hasRunTimePart_ || pile >= piles_.size()) {
        return false;
    }
    if (piles_[pile].count == 0 && definition_.piles[pile].markKind == kMarkNone) {
        return false;
    }
    std::uint16_t event = 0;
    return TapEvent(pile, event) && CheckConditions(event) && LimitOpen(event);
}

bool SolitaireGame::RunTapEvent(std::uint16_t pile, std::vector<ChangeRecord>& changes) {
    if (!hasRunTimePart_ || pile >= piles_.size() || piles_[pile].active == 0) {
        return false;
    }
    std::uint16_t event = 0;
    if (!TapEvent(pile, event)) {
        return false;
    }
    bool stepStarted = false;  // the tap is a player action of its own
    // Names the tapped pile while the changes run, and is cleared right after.
    playing_ = FoundMove{pile, kAny};
    const bool fired = FireEvent(event, stepStarted, true, &changes);
    playing_ = FoundMove{};
    return fired;
}

// Goes through the events in index order and starts another round while a repeating event got past
// its conditions and limit. Such an event might pass every time, so kMaxAutomaticPasses bounds the
// rounds; a won game stops them early.
bool SolitaireGame::RunAutomaticEvents(std::vector<ChangeRecord>& changes) {
    if (!hasRunTimePart_) {
        return false;
    }
    bool stepStarted = true;  // the entries belong to the player action just made
    bool changed = false;
    bool more = true;
    for (int pass = 0; more && won_ == 0 && pass < kMaxAutomaticPasses; ++pass) {
        more = false;
        // Index 0 is the "none" event, so the walk starts at 1.
        for (std::size_t event = 1; event < events_.size() && won_ == 0; ++event) {
            const std::uint8_t kind = definition_.events[event].kind;
            if (kind == kEventOnDemand || kind == kEventAtStart) {
                continue;
            }
            bool passed = false;
            // FireEvent stands left of the || so that it still runs after an earlier event has
            // changed something.
            changed = FireEvent(static_cast<std::uint16_t>(event), stepStarted, true, &changes,
                                &passed) ||
                      changed;
            if (passed && kind == kEventAutomaticRepeating) {
                more = true;
            }
        }
    }
    UpdateAcceptsCards(true);
    return changed;
}

// Fires each start event at most once, in index order, until the game is won. Limits are used up
// as usual, but no history is recorded and no changes are reported.
void SolitaireGame::RunStartEvents() {
    if (!hasRunTimePart_) {
        return;
    }
    bool stepStarted = true;
    for (std::size_t event = 1; event < events_.size() && won_ == 0; ++event) {
        if (definition_.events[event].kind == kEventAtStart) {
            FireEvent(static_cast<std::uint16_t>(event), stepStarted, false, nullptr);
        }
    }
}

}  // namespace engine
