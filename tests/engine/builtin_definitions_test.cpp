/*
 * Loads the built-in definitions at three card sizes, deals game 1 of each and checks its name,
 * its piles and the size of its saved record, then tests one game's win event on hand-arranged
 * piles.
 */
#include "games/builtin_definitions.h"

#include <gtest/gtest.h>

#include "game_fixtures.h"

namespace engine {
namespace {

TEST(BuiltinDefinitions, EveryOneLoadsAndDeals) {
    const char* const names[] = {"Fortalis", "Penelope's Web", "Selective Castle",
                                 "Streets and Alleys", "Stronghold"};
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        SolitaireGame game;
        for (const CardMetrics& metrics :
             {kQvgaCardMetrics, kQvgaIntermediateCardMetrics, kVgaCardMetrics}) {
            ASSERT_TRUE(game.LoadDefinition(BuiltinDefinition(type), metrics)) << names[type];
        }
        // Type numbers index the names array, so its order has to follow that of the built-in
        // definitions.
        EXPECT_EQ(game.Definition().Name(), names[type]);
        game.NewGame(1);
        EXPECT_EQ(testing::InvariantBreak(game), "") << names[type];
        EXPECT_EQ(game.SavedRecord(0).size(), 17 + 8 * 52 + 32 * game.PileCount() + 4)
            << names[type];
        EXPECT_FALSE(game.IsWon());
    }
}

// Its win event also names piles 12 and 13, which the game does not have: they read as empty.
TEST(BuiltinDefinitions, SelectiveCastleIsWonOnceItsTableauIsEmpty) {
    SolitaireGame game;
    ASSERT_TRUE(game.LoadDefinition(BuiltinDefinition(2), kQvgaCardMetrics));
    std::vector<std::vector<std::uint16_t>> foundations(12);
    for (std::uint16_t card = 0; card < 52; ++card) {
        foundations[card / 13].push_back(card);
    }
    auto almost = foundations;
    // Card 12 is the last one on pile 0. Moving it to pile 7 keeps all 52 cards in play but leaves
    // one tableau pile filled, which must hold back the win.
    almost[0].pop_back();
    almost[7].push_back(12);
    std::vector<ChangeRecord> changes;
    testing::Arrange(game, almost);
    game.RunAutomaticEvents(changes);
    EXPECT_FALSE(game.IsWon());
    testing::Arrange(game, foundations);
    game.RunAutomaticEvents(changes);
    EXPECT_TRUE(game.IsWon());
}

}  // namespace
}  // namespace engine
