/*
 * Checks what the loader keeps, scales and refuses. The tests start from the tables of a valid
 * game, change a few values, turn them into bytes and load those into a game object. The refusal
 * tests rely on a failed load leaving the earlier definition and the game in play as they were.
 * Positions are tested twice, directly on single piles and through a full load. The last test
 * shows that a successful load replaces the definition and ends the current game.
 */
#include "engine/game_definition.h"

#include <gtest/gtest.h>

#include <functional>

#include "game_fixtures.h"

namespace engine {
namespace {

using soldbasm::SoldbImage;
using testing::FortalisTables;

TEST(LoadDefinition, KeepsEveryTableAndTheTexts) {
    SoldbImage tables = FortalisTables();
    // Extra values are a byte each in the tables and come back as 32-bit integers; 200 shows that
    // they are read as unsigned.
    tables.extraValues = {5, 200};
    tables.rulesText = "<b>Object</b>\nAll cards home.";
    SolitaireGame game;
    testing::Load(game, tables);
    const GameDefinition& def = game.Definition();
    EXPECT_EQ(def.Name(), "Fortalis");
    EXPECT_EQ(def.rulesText, "<b>Object</b>\nAll cards home.");
    EXPECT_EQ(def.gameId, 39);
    EXPECT_EQ(def.word1, 3u);
    EXPECT_EQ(def.cardSize, 1);
    EXPECT_EQ(def.CardCount(), 52u);
    EXPECT_EQ(def.PileCount(), 12u);
    EXPECT_EQ(def.fixedPlacements.size(), 4u);
    // One condition for event 0, which never fires, and one for each of the 8 tableau piles.
    EXPECT_EQ(def.conditions.size(), 9u);
    EXPECT_EQ(def.EventCount(), 2u);
    EXPECT_EQ(def.extraValues, (std::vector<std::int32_t>{5, 200}));
    ASSERT_EQ(def.programs.size(), 6u);
    // A push takes 3 bytes and other mnemonics 1, so ENTRYB(0) makes 34, SAVE(0) and RELOAD(0) 6
    // each, LAST 59 and the remaining words 32, which adds up to 137.
    EXPECT_EQ(def.programs[2].Length(), 137u);
    EXPECT_EQ(def.programs[2].Bytes().back(), 0);
    // Ids 0 to 3 are the Aces, so id 4 is the first King, of suit 2.
    EXPECT_EQ(def.cards[4].rank, 13);
    EXPECT_EQ(def.cards[4].suit, 2);
}

TEST(LoadDefinition, CutsLongNamesTo32Bytes) {
    SoldbImage tables = FortalisTables();
    tables.name = std::string(40, 'n');
    SolitaireGame game;
    testing::Load(game, tables);
    EXPECT_EQ(game.Definition().Name(), std::string(32, 'n'));
}

TEST(ScalePilePosition, ConvertsDesignUnitsToPixels) {
    // Card size 0 takes the first width and height, size 1 the second pair. At 36 by 48 a large
    // card is twice its design size of 18 by 24, which keeps the expected values easy to check.
    const CardMetrics large36{22, 30, 36, 48, 0, 0, 0, 0};
    const CardMetrics small22{22, 30, 26, 35, 0, 0, 0, 0};
    struct Case {
        // Positions from the right or the centre scale their distance from 160 or 80: (150 - 160)
        // * 36 / 18 + 160 = 140, and (70 - 80) * 36 / 18 + 80 = 60. In the negative case -150 * 26
        // / 18 is cut to -216, giving -56, where rounding down would give -57.
        const char* name;
        std::uint16_t cardSize;
        CardMetrics metrics;
        std::int16_t x;
        std::uint8_t xMode;
        std::int16_t expectedX;
    } cases[] = {
        {"from the left", 1, large36, 10, kPlaceFromStart, 20},
        {"from the right", 1, large36, 150, kPlaceFromEnd, 140},
        {"from the centre", 1, large36, 70, kPlaceFromCentre, 60},
        {"proportional stays", 1, large36, 70, kPlaceProportional, 70},
        {"negative values truncate toward zero", 1, kQvgaCardMetrics, 10, kPlaceFromEnd, -56},
        {"small cards use width and base 15", 0, small22, 15, kPlaceFromStart, 22},
    };
    for (const Case& c : cases) {
        PileDef pile;
        pile.x = c.x;
        pile.xMode = c.xMode;
        ScalePilePosition(pile, c.cardSize, c.metrics);
        EXPECT_EQ(pile.x, c.expectedX) << c.name;
    }

    // Up and down fans use the card height, sideways fans the width. Mode 0 scales the reach as a
    // length, mode 1 adds one card in design units without scaling, and mode 2 scales the distance
    // from 160.
    struct ReachCase {
        std::uint8_t mode;
        std::uint8_t fan;
        std::int16_t reach;
        std::int16_t expected;
    } reaches[] = {
        {1, kFanDown, 10, 34},       // design units added: 10 + 24
        {1, kFanRight, 10, 28},      // 10 + 18
        {0, kFanRight, 9, 18},       // 9 * 36 / 18
        {0, kFanUp, 12, 24},         // 12 * 48 / 24
        {2, kFanDown, 100, 40},      // (100 - 160) * 48 / 24 + 160
        {0, kFanDown, 0, 0},         // no reach stays 0
        {2, kFanStacked, 100, 100},  // a stacked pile's reach is not touched
    };
    for (const ReachCase& c : reaches) {
        PileDef pile;
        pile.reachMode = c.mode;
        pile.fanDirection = c.fan;
        pile.reach = c.reach;
        ScalePilePosition(pile, 1, large36);
        EXPECT_EQ(pile.reach, c.expected) << "mode " << int(c.mode) << " fan " << int(c.fan);
    }
}

TEST(LoadDefinition, ScalesPilePositionsWithTheCardMetrics) {
    SoldbImage tables = FortalisTables();
    tables.piles[0].xMode = kPlaceFromStart;
    SolitaireGame game;
    ASSERT_TRUE(game.LoadDefinition(tables.Serialize(), kQvgaIntermediateCardMetrics));
    EXPECT_EQ(game.Definition().piles[0].x, 20);  // 10 * 36 / 18
    EXPECT_EQ(game.Definition().piles[0].y, 84);  // 42 * 48 / 24
    EXPECT_EQ(game.Definition().piles[1].x, 30);  // proportional
    ASSERT_TRUE(game.LoadDefinition(tables.Serialize(), kVgaCardMetrics));
    // The second load starts again from the design value 42, not from the 84 of the first, and
    // 122.5 is cut to 122.
    EXPECT_EQ(game.Definition().piles[0].y, 122);  // 42 * 70 / 24
}

// Each damage turns the valid classic game into one that must be refused.
const struct {
    const char* name;
    // Edits a fresh copy of the classic tables, so the cases do not affect one another. That game
    // has 12 piles, 6 programs, 9 conditions, 2 events, 1 change and no counters, and many of the
    // cases use the first index past such a range.
    std::function<void(SoldbImage&)> damage;
} kDamages[] = {
    {"drop program out of range", [](SoldbImage& t) { t.piles[3].dropProgram = 6; }},
    {"pick-up program out of range", [](SoldbImage& t) { t.piles[9].pickUpProgram = 99; }},
    {"tap event out of range", [](SoldbImage& t) { t.piles[0].tapEvent = 2; }},
    {"empty tap event out of range", [](SoldbImage& t) { t.piles[0].emptyTapEvent = 5; }},
    {"after-drop event out of range", [](SoldbImage& t) { t.piles[8].afterDropEvent = 2; }},
    {"condition program out of range", [](SoldbImage& t) { t.conditions[4].program = 6; }},
    {"condition link names no condition", [](SoldbImage& t) { t.conditionLinks[2].condition = 9; }},
    {"condition link names no event", [](SoldbImage& t) { t.conditionLinks[2].event = 2; }},
    {"change link names no change", [](SoldbImage& t) { t.eventChangeLinks[0].change = 1; }},
    {"change link names no event", [](SoldbImage& t) { t.eventChangeLinks[0].event = 7; }},
    {"move change from no pile",
     [](SoldbImage& t) { t.changes.push_back({.kind = kChangeMoveCards, .pile = 12}); }},
    {"move change to no pile",
     [](SoldbImage& t) {
         // Pile 1 exists, so the refusal can come only from the target pile.
         t.changes.push_back({.kind = kChangeMoveCards, .pile = 1, .targetPile = 12});
     }},
    {"pile property on no pile",
     [](SoldbImage& t) { t.changes.push_back({.kind = kChangePileProperty, .pile = 40}); }},
    {"drop program change names no program",
     [](SoldbImage& t) {
         // The programs are numbered 0 to 5, so a change that would set program 6 is refused at
         // load time, before any event could apply it.
         t.changes.push_back(
             {.kind = kChangePileProperty, .property = kPileDropProgram, .value = 6});
     }},
    {"card property on no pile",
     [](SoldbImage& t) { t.changes.push_back({.kind = kChangeCardProperty, .pile = 12}); }},
    {"permission change on no pile",
     [](SoldbImage& t) {
         t.changes.push_back({.kind = kChangeAddPermission, .pile = 1, .targetPile = 13});
     }},
    {"counter reset names no counter",
     [](SoldbImage& t) { t.changes.push_back({.kind = kChangeResetCounter, .pile = 0}); }},
    {"permission names no pile",
     [](SoldbImage& t) {
         t.initialPermissions.push_back({12, 1});
     }},
    {"fixed placement of no card", [](SoldbImage& t) { t.fixedPlacements[1].card = 52; }},
    {"fixed placement on no pile", [](SoldbImage& t) { t.fixedPlacements[1].pile = 12; }},
    {"face flip on no pile",
     [](SoldbImage& t) {
         t.faceFlips.push_back({12, 0});
     }},
    {"not-movable on no pile",
     [](SoldbImage& t) {
         t.notMovable.push_back({12, 0});
     }},
    {"accepts-cards on no pile",
     [](SoldbImage& t) {
         t.acceptsCards.push_back({99, 0});
     }},
    {"limit link names no counter",
     [](SoldbImage& t) {
         // Event 1 exists, but the classic game has no counters, so even counter 0 is out of
         // range.
         t.limitLinks.push_back({1, 0});
     }},
    {"limit link names no event",
     [](SoldbImage& t) {
         // The added counter makes the link's counter index valid, which leaves event 2 as the one
         // bad index.
         t.counters.push_back({1, 0});
         t.limitLinks.push_back({2, 0});
     }},
    {"exhausted event out of range",
     [](SoldbImage& t) {
         // The counter's second value is the event for when it runs out, and 2 is one past the
         // last event.
         t.counters.push_back({1, 2});
     }},
    {"deal counts short of the cards", [](SoldbImage& t) { t.piles[0].dealCount = 5; }},
    {"deal counts beyond the cards", [](SoldbImage& t) { t.piles[0].dealCount = 7; }},
    {"a deal class no card serves", [](SoldbImage& t) { t.piles[8].dealClass = 1; }},
    {"a suit of 0", [](SoldbImage& t) { t.cards[10].suit = 0; }},
    {"a rank of 14", [](SoldbImage& t) { t.cards[10].rank = 14; }},
};

TEST(LoadDefinition, RefusesBrokenIndicesAndDealsAndChangesNothing) {
    SolitaireGame game;
    testing::Load(game, FortalisTables());
    game.NewGame(5);
    // The record of the running game is compared after each refusal, so a load that had already
    // touched the game before failing would show up.
    const auto record = game.SavedRecord(0);
    for (const auto& damage : kDamages) {
        SoldbImage tables = FortalisTables();
        // The new name would appear in the definition if a refused load had taken over even part
        // of the tables.
        tables.name = "Damaged";
        damage.damage(tables);
        EXPECT_FALSE(game.LoadDefinition(tables.Serialize(), kQvgaCardMetrics)) << damage.name;
        EXPECT_EQ(game.Definition().Name(), "Fortalis") << damage.name;
        EXPECT_EQ(game.SavedRecord(0), record) << damage.name;
    }
}

TEST(LoadDefinition, RefusesEveryTruncationAndTrailingBytes) {
    const auto bytes = FortalisTables().Serialize();
    SolitaireGame game;
    // Starts with no bytes at all and goes up to one byte short, so the cut falls inside every
    // table in turn.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ASSERT_FALSE(game.LoadDefinition(std::span(bytes).first(length), kQvgaCardMetrics))
            << "cut to " << length;
    }
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(game.LoadDefinition(longer, kQvgaCardMetrics));
    // The object must still be without a definition after all these refusals, and must still take
    // the complete bytes afterwards.
    EXPECT_FALSE(game.HasDefinition());
    EXPECT_TRUE(game.LoadDefinition(bytes, kQvgaCardMetrics));
}

TEST(LoadDefinition, AcceptsConditionsOnPilesItDoesNotHave) {
    SoldbImage tables = FortalisTables();
    // Unlike piles named by changes, permissions or placements, those in conditions may lie beyond
    // the last pile, here 11. Conditions 7 and 8 belong to the win event.
    tables.conditions[8].firstPile = 13;
    tables.conditions[7].secondPile = 12;
    SolitaireGame game;
    EXPECT_TRUE(game.LoadDefinition(tables.Serialize(), kQvgaCardMetrics));
}

TEST(LoadDefinition, ReplacesTheDefinitionAndDropsTheGameInPlay) {
    SolitaireGame game;
    testing::Load(game, FortalisTables());
    game.NewGame(1);
    testing::Load(game, testing::SandboxTables(3, 2));
    EXPECT_EQ(game.Definition().CardCount(), 3u);
    // The classic game had four placements; an empty table shows that loading replaces tables and
    // does not add to them.
    EXPECT_TRUE(game.Definition().fixedPlacements.empty());
    EXPECT_FALSE(game.HasRunTimePart());
    // The definition has three cards, but the game has none until the next deal, so moving and
    // undoing must fail without one.
    EXPECT_EQ(game.CardCount(), 0u);
    std::vector<ChangeRecord> changes;
    EXPECT_FALSE(game.TryMove(0, 1, changes));
    EXPECT_FALSE(game.UndoStep());
}

}  // namespace
}  // namespace engine
