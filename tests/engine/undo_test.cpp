/*
 * Checks that undo takes the game back to its earlier state, step by step. The tests load small
 * hand-made tables, often with an on-demand event tied to tapping pile 0, take a snapshot, let a
 * tap or a move change the game, and compare after UndoStep. A step is one player action together
 * with the automatic changes that follow it, so one call may take back several history entries.
 * The snapshot is the saved record where the bytes must match, and otherwise just the answers or
 * fields that matter.
 */
#include <gtest/gtest.h>

#include "game_fixtures.h"

namespace engine {
namespace {

using testing::Arrange;

struct UndoCase {
    const char* name;
    ChangeRecord change;
};

// Builds a move from pile 0 to pile 1; the cases vary only which cards are taken and where they
// are inserted.
ChangeRecord Move(std::uint8_t rangeMode, std::int16_t start, std::uint16_t count,
                  std::uint8_t insertMode, std::int16_t argument) {
    return {.kind = kChangeMoveCards,
            .rangeMode = rangeMode,
            .pile = 0,
            .rangeStart = start,
            .rangeCount = count,
            .targetPile = 1,
            .insertMode = insertMode,
            .insertArgument = argument};
}

ChangeRecord Pile(std::uint8_t property, std::uint16_t value) {
    return {.kind = kChangePileProperty, .pile = 0, .property = property, .value = value};
}

// Each case has to alter the position arranged in the test, six cards on pile 0 and two on pile 1,
// because the test also fails when the record stays the same. The case short of cards asks for
// nine of the six.
const UndoCase kCases[] = {
    {"move, range mode 0", Move(0, 1, 1, 1, 0)},
    {"move, range mode 1", Move(1, 1, 2, 1, 0)},
    {"move, range mode 1 short of cards", Move(1, 0, 9, 1, 0)},
    {"move, range mode 2 into the middle", Move(2, 1, 2, 2, 1)},
    {"move, insert mode 1 below the top", Move(1, 0, 2, 1, 1)},
    {"active off", Pile(kPileActive, 0)},
    {"conditions off", Pile(kPileConditionsEnabled, 0)},
    {"reverse", Pile(kPileReverse, 0)},
    {"drop program", Pile(kPileDropProgram, 2)},
    {"pick-up program", Pile(kPilePickUpProgram, 1)},
    {"mark", Pile(kPileMark, 12)},
    {"shuffle", Pile(kPileShuffle, 0)},
    {"face down over a range",
     {.kind = kChangeCardProperty,
      .rangeMode = 2,
      .pile = 0,
      .rangeStart = 1,
      .rangeCount = 3,
      .property = kCardFaceUp,
      .value = 0}},
    {"counter reset", {.kind = kChangeResetCounter, .pile = 0}},
};

// Every kind of event change is taken back exactly, down to the record's bytes.
TEST(Undo, RevertsEveryKindOfEventChange) {
    for (const UndoCase& c : kCases) {
        soldbasm::SoldbImage tables = testing::SandboxTables(10, 5);
        tables.counters = {{3, 0}};
        // The tables refer to each other by index. The link {1, 0} and tapEvent = 1 both mean the
        // event pushed here, so the number 1 depends on how many events SandboxTables already
        // holds.
        tables.events.push_back({kEventOnDemand});
        tables.changes = {c.change};
        tables.eventChangeLinks = {{1, 0}};
        tables.limitLinks = {{1, 0}};
        tables.piles[0].tapEvent = 1;
        SolitaireGame game;
        testing::Load(game, tables);
        Arrange(game, {{0, 1, 2, 3, 4, 5}, {6, 7}, {8, 9}});
        // Taken after Arrange, since that is the position undo has to return to.
        const auto before = game.SavedRecord(0);
        std::vector<ChangeRecord> changes;
        // Seeding for each case makes any order drawn from std::rand repeat from run to run. A
        // shuffle that happened to leave the cards as they were would fail the check that the
        // record changed.
        std::srand(5);
        ASSERT_TRUE(game.RunTapEvent(0, changes)) << c.name;
        // Run before the undo, so that whatever the automatic events add must be taken back by the
        // same single step.
        game.RunAutomaticEvents(changes);
        // Without this, a change that did nothing would pass the undo check unnoticed.
        ASSERT_NE(game.SavedRecord(0), before) << c.name;
        EXPECT_TRUE(game.UndoStep()) << c.name;
        EXPECT_EQ(game.SavedRecord(0), before) << c.name;
        EXPECT_EQ(testing::InvariantBreak(game), "") << c.name;
    }
}

// Compares what the permissions allow instead of the record's bytes, so the stored list may look
// different after the undo as long as it gives the same answers.
TEST(Undo, PermissionChangesComeBackAsTheSameRules) {
    const ChangeRecord changes[] = {
        {.kind = kChangeRemovePermission, .pile = 2, .targetPile = 4},
        {.kind = kChangeRemovePermission, .pile = kAny, .targetPile = 1},
        {.kind = kChangeAddPermission, .pile = 3, .targetPile = 1},
    };
    for (const ChangeRecord& change : changes) {
        soldbasm::SoldbImage tables = testing::SandboxTables(10, 5);
        // Starts with permissions from pile 0 only. If 3 to 1 were allowed from the start, adding
        // it would change no answer and the check after the event would fail.
        if (change.kind == kChangeAddPermission) {
            tables.initialPermissions = {{0, kAny}};
        }
        tables.events.push_back({kEventOnDemand});
        tables.changes = {change};
        tables.eventChangeLinks = {{1, 0}};
        tables.piles[0].tapEvent = 1;
        SolitaireGame game;
        testing::Load(game, tables);
        game.NewGame(3);
        // Lists the answers for all 25 pairs of piles, source first: 3 to 1 is entry 3 x 5 + 1 =
        // 16. A pile paired with itself counts as allowed without asking the game, so those five
        // entries never differ.
        const auto allowed = [&game] {
            std::vector<bool> out;
            for (std::uint16_t s = 0; s < 5; ++s) {
                for (std::uint16_t d = 0; d < 5; ++d) {
                    out.push_back(s == d || game.PermissionAllows(s, d));
                }
            }
            return out;
        };
        const auto before = allowed();
        std::vector<ChangeRecord> fired;
        ASSERT_TRUE(game.RunTapEvent(0, fired));
        ASSERT_NE(allowed(), before);
        ASSERT_TRUE(game.UndoStep());
        EXPECT_EQ(allowed(), before);
    }
}

TEST(Undo, APlayerMoveTakesItsFlipsBackWithIt) {
    SolitaireGame game;
    testing::Load(game, testing::SandboxTables(10, 5));
    EXPECT_FALSE(game.UndoStep());  // nothing dealt yet
    game.NewGame(8);
    EXPECT_FALSE(game.UndoStep());  // nothing played yet
    Arrange(game, {{0, 1, 2}, {3, 4}, {}, {5, 6, 7, 8, 9}});
    const auto before = game.SavedRecord(0);
    std::vector<ChangeRecord> changes;
    ASSERT_TRUE(game.TryMove(2, 1, changes));
    game.RunAutomaticEvents(changes);
    ASSERT_TRUE(game.TryMove(0, 2, changes));
    game.RunAutomaticEvents(changes);
    // Four entries but only two steps: the first undo takes back three entries, the second move's
    // undo having taken one.
    EXPECT_EQ(game.GameHistory().Count(), 4u);  // move, flips 4 and 1; move with no flip
    ASSERT_TRUE(game.UndoStep());
    ASSERT_TRUE(game.UndoStep());
    EXPECT_EQ(game.SavedRecord(0), before);
    // Nothing is left to undo, so Arrange itself put no step in the history.
    EXPECT_FALSE(game.UndoStep());
}

// The action is the source card and destination pile given to TryMove. With no step to name,
// LastStepAction returns an empty FoundMove.
TEST(Undo, EachStepNamesThePlayerActionThatBeganIt) {
    SolitaireGame game;
    testing::Load(game, testing::SandboxTables(10, 5));
    game.NewGame(8);
    EXPECT_EQ(game.LastStepAction(), FoundMove{});
    Arrange(game, {{0, 1, 2}, {3, 4}, {}, {5, 6, 7, 8, 9}});
    std::vector<ChangeRecord> changes;
    ASSERT_TRUE(game.TryMove(2, 1, changes));
    game.RunAutomaticEvents(changes);  // its flips belong to the same step
    ASSERT_TRUE(game.TryMove(0, 2, changes));
    EXPECT_EQ(game.LastStepAction(), (FoundMove{0, 2}));
    ASSERT_TRUE(game.UndoStep());
    EXPECT_EQ(game.LastStepAction(), (FoundMove{2, 1}));
    // A restored history does not say what its steps were.
    std::uint32_t seconds = 0;
    // The game restores its own record. The step survives and can still be undone, but the record
    // does not carry the action that began it.
    ASSERT_TRUE(game.RestoreRecord(game.SavedRecord(0), seconds));
    EXPECT_EQ(game.LastStepAction(), FoundMove{});
    ASSERT_TRUE(game.UndoStep());
    EXPECT_EQ(game.LastStepAction(), FoundMove{});
}

// Tapping pile 0 clears the mark of pile 3. Suit 3 does not return with the undo, so this test
// checks the fields and does not compare whole records.
TEST(Undo, ARemovedCardMarkReturnsWithItsRankOnly) {
    soldbasm::SoldbImage tables = testing::SandboxTables(10, 5);
    tables.piles[3].markKind = kMarkCard;
    tables.piles[3].mark = 0x0301;  // rank 1 of suit 3
    tables.events.push_back({kEventOnDemand});
    tables.changes = {{.kind = kChangePileProperty, .pile = 3, .property = kPileMark, .value = 0}};
    tables.eventChangeLinks = {{1, 0}};
    tables.piles[0].tapEvent = 1;
    SolitaireGame game;
    testing::Load(game, tables);
    game.NewGame(1);
    std::vector<ChangeRecord> changes;
    ASSERT_TRUE(game.RunTapEvent(0, changes));
    EXPECT_EQ(game.Pile(3).markRank, 0u);
    ASSERT_TRUE(game.UndoStep());
    EXPECT_EQ(game.Pile(3).markRank, 1u);
    EXPECT_EQ(game.Pile(3).markSuit, 0u);  // the recorded value holds only the rank
}

}  // namespace
}  // namespace engine
