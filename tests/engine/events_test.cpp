/*
 * Checks how events are conditioned, fired, recorded and undone, on a sandbox of ten cards and
 * five piles. Tests add events to the tables, link them to changes, conditions and counters by
 * index, load the tables, and then place cards with Arrange or deal a new game. Taps, drops and
 * the automatic scan report their changes in a vector, which is compared with pile states and
 * history entries. The first entry of a step has stepStart 1 and its followers 0, so one undo
 * takes back a whole chain.
 */
#include <gtest/gtest.h>

#include "game_fixtures.h"

namespace engine {
namespace {

using testing::Arrange;
using testing::Assemble;
using testing::PileCards;
using Cards = std::vector<std::uint16_t>;

// Programs of the event tests: 0 yes, 1 no, 2 list A is empty, 3 list B is empty.
soldbasm::SoldbImage EventTables() {
    // The sandbox supplies programs 0 to 2, so the one appended here becomes program 3. A result
    // of 0 means yes, which is why PUSH 0 holds and PUSH 1 fails.
    soldbasm::SoldbImage tables = testing::SandboxTables(10, 5);
    tables.programs.push_back(Assemble("OTHER FIRST SECOND ADD"));
    return tables;
}

// Adds an event of the given kind with its changes; returns its id.
std::uint16_t AddEvent(soldbasm::SoldbImage& tables, std::uint8_t kind,
                       const std::vector<ChangeRecord>& changes) {
    const auto event = static_cast<std::uint16_t>(tables.events.size());
    tables.events.push_back({kind});
    for (const ChangeRecord& change : changes) {
        // The link is written before the change is appended, because the current list size is the
        // index the change will get. All events share the one list: after an event with two
        // changes, the next event's first change has index 2.
        tables.eventChangeLinks.push_back(
            {event, static_cast<std::uint16_t>(tables.changes.size())});
        tables.changes.push_back(change);
    }
    return event;
}

void AddCondition(soldbasm::SoldbImage& tables, std::uint16_t event, Condition condition) {
    tables.conditionLinks.push_back({event, static_cast<std::uint16_t>(tables.conditions.size())});
    tables.conditions.push_back(condition);
}

// Moves the top card of one pile onto the top of another. Two in a row swap the pair: from {5, 6}
// onto {4} they give {4, 6, 5}.
ChangeRecord MoveTop(std::uint16_t from, std::uint16_t to) {
    return {.kind = kChangeMoveCards,
            .rangeMode = 1,
            .pile = from,
            .rangeCount = 1,
            .targetPile = to,
            .insertMode = 1};
}

// For most properties value is the new setting. kPileReverse turns the pile's cards over each time
// it is applied, even with value 0.
ChangeRecord SetPile(std::uint16_t pile, std::uint8_t property, std::uint16_t value) {
    return {.kind = kChangePileProperty, .pile = pile, .property = property, .value = value};
}

std::vector<HistoryEntry> EntriesOf(const SolitaireGame& game) {
    return {game.GameHistory().Entries().begin(), game.GameHistory().Entries().end()};
}

// Each case gets its own event, and all of them must exist before the single Load. A condition
// names a program, its first pile and a second pile, with kAny for no second pile.
TEST(Events, ConditionsReadPilesAndTheirEnabledFlags) {
    soldbasm::SoldbImage tables = EventTables();
    // Program 0 would answer yes for pile 1, so the false expected in the second case can only
    // come from this flag.
    tables.piles[1].conditionsEnabled = 0;
    struct Case {
        const char* name;
        std::vector<Condition> conditions;
        bool holds;
    } cases[] = {
        {"no conditions", {}, true},
        {"disabled first pile fails without its program", {{0, 1, kAny}}, false},
        {"a pile the definition lacks reads as empty", {{2, 7, kAny}}, true},
        {"a pile the definition lacks is enabled", {{0, 40, kAny}}, true},
        {"a non-empty pile", {{2, 0, kAny}}, false},
        {"an absent second list reads as empty", {{3, 0, kAny}}, true},
        {"a second pile with cards", {{3, 0, 2}}, false},
        {"a missing second pile", {{3, 0, 9}}, true},
        {"every condition must hold", {{0, 0, kAny}, {1, 0, kAny}}, false},
    };
    std::vector<std::uint16_t> ids;
    for (const Case& c : cases) {
        const std::uint16_t event = AddEvent(tables, kEventOnDemand, {});
        for (const Condition& condition : c.conditions) {
            AddCondition(tables, event, condition);
        }
        ids.push_back(event);
    }
    SolitaireGame game;
    testing::Load(game, tables);
    Arrange(game, {{0, 1, 2}, {}, {3, 4}, {5, 6, 7, 8, 9}});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(game.CheckConditions(ids[i]), cases[i].holds) << cases[i].name;
    }
    EXPECT_FALSE(game.CheckConditions(0));  // event 0 of the sandbox never holds
}

// Adds events 1 to 4 after the sandbox's event 0: the deal, the follow-up of the spent counter,
// the tap without effect and the tap on the empty pile. Their changes take indices 0 to 3 in the
// same order, and the expected history entries refer to those indices, so the order of the
// AddEvent calls matters.
class TapEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        tables_ = EventTables();
        // Tapping pile 0 deals its top card to pile 1, limited to one use; when the counter runs
        // out, event 2 closes pile 3 to drops.
        tables_.counters = {{1, 2}, {5, 0}};
        const std::uint16_t deal = AddEvent(tables_, kEventOnDemand, {MoveTop(0, 1)});
        const std::uint16_t exhausted =
            AddEvent(tables_, kEventOnDemand, {SetPile(3, kPileDropProgram, 1)});
        // Tapping pile 2 changes nothing (it is active already) but uses counter 1.
        const std::uint16_t idle = AddEvent(tables_, kEventOnDemand, {SetPile(2, kPileActive, 1)});
        // Tapping the empty pile 4 flips pile 3's conditions off.
        const std::uint16_t empty =
            AddEvent(tables_, kEventOnDemand, {SetPile(3, kPileConditionsEnabled, 0)});
        // The first counter names event 2 as a literal, written before any id was handed out. An
        // event inserted ahead of this one would break that link.
        ASSERT_EQ(exhausted, 2);
        tables_.limitLinks = {{deal, 0}, {idle, 1}};
        tables_.piles[0].tapEvent = deal;
        tables_.piles[2].tapEvent = idle;
        tables_.piles[4].emptyTapEvent = empty;
        testing::Load(game_, tables_);
        Arrange(game_, {{0, 1, 2}, {3}, {4, 5}, {6, 7, 8, 9}});
    }

    soldbasm::SoldbImage tables_;
    SolitaireGame game_;
    std::vector<ChangeRecord> changes_;
};

// The use takes counter 0 from 1 to 0, change 0 moves card 2 onto pile 1, and the spent counter
// then runs event 2, which applies change 1. The history keeps that order, and one UndoStep
// reverts all three entries, the counter included.
TEST_F(TapEvents, ALimitUseFiresTheChangesThenTheExhaustedEvent) {
    EXPECT_TRUE(game_.CanTap(0));
    ASSERT_TRUE(game_.RunTapEvent(0, changes_));
    EXPECT_EQ(game_.LastStepAction(), (FoundMove{0, kAny})) << "the tap began the step";
    EXPECT_EQ(PileCards(game_, 1), (Cards{3, 2}));
    EXPECT_EQ(game_.Pile(3).dropProgram, 1);
    EXPECT_EQ(game_.Counters()[0].remaining, 0);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(changes_[0].kind, kChangeMoveCards);
    EXPECT_EQ(changes_[0].value, 1);  // the number of cards moved
    // A pile change is reported just as the tables define it, whereas the move before it has its
    // value filled in.
    EXPECT_EQ(changes_[1], tables_.changes[1]);
    EXPECT_EQ(EntriesOf(game_), (std::vector<HistoryEntry>{
                                    {.type = kHistoryLimitUse, .stepStart = 1, .a = 0},
                                    {.type = kHistoryEventChange, .stepStart = 0, .a = 0, .b = 1},
                                    {.type = kHistoryEventChange, .stepStart = 0, .a = 1, .b = 0},
                                }));

    // The counter is spent: the tap neither fires nor is offered.
    changes_.clear();
    EXPECT_FALSE(game_.CanTap(0));
    EXPECT_FALSE(game_.RunTapEvent(0, changes_));
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(game_.GameHistory().Count(), 3u);
    FoundMove move;
    std::uint32_t counter = 0;
    EXPECT_TRUE(game_.FindTap(0, counter, move));
    EXPECT_EQ(move, (FoundMove{2, kAny}));  // pile 2's tap is still open

    ASSERT_TRUE(game_.UndoStep());
    EXPECT_EQ(PileCards(game_, 0), (Cards{0, 1, 2}));
    EXPECT_EQ(game_.Pile(3).dropProgram, 0);
    EXPECT_EQ(game_.Counters()[0].remaining, 1);
    EXPECT_TRUE(game_.GameHistory().Empty());
}

// A false result means that no pile or card changed, not that nothing happened: the counter still
// goes from 5 to 4 and a step is recorded.
TEST_F(TapEvents, ChangesThatAlterNothingRecordOnlyTheLimitUse) {
    EXPECT_FALSE(game_.RunTapEvent(2, changes_));
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(EntriesOf(game_),
              (std::vector<HistoryEntry>{{.type = kHistoryLimitUse, .stepStart = 1, .a = 1}}));
    EXPECT_EQ(game_.Counters()[1].remaining, 4);
}

TEST_F(TapEvents, TapsNeedAMovableTopCardAnActivePileAndAMarkWhenEmpty) {
    EXPECT_TRUE(game_.CanTap(4));  // empty: its empty tap event
    EXPECT_TRUE(game_.RunTapEvent(4, changes_));
    EXPECT_EQ(game_.Pile(3).conditionsEnabled, 0);

    // Makes card 2, the top of pile 0, immovable. Counter 0 still has its one use, so the two
    // refusals that follow come from the card.
    ChangeRecord freeze{.kind = kChangeCardProperty,
                        .rangeMode = 1,
                        .pile = 0,
                        .rangeCount = 1,
                        .property = kCardMovable,
                        .value = 0};
    ASSERT_TRUE(game_.ApplyChange(freeze, nullptr));
    EXPECT_FALSE(game_.CanTap(0));
    EXPECT_FALSE(game_.RunTapEvent(0, changes_));

    tables_.piles[4].markKind = kMarkNone;
    tables_.piles[2].active = 0;
    testing::Load(game_, tables_);
    Arrange(game_, {{0, 1, 2}, {3}, {4, 5}, {6, 7, 8, 9}});
    EXPECT_FALSE(game_.CanTap(4));                 // an empty pile without a mark offers no tap...
    EXPECT_TRUE(game_.RunTapEvent(4, changes_));   // ...but a tap on it still fires
    EXPECT_TRUE(game_.CanTap(2));                  // offered although inactive...
    // With pile 2 inactive, event 3 would make a real change by setting it active, so false here
    // does show that the event stayed idle.
    EXPECT_FALSE(game_.RunTapEvent(2, changes_));  // ...an inactive pile does not fire
    EXPECT_FALSE(game_.RunTapEvent(5, changes_));
    EXPECT_FALSE(game_.CanTap(5));
}

// Entry 0 is the player's move and starts the step; entry 1 is the event's change and is undone
// with it. The changes vector holds only the event's change, since the move itself is not reported
// there.
TEST(Events, AfterDropEventsFireWithinTheMove) {
    soldbasm::SoldbImage tables = EventTables();
    const std::uint16_t event = AddEvent(tables, kEventOnDemand, {SetPile(2, kPileActive, 0)});
    tables.piles[1].afterDropEvent = event;
    SolitaireGame game;
    testing::Load(game, tables);
    Arrange(game, {{0, 1}, {2}, {3}, {4, 5, 6, 7, 8, 9}});
    std::vector<ChangeRecord> changes;
    ASSERT_TRUE(game.TryMove(1, 1, changes));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(game.Pile(2).active, 0);
    const auto entries = EntriesOf(game);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].stepStart, 1);
    EXPECT_EQ(entries[1], (HistoryEntry{.type = kHistoryEventChange, .a = 0, .b = 0}));
    // A drop on another pile does not fire it.
    game.UndoStep();
    changes.clear();
    ASSERT_TRUE(game.TryMove(1, 3, changes));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(game.Pile(2).active, 1);
}

// Event 3 empties pile 3 by moving card 6 and then card 5, which makes the condition of event 4
// true by the time its turn comes. The win then keeps event 5 from running.
TEST(Events, TheAutomaticScanRunsInIdOrderAndStopsAtTheWin) {
    soldbasm::SoldbImage tables = EventTables();
    AddEvent(tables, kEventOnDemand, {SetPile(0, kPileActive, 0)});
    // This fires inside Arrange, which starts a new game while pile 4 is still empty. Another run
    // during the scan would show as {9, 8, 7}.
    AddEvent(tables, kEventAtStart, {SetPile(4, kPileReverse, 0)});
    AddEvent(tables, kEventAutomatic, {MoveTop(3, 2), MoveTop(3, 2)});
    const std::uint16_t win = AddEvent(tables, kEventAutomatic, {{.kind = kChangeWin}});
    AddEvent(tables, kEventAutomatic, {SetPile(4, kPileActive, 0)});
    AddCondition(tables, win, {2, 3, kAny});  // once pile 3 is empty
    SolitaireGame game;
    testing::Load(game, tables);
    Arrange(game, {{0, 1, 2}, {3}, {4}, {5, 6}, {7, 8, 9}});
    std::vector<ChangeRecord> changes;
    ASSERT_TRUE(game.TryMove(2, 1, changes));
    EXPECT_TRUE(game.RunAutomaticEvents(changes));
    EXPECT_TRUE(game.IsWon());
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].kind, kChangeMoveCards);
    EXPECT_EQ(changes[1].kind, kChangeMoveCards);
    EXPECT_EQ(changes[2].kind, kChangeWin);
    EXPECT_EQ(PileCards(game, 2), (Cards{4, 6, 5}));
    EXPECT_EQ(game.Pile(0).active, 1);  // on-demand and at-start events are not scanned
    EXPECT_EQ(PileCards(game, 4), (Cards{7, 8, 9}));
    EXPECT_EQ(game.Pile(4).active, 1);  // after the win nothing more fires
    EXPECT_EQ(testing::InvariantBreak(game), "");
    for (const HistoryEntry& entry : EntriesOf(game)) {
        EXPECT_EQ(entry.stepStart, entry.type == kHistoryPlayerMove ? 1 : 0);
    }
    // The scan's changes are undone with the move that set them off (the win stays).
    ASSERT_TRUE(game.UndoStep());
    EXPECT_TRUE(game.GameHistory().Empty());
    EXPECT_EQ(PileCards(game, 3), (Cards{5, 6}));
    EXPECT_TRUE(game.IsWon());
}

// Every reversal counts as a change, so the event never settles and only the pass limit ends the
// scan, with one reported change and one history entry per pass. An odd limit would leave pile 0
// as {2, 1, 0}.
TEST(Events, ARepeatingEventStopsAfterAThousandPasses) {
    soldbasm::SoldbImage tables = EventTables();
    AddEvent(tables, kEventAutomaticRepeating, {SetPile(0, kPileReverse, 0)});
    SolitaireGame game;
    testing::Load(game, tables);
    Arrange(game, {{0, 1, 2}, {3, 4, 5, 6, 7, 8, 9}});
    std::vector<ChangeRecord> changes;
    EXPECT_TRUE(game.RunAutomaticEvents(changes));
    EXPECT_EQ(changes.size(), static_cast<std::size_t>(SolitaireGame::kMaxAutomaticPasses));
    EXPECT_EQ(game.GameHistory().Count(), 1000u);
    EXPECT_EQ(PileCards(game, 0), (Cards{0, 1, 2}));  // reversed an even number of times
}

// NewGame deals and then fires the start event itself, so no Arrange is needed. The event spends
// the counter's single use, yet the history stays empty and leaves the player nothing to undo.
TEST(Events, StartEventsFireOnceAfterTheDealWithoutRecording) {
    soldbasm::SoldbImage tables = EventTables();
    tables.counters = {{1, 0}};
    const std::uint16_t start = AddEvent(tables, kEventAtStart, {SetPile(4, kPileActive, 0)});
    tables.limitLinks = {{start, 0}};
    SolitaireGame game;
    testing::Load(game, tables);
    game.NewGame(12);
    EXPECT_EQ(game.Pile(4).active, 0);
    EXPECT_EQ(game.Counters()[0].remaining, 0);
    EXPECT_TRUE(game.GameHistory().Empty());
    std::vector<ChangeRecord> changes;
    EXPECT_FALSE(game.RunAutomaticEvents(changes));  // not an automatic event
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace engine
