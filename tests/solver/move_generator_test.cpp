// The table-driven move generator against the engine's own judgement, on positions reached by
// random play in every game (moves back off the foundations and the base choice included).
#include <gtest/gtest.h>

#include <random>

#include "solver/move_generator.h"
#include "solver/solver.h"
#include "solver_fixtures.h"

namespace solver {
namespace {

using namespace solver::testing;

TEST(MoveGeneratorTest, AgreesWithTheEngineOnRandomPositionsOfEveryGame) {
    for (const int type :
         {kFortalis, kPenelopesWeb, kSelectiveCastle, kStreetsAndAlleys, kStronghold}) {
        SCOPED_TRACE(type);
        engine::SolitaireGame game;
        LoadBuiltin(game, type);
        std::mt19937 random(static_cast<std::uint32_t>(type) + 1);
        std::vector<engine::FoundMove> expected;
        std::vector<engine::FoundMove> fast;
        std::size_t positions = 0;
        for (int deal = 1; deal <= 3; ++deal) {
            game.NewGame(static_cast<std::uint32_t>(deal));
            MoveGenerator generator(game, std::size_t{64} << 20);
            for (int step = 0; step < 80; ++step) {
                EngineMoves(game, expected);
                generator.Generate(game, fast);
                ASSERT_EQ(fast, expected) << "deal " << deal << " step " << step;
                ++positions;
                if (expected.empty() || game.IsWon()) {
                    break;
                }
                // Mostly forward, now and then a step back.
                if (random() % 5 == 0) {
                    game.UndoStep();
                } else {
                    ASSERT_TRUE(PlayMove(game, expected[random() % expected.size()]));
                }
            }
        }
        EXPECT_GT(positions, 60u);
    }
}

}  // namespace
}  // namespace solver
