/*
 * Takes play back by popping history entries, newest first, and applying the inverse of each.
 * UndoStep calls UndoEntry until the entry that began a step is undone. UndoEntry handles
 * counters, flips and player moves itself and hands event changes to RevertEventChange, which for
 * the most part builds a mirrored change record and runs it through ApplyChange. An entry holds
 * indexes and counts, not cards, so it fits only the state just after it was recorded; undoing out
 * of order would pick the wrong cards.
 */
#include "engine/solitaire_game.h"

namespace engine {

std::uint8_t SolitaireGame::UndoEntry() {
    if (!hasRunTimePart_ || history_.Empty()) {
        return 0;
    }
    const HistoryEntry entry = history_.TakeLast();
    // The entry that begins a step also takes that step's action away, so LastStepAction then
    // reports the step before it.
    if (entry.stepStart == 1 && !stepActions_.empty()) {
        stepActions_.pop_back();
    }
    switch (entry.type) {
        case kHistoryLimitUse:
            if (entry.a < counters_.size()) {
                ++counters_[entry.a].remaining;
            }
            break;
        case kHistoryAcceptsFlip:
            if (entry.a < cards_.size()) {
                CardState& card = cards_[entry.a];
                card.acceptsCards = card.acceptsCards == 0 ? 1 : 0;
            }
            break;
        case kHistoryPlayerMove: {
            // Everything from the destination's former count up goes back on top of the source.
            ChangeRecord back{.kind = kChangeMoveCards,
                              .rangeMode = 0,
                              .pile = entry.c,
                              .rangeStart = static_cast<std::int16_t>(entry.d),
                              .rangeCount = 0,
                              .targetPile = entry.a,
                              .insertMode = 1,
                              .insertArgument = 0};
            ApplyChange(back, nullptr);
            break;
        }
        case kHistoryEventChange:
            if (entry.a < definition_.changes.size()) {
                RevertEventChange(definition_.changes[entry.a], entry.b);
            }
            break;
        default:
            break;
    }
    return entry.stepStart;
}

void SolitaireGame::RevertEventChange(const ChangeRecord& change, std::uint16_t recorded) {
    const auto opposite = [](std::uint16_t value) -> std::uint16_t { return value == 0 ? 1 : 0; };
    switch (change.kind) {
        // The move is mirrored: the place of insertion becomes the range to pick, and the source
        // pile becomes the target.
        case kChangeMoveCards: {
            ChangeRecord back{.kind = kChangeMoveCards,
                              .rangeMode = change.insertMode,
                              .pile = change.targetPile,
                              .rangeStart = change.insertArgument,
                              .targetPile = change.pile};
            // With 10 recorded, rangeStart 2 and rangeCount 3, the change took 10 - 3 - 2 = 5
            // cards and left 3 above them. Five cards come back and go in 3 from the top, beneath
            // those three.
            if (change.rangeMode == 0) {
                // The recorded value is the source's count before the change.
                back.rangeCount =
                    static_cast<std::uint16_t>(recorded - change.rangeCount - change.rangeStart);
                back.insertMode = 1;
                back.insertArgument = static_cast<std::int16_t>(change.rangeCount);
            } else if (change.rangeMode == 1 || change.rangeMode == 2) {
                // In these two modes the recorded value is itself the number of cards that moved.
                back.rangeCount = recorded;
                back.insertMode = change.rangeMode;
                back.insertArgument = change.rangeStart;
            } else {
                return;  // such a change selects no cards, so it was never recorded
            }
            ApplyChange(back, nullptr);
            break;
        }
        case kChangePileProperty: {
            ChangeRecord back = change;
            // These four get the recorded former value back. Other properties get the opposite of
            // what the change set, so a 1 is undone with 0 and a 0 with 1.
            const bool restoresValue =
                change.property == kPileDropProgram || change.property == kPileMark ||
                change.property == kPileShuffle || change.property == kPilePickUpProgram;
            back.value = restoresValue ? recorded : opposite(change.value);
            ApplyChange(back, nullptr);
            break;
        }
        case kChangeCardProperty: {
            ChangeRecord back = change;
            back.value = opposite(change.value);
            ApplyChange(back, nullptr);
            break;
        }
        case kChangeRemovePermission: {
            ChangeRecord back = change;
            back.kind = kChangeAddPermission;
            ApplyChange(back, nullptr);
            break;
        }
        case kChangeAddPermission: {
            ChangeRecord back = change;
            back.kind = kChangeRemovePermission;
            ApplyChange(back, nullptr);
            break;
        }
        // Here the record's pile field is the index of a counter.
        case kChangeResetCounter:
            if (change.pile < counters_.size()) {
                counters_[change.pile].remaining = recorded;
            }
            break;
        default:
            break;  // the win is not taken back
    }
}

FoundMove SolitaireGame::LastStepAction() const {
    return stepActions_.empty() ? FoundMove{} : stepActions_.back();
}

bool SolitaireGame::UndoStep() {
    // Without the run-time part UndoEntry returns 0 and pops nothing, so the loop below would
    // never end; this test has to come first.
    if (!hasRunTimePart_ || history_.Empty()) {
        return false;
    }
    // A history restored from outside may lack a step start; the deal is then the limit.
    while (!history_.Empty() && UndoEntry() != 1) {
    }
    return true;
}

}  // namespace engine
