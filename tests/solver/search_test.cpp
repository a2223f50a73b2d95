// The search on the game itself and on the fast position walks the same tree: deals of every
// game that either decides quickly give the same verdict, the same number of states and the same
// winning line, and that line wins on a fresh game.
#include <gtest/gtest.h>

#include "solver/search.h"
#include "solver_fixtures.h"

namespace solver {
namespace {

using namespace solver::testing;

TEST(SearchTest, TheEngineAndTheFastPositionSearchAlike) {
    struct Case {
        int type;
        std::uint32_t deal;
    };
    const Case cases[] = {{kFortalis, 7},
                          {kPenelopesWeb, 9},
                          {kSelectiveCastle, 18},
                          {kStreetsAndAlleys, 16},
                          {kStronghold, 11}};
    Budget budget;
    budget.time = std::chrono::seconds(60);
    budget.memoryBytes = std::size_t{64} << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.type << " deal " << c.deal);
        engine::SolitaireGame game;
        LoadBuiltin(game, c.type);
        game.NewGame(c.deal);
        const std::vector<std::uint8_t> record = game.SavedRecord(0);
        ASSERT_TRUE(Position::CanModel(game));
        const auto start = std::chrono::steady_clock::now();
        const Result fast = Search<Position>(game, budget, nullptr, start).Run();
        const Result slow = Search<EnginePosition>(game, budget, nullptr, start).Run();
        ASSERT_NE(fast.verdict, Verdict::kUndecided);
        EXPECT_EQ(fast.verdict, slow.verdict);
        EXPECT_EQ(fast.states, slow.states);
        EXPECT_EQ(fast.line, slow.line);
        if (fast.verdict == Verdict::kWinnable) {
            EXPECT_TRUE(LineWins(c.type, record, fast.line));
        }
    }
}

}  // namespace
}  // namespace solver
