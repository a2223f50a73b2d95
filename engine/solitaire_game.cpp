/*
 * Loads a definition and answers questions about the game in play: single cards and piles, top
 * cards, and the card lists the rule machine reads. LoadDefinition comes first, since the list
 * builders pair cards_[id] with definition_.cards[id] for suit and rank. Piles do not store their
 * cards: each card carries its pile and a position counted from 0 at the bottom, so pile queries
 * scan all cards. AppendHistory keeps stepActions_ in line with the step starts it records.
 */
#include "engine/solitaire_game.h"

#include "engine/event_index.h"

namespace engine {

// Defaulted here because the header only declares EventIndex, and the events_ vector needs the
// complete type.
SolitaireGame::SolitaireGame() = default;
SolitaireGame::~SolitaireGame() = default;

bool SolitaireGame::LoadDefinition(std::span<const std::uint8_t> bytes,
                                   const CardMetrics& metrics) {
    // Parsing into a local is what leaves the current game untouched when the bytes are refused.
    GameDefinition parsed;
    if (!ParseDefinition(bytes, metrics, parsed)) {
        return false;
    }
    // The run-time part belongs to the previous definition's tables; it must not outlive them.
    DiscardRunTimePart();
    definition_ = std::move(parsed);
    hasDefinition_ = true;
    BuildEventIndex();
    pileLists_.assign(definition_.PileCount(), CardList{});
    topCards_.assign(definition_.PileCount(), kAny);
    return true;
}

// Groups the links by event, conditions in link order. Links index events_ directly, so each
// link.event must be below EventCount().
void SolitaireGame::BuildEventIndex() {
    events_.assign(definition_.EventCount(), EventIndex{});
    for (const ConditionLink& link : definition_.conditionLinks) {
        events_[link.event].conditions.push_back(link.condition);
    }
    for (const LimitLink& link : definition_.limitLinks) {
        EventIndex& event = events_[link.event];
        // The first limit link of an event wins; later ones are ignored.
        if (!event.hasLimit) {
            event.hasLimit = true;
            event.limitCounter = link.counter;
        }
    }
}

void SolitaireGame::SetTickSource(TickSource* ticks) {
    // The pointer is borrowed, so the source must outlive its use here.
    ticks_ = ticks;
}

void SolitaireGame::SetHistoryAppendedHook(std::function<void()> hook) {
    historyAppended_ = std::move(hook);
}

void SolitaireGame::DiscardRunTimePart() {
    hasRunTimePart_ = false;
    history_ = History();
    stepActions_.clear();
    // With the tables empty, Card() and Pile() answer every id with the zeroed state and TopCard()
    // answers kAny.
    cards_.clear();
    piles_.clear();
    permissions_.clear();
    counters_.clear();
}

const CardState& SolitaireGame::Card(std::uint16_t card) const {
    static const CardState kNone{};
    return card < cards_.size() ? cards_[card] : kNone;
}

const PileState& SolitaireGame::Pile(std::uint16_t pile) const {
    static const PileState kNone{};
    return pile < piles_.size() ? piles_[pile] : kNone;
}

std::uint16_t SolitaireGame::TopCard(std::uint16_t pile) const {
    if (pile >= piles_.size()) {
        return kAny;
    }
    // A pile of 5 has its top card at position 4; an empty pile gives -1, which no dealt position
    // matches.
    const std::int16_t top = static_cast<std::int16_t>(piles_[pile].count - 1);
    for (std::size_t id = 0; id < cards_.size(); ++id) {
        if (cards_[id].pile == pile && cards_[id].position == top) {
            return static_cast<std::uint16_t>(id);
        }
    }
    return kAny;
}

void SolitaireGame::AppendHistory(HistoryEntry entry, bool& stepStarted) {
    // The caller passes the same flag for a whole step, so three entries get stepStart 1, 0, 0.
    entry.stepStart = stepStarted ? 0 : 1;
    stepStarted = true;
    if (entry.stepStart == 1) {
        stepActions_.push_back(playing_);
        // The action is used up, so a later step that sets none is stored as {kAny, kAny}.
        playing_ = FoundMove{};
    }
    history_.Append(entry);
    if (historyAppended_) {
        historyAppended_();
    }
}

namespace {

CardEntry EntryOf(const CardState& state, const CardDef& def) {
    return state.faceUp != 0 ? CardEntry{def.suit, def.rank} : kFaceDownEntry;
}

}  // namespace

void SolitaireGame::PileList(std::uint16_t pile, CardList& out) const {
    if (pile >= piles_.size() || piles_[pile].count <= 0) {
        out.Reset(0);
        return;
    }
    const std::int32_t count = piles_[pile].count;
    out.Reset(static_cast<std::size_t>(count));
    for (std::size_t id = 0; id < cards_.size(); ++id) {
        const CardState& card = cards_[id];
        if (card.pile == pile && card.position >= 0 && card.position < count) {
            // Reverses the order: with count 3, position 2 goes to index 0 and position 0 to index
            // 2.
            out.Set(static_cast<std::size_t>(count - 1 - card.position),
                    EntryOf(card, definition_.cards[id]));
        }
    }
}

void SolitaireGame::RunList(std::uint16_t card, CardList& out) const {
    if (card >= cards_.size()) {
        out.Reset(0);
        return;
    }
    const std::uint16_t pile = cards_[card].pile;
    const std::int32_t count = Pile(pile).count;
    const std::int32_t from = cards_[card].position;
    if (from < 0 || from >= count) {
        out.Reset(0);
        return;
    }
    // With count 5 and from 2 the list has 3 entries: position 4 lands at index 0 and the card
    // itself at index 2.
    out.Reset(static_cast<std::size_t>(count - from));
    for (std::size_t id = 0; id < cards_.size(); ++id) {
        const CardState& state = cards_[id];
        if (state.pile == pile && state.position >= from && state.position < count) {
            out.Set(static_cast<std::size_t>(count - 1 - state.position),
                    EntryOf(state, definition_.cards[id]));
        }
    }
}

void SolitaireGame::RestList(std::uint16_t card, CardList& out) const {
    if (card >= cards_.size() || cards_[card].position <= 0) {
        out.Reset(0);
        return;
    }
    const std::uint16_t pile = cards_[card].pile;
    const std::int32_t below = cards_[card].position;
    out.Reset(static_cast<std::size_t>(below));
    for (std::size_t id = 0; id < cards_.size(); ++id) {
        const CardState& state = cards_[id];
        if (state.pile == pile && state.position >= 0 && state.position < below) {
            // For a card at position 3, position 2 lands at index 0 and the bottom card at index
            // 2.
            out.Set(static_cast<std::size_t>(below - 1 - state.position),
                    EntryOf(state, definition_.cards[id]));
        }
    }
}

bool SolitaireGame::EvaluateProgram(std::uint16_t program, const CardList& listA,
                                    const CardList* listB) const {
    // An unknown program number counts as a rule that does not hold.
    if (program >= definition_.programs.size()) {
        return false;
    }
    return RuleMachine::Evaluate(listA, listB, definition_.programs[program]);
}

}  // namespace engine
