// The one game object: a loaded definition and the run-time part of the game in play (card and
// pile states, move permissions, limit counters, won flag, history), with every operation the
// field and the main window play through.
//
// Card and pile numbers handed in from outside are checked: a number not below the definition's
// counts, or any call while there is no run-time part (before the first Deal, after
// LoadDefinition, after a refused RestoreState), answers false and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/card_metrics.h"
#include "engine/game_definition.h"
#include "engine/history.h"
#include "engine/key_value_store.h"
#include "engine/records.h"
#include "engine/rule_machine.h"
#include "engine/tick_source.h"

namespace engine {

// A possible move: a card (source) onto a pile (destination), or a tap on a pile (source) with
// destination kAny.
struct FoundMove {
    std::uint16_t source = kAny;
    std::uint16_t destination = kAny;

    bool operator==(const FoundMove&) const = default;
};

class SolitaireGame {
  public:
    // The automatic scan stops after this many passes even if a repeating event still fires.
    static constexpr int kMaxAutomaticPasses = 1000;
    // A saved record larger than this is refused before anything is allocated for it.
    static constexpr std::uint32_t kMaxRecordSize = 16u << 20;

    SolitaireGame();
    ~SolitaireGame();
    SolitaireGame(const SolitaireGame&) = delete;
    SolitaireGame& operator=(const SolitaireGame&) = delete;

    // --- Definition ---------------------------------------------------------------------------
    // Parses, checks and takes the definition, scaling pile positions with the metrics, and
    // drops the run-time part (a Deal or RestoreState must follow). A refused definition changes
    // nothing at all.
    bool LoadDefinition(std::span<const std::uint8_t> bytes, const CardMetrics& metrics);
    bool HasDefinition() const { return hasDefinition_; }
    const GameDefinition& Definition() const { return definition_; }

    // --- The outside world --------------------------------------------------------------------
    // Seed source for drawing a game number; null restores the host's steady clock.
    void SetTickSource(TickSource* ticks);
    // Called for every history entry appended (the main window resets its hint cursor).
    void SetHistoryAppendedHook(std::function<void()> hook);

    // --- State --------------------------------------------------------------------------------
    bool HasRunTimePart() const { return hasRunTimePart_; }
    void DiscardRunTimePart();

    std::size_t CardCount() const { return cards_.size(); }
    std::size_t PileCount() const { return piles_.size(); }
    // Out-of-range ids read as a zeroed state.
    const CardState& Card(std::uint16_t card) const;
    const PileState& Pile(std::uint16_t pile) const;
    std::span<const CardState> Cards() const { return cards_; }
    std::span<const PileState> Piles() const { return piles_; }
    std::span<const MovePermission> Permissions() const { return permissions_; }
    std::span<const RuleCounter> Counters() const { return counters_; }
    const History& GameHistory() const { return history_; }
    // The card at the top of the pile, kAny for an empty pile or an unknown pile.
    std::uint16_t TopCard(std::uint16_t pile) const;
    bool IsWon() const { return won_ != 0; }

    // The rule machine's input lists, filled into out (its storage is reused).
    // All cards of the pile, top card first. An unknown pile gives an empty list.
    void PileList(std::uint16_t pile, CardList& out) const;
    // The card and every card above it, the pile's top card first.
    void RunList(std::uint16_t card, CardList& out) const;
    // The cards below the card, the one directly below first.
    void RestList(std::uint16_t card, CardList& out) const;

    // --- Deal ---------------------------------------------------------------------------------
    // Replaces the run-time part with the deal of gameNumber; 0 draws a number from the tick
    // source. Returns the number used. Without a definition nothing happens and 0 is returned.
    std::uint32_t Deal(std::uint32_t gameNumber);
    // The main window's new game: Deal, RunStartEvents, UpdateAcceptsCards without recording.
    std::uint32_t NewGame(std::uint32_t gameNumber);
    // Deals the current game number again from the beginning, with an empty history.
    void Restart(std::uint32_t currentGameNumber) { NewGame(currentGameNumber); }

    // --- Moves --------------------------------------------------------------------------------
    bool CanPickUp(std::uint16_t card) const;
    bool CanDrop(std::uint16_t card, std::uint16_t pile) const;
    // The player's move of the card and everything above it onto the pile. On success appends
    // to changes a copy of every change the destination's after-drop event carried out.
    bool TryMove(std::uint16_t card, std::uint16_t pile, std::vector<ChangeRecord>& changes);
    // Carries out one change; true when it altered something. report null means the change is
    // being reverted (a shuffle then takes its seed from the change's value). The change's value
    // field may be written (cards moved, shuffle seed).
    bool ApplyChange(ChangeRecord& change, std::uint16_t* report);
    // Makes every accepts-cards flag of piles without free access agree with "is the top card";
    // with record, every flip is recorded.
    void UpdateAcceptsCards(bool record);
    bool PermissionAllows(std::uint16_t fromPile, std::uint16_t toPile) const;

    // --- Events -------------------------------------------------------------------------------
    bool CheckConditions(std::uint16_t event) const;
    bool CanTap(std::uint16_t pile) const;
    bool RunTapEvent(std::uint16_t pile, std::vector<ChangeRecord>& changes);
    // After every successful TryMove or RunTapEvent; ends with UpdateAcceptsCards(record).
    bool RunAutomaticEvents(std::vector<ChangeRecord>& changes);
    // Once after every Deal: the at-start events, recording nothing.
    void RunStartEvents();

    // --- Undo ---------------------------------------------------------------------------------
    // Takes back one player action; false when the history is empty.
    bool UndoStep();
    // The player action that began the last step of the history (a move: card onto pile; a tap:
    // pile and kAny); {kAny, kAny} when the history is empty or the step came from a saved game.
    FoundMove LastStepAction() const;

    // --- Move search --------------------------------------------------------------------------
    // The n-th possible move (hints with tapsFirst false; the no-more-moves test is
    // FindMove(0, true)). Changes nothing.
    bool FindMove(std::uint32_t n, bool tapsFirst, FoundMove& move) const;
    bool FindTap(std::uint32_t n, std::uint32_t& counter, FoundMove& move) const;

    // --- Saved game ---------------------------------------------------------------------------
    // The saved-game record of the run-time part; empty when there is none.
    std::vector<std::uint8_t> SavedRecord(std::uint32_t elapsedSeconds) const;
    // Rebuilds the run-time part from a record, or refuses it (wrong length, other game, broken
    // card invariants, history naming an unknown index) leaving no run-time part.
    bool RestoreRecord(std::span<const std::uint8_t> record, std::uint32_t& elapsedSeconds);
    // The key of this game's saved state: basePath + "\gameState\" + the definition's name.
    std::u16string SavedGameKey(std::u16string_view basePath) const;
    // Writes "size", "data" and "failed" (0). False when there is nothing to save or the store
    // refused a write.
    bool SaveState(KeyValueStore& store, std::u16string_view basePath,
                   std::uint32_t elapsedSeconds) const;
    // Reads the saved state back, guarding with "failed" against a state that made the program
    // fail. On false there is no run-time part and the caller deals.
    bool RestoreState(KeyValueStore& store, std::u16string_view basePath,
                      std::uint32_t& elapsedSeconds);

  private:
    struct EventIndex;

    // The limit test of an event. With use, counter is set to the counter taken (the counter
    // count when the event has none) and one use is taken (and recorded with record).
    bool TakeLimit(std::uint16_t event, bool use, bool record, bool& stepStarted,
                   std::uint16_t& counter);
    // Carries out the next change of the event from cursor (an index into the event change
    // links) that alters something; false at the end of the links.
    bool NextChange(std::uint16_t event, std::size_t& cursor, bool& stepStarted, bool record,
                    ChangeRecord& change);
    // The next change of the counter's exhausted event, once the counter has run out.
    bool FireExhaustedEvent(std::uint16_t counter, std::size_t& cursor, bool& stepStarted,
                            bool record, ChangeRecord& change);
    // Reverts and removes the last history entry; returns its step start (0 on an empty history).
    std::uint8_t UndoEntry();

    void AppendHistory(HistoryEntry entry, bool& stepStarted);
    bool EvaluateProgram(std::uint16_t program, const CardList& listA, const CardList* listB) const;
    bool DropAllowed(std::uint16_t source, std::uint16_t pile, const CardList& run) const;
    // Conditions, limit use, changes, exhausted event. passed tells whether the tests held.
    bool FireEvent(std::uint16_t event, bool& stepStarted, bool record,
                   std::vector<ChangeRecord>* changes, bool* passed = nullptr);
    bool LimitOpen(std::uint16_t event) const;
    bool TapEvent(std::uint16_t pile, std::uint16_t& event) const;
    void RevertEventChange(const ChangeRecord& change, std::uint16_t recorded);
    bool MoveCards(ChangeRecord& change, std::uint16_t* report);
    bool SetPileProperty(ChangeRecord& change, std::uint16_t* report);
    bool SetCardProperty(const ChangeRecord& change);
    bool RemovePermission(std::uint16_t from, std::uint16_t to);
    bool AddPermission(std::uint16_t from, std::uint16_t to);
    void Shuffle(std::uint16_t pile, std::uint16_t seed, bool forward);
    void BuildEventIndex();

    GameDefinition definition_;
    bool hasDefinition_ = false;
    std::vector<EventIndex> events_;

    bool hasRunTimePart_ = false;
    History history_;
    std::vector<CardState> cards_;
    std::vector<PileState> piles_;
    std::vector<MovePermission> permissions_;
    std::vector<RuleCounter> counters_;
    std::uint8_t won_ = 0;
    // One per step start in the history; playing_ is the action whose step is being recorded.
    std::vector<FoundMove> stepActions_;
    FoundMove playing_;

    TickSource* ticks_ = nullptr;
    SteadyClockTickSource steadyTicks_;
    std::function<void()> historyAppended_;

    // Scratch storage of the list builders and the shuffle, kept to avoid allocating per use.
    mutable CardList scratchA_;
    mutable CardList scratchB_;
    mutable std::vector<CardList> pileLists_;
    mutable std::vector<std::uint16_t> topCards_;
    std::vector<std::uint16_t> order_;
};

}  // namespace engine
