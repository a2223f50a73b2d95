/*
 * Checks which moves the search finds, in what order, and when a hint position has to start over.
 * FindMove takes the index of the wanted move and returns false past the last one; its flag
 * selects the no-more-moves test, which asks taps before moves. In a result, source is a card id,
 * except that with destination kAny it is the pile to tap.
 */
#include <gtest/gtest.h>

#include "game_fixtures.h"

namespace engine {
namespace {

// The number of hints found so far is also the index of the next one, so the loop walks 0, 1, 2
// and on until the search runs out.
std::vector<FoundMove> AllHints(const SolitaireGame& game) {
    std::vector<FoundMove> hints;
    FoundMove move;
    while (game.FindMove(static_cast<std::uint32_t>(hints.size()), false, move)) {
        hints.push_back(move);
    }
    return hints;
}

// The expected list is rebuilt from CanPickUp and CanDrop before every move, by card id and then
// by pile, and the comparison is order-sensitive. Each deal is played for up to 25 moves, or until
// no hint is left.
TEST(FindMove, ClassicHintsAreTheLiftableTopCardsOntoEveryPileThatTakesThem) {
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    for (std::uint32_t number : {1u, 2u, 31337u, 4000000000u}) {
        game.NewGame(number);
        std::vector<ChangeRecord> changes;
        for (int step = 0; step < 25; ++step) {
            // Only single top cards can be lifted, so the hints are exactly these.
            std::vector<FoundMove> expected;
            for (std::uint16_t card = 0; card < game.CardCount(); ++card) {
                if (game.TopCard(game.Card(card).pile) != card || !game.CanPickUp(card)) {
                    continue;
                }
                for (std::uint16_t pile = 0; pile < game.PileCount(); ++pile) {
                    if (game.CanDrop(card, pile)) {
                        expected.push_back({card, pile});
                    }
                }
            }
            const auto hints = AllHints(game);
            ASSERT_EQ(hints, expected) << "game " << number << " step " << step;
            FoundMove any;
            ASSERT_EQ(game.FindMove(0, true, any), !expected.empty());
            if (expected.empty()) {
                break;
            }
            EXPECT_EQ(any, expected[0]);
            // Varies the choice without randomness, so a failure can be repeated: at step 3 with 5
            // hints, 21 % 5 picks index 1.
            const FoundMove pick = expected[(step * 7) % expected.size()];
            ASSERT_TRUE(game.TryMove(pick.source, pick.destination, changes));
            game.RunAutomaticEvents(changes);
        }
    }
}

// Empty pile 3 has no mark and so appears nowhere as a destination, while inactive pile 4 still
// takes cards. Card 3 is missing as a source because pile 1 is stacked, not fanned. Twelve moves
// and one tap fill indices 0 to 12, so index 13 must fail.
TEST(FindMove, EnumeratesTopCardsThenDeeperCardsOfFannedPilesThenTaps) {
    soldbasm::SoldbImage tables = testing::SandboxTables(10, 5);
    tables.piles[1].fanDirection = kFanStacked;
    tables.piles[3].markKind = kMarkNone;
    tables.piles[4].active = 0;
    tables.events.push_back({kEventOnDemand});  // event 1: no conditions, no changes
    tables.piles[2].emptyTapEvent = 1;
    SolitaireGame game;
    testing::Load(game, tables);
    testing::Arrange(game, {{0, 1, 2}, {3, 4}, {}, {}, {5, 6, 7, 8, 9}});
    const std::vector<FoundMove> expected{
        {2, 1},    {2, 2}, {2, 4},
        {4, 0},    {4, 2}, {4, 4},  // top cards; inactive pile 4 is no source
        {0, 1},    {0, 2}, {0, 4},
        {1, 1},    {1, 2}, {1, 4},  // deeper cards of the fanned pile 0
        {2, kAny},                  // the tap on empty pile 2
    };
    EXPECT_EQ(AllHints(game), expected);
    FoundMove move;
    ASSERT_TRUE(game.FindMove(0, true, move));
    EXPECT_EQ(move, (FoundMove{2, kAny}));  // the no-more-moves test asks taps first
    ASSERT_TRUE(game.FindMove(1, true, move));
    EXPECT_EQ(move, (FoundMove{2, 1}));
    EXPECT_FALSE(game.FindMove(13, false, move));

    // With nothing to move, a tap alone keeps the game going.
    tables.programs[0] = testing::Assemble("PUSH 1");
    testing::Load(game, tables);
    testing::Arrange(game, {{0, 1, 2}, {3, 4}, {}, {}, {5, 6, 7, 8, 9}});
    ASSERT_TRUE(game.FindMove(0, true, move));
    EXPECT_EQ(move, (FoundMove{2, kAny}));
    tables.piles[2].emptyTapEvent = 0;
    testing::Load(game, tables);
    testing::Arrange(game, {{0, 1, 2}, {3, 4}, {}, {}, {5, 6, 7, 8, 9}});
    EXPECT_FALSE(game.FindMove(0, true, move));
}

// The hook runs once per appended entry, so its call count equals the history count as long as
// nothing is undone. A refused move appends nothing and must leave the cursor at 3.
TEST(FindMove, EveryAppendedEntryResetsTheHintCursor) {
    SolitaireGame game;
    testing::Load(game, testing::SandboxTables(10, 5));
    testing::Arrange(game, {{0, 1, 2}, {3, 4}, {}, {}, {5, 6, 7, 8, 9}});
    std::uint32_t cursor = 5;
    std::uint32_t resets = 0;
    game.SetHistoryAppendedHook([&] {
        cursor = 0;
        ++resets;
    });
    std::vector<ChangeRecord> changes;
    ASSERT_TRUE(game.TryMove(2, 1, changes));
    EXPECT_EQ(cursor, 0u);
    game.RunAutomaticEvents(changes);
    EXPECT_EQ(resets, game.GameHistory().Count());
    cursor = 3;
    EXPECT_FALSE(game.TryMove(2, 1, changes));  // onto its own pile: refused, nothing appended
    EXPECT_EQ(cursor, 3u);
}

}  // namespace
}  // namespace engine
