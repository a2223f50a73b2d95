// The moves the search takes without branching and those it leaves out: which games have the
// shape for them, and each rule on a small position, checked against the plain search.
#include <gtest/gtest.h>

#include <algorithm>

#include "solver/safe_moves.h"
#include "solver/solver.h"
#include "solver_fixtures.h"

namespace solver {
namespace {

using namespace solver::testing;

TEST(SafeMovesTest, AppliesToTheGamesWithTheShapeItNeeds) {
    // Until Selective Castle's first foundation card chooses the base rank, its events change the
    // rules: no such moves yet.
    const std::pair<int, bool> cases[] = {{kFortalis, true},
                                          {kPenelopesWeb, true},
                                          {kSelectiveCastle, false},
                                          {kStreetsAndAlleys, true},
                                          {kStronghold, true}};
    for (const auto& [type, applies] : cases) {
        engine::SolitaireGame game;
        LoadBuiltin(game, type);
        game.NewGame(1);
        EXPECT_EQ(SafeMoves(game).Apply(game), applies) << type;
    }
}

// Every Ace and 2 is home but the 2 of spades (home rank 1). The 3 of clubs goes home at once:
// each 2 is home or goes home the moment it is free, so none can want to lie on it. The 4 of
// clubs below it waits for the 2 of spades, and then goes too, with the 3 of hearts. No card up
// to a 3 comes back off a foundation then; a 4 may.
TEST(SafeMovesTest, ForcesUpToTwoRanksAboveHomeAndLeavesOutLiftsBelow) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kStronghold);
    Place(game, {"5c 6c 7c 8c 9c 10c Jc Qc Kc 4c 3c", "3d 4d 5d 6d 7d 8d 9d 10d Jd Qd Kd 2s",
                 "4h 5h 6h 7h 8h 9h 10h Jh Qh Kh 3h", "3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks", "", "",
                 "", "", "Ac 2c", "Ad 2d", "Ah 2h", "As"});
    SafeMoves safe(game);
    ASSERT_TRUE(safe.Apply(game));
    const std::pair<const char*, std::uint16_t> forcedInTurn[] = {
        {"3c", 8}, {"2s", 11}, {"4c", 8}, {"3h", 10}};
    for (const auto& [card, foundation] : forcedInTurn) {
        engine::FoundMove forced;
        ASSERT_TRUE(safe.Forced(game, safe.HomeRank(game), forced)) << card;
        EXPECT_EQ(forced, (engine::FoundMove{CardId(game, card), foundation}));
        ASSERT_TRUE(PlayMove(game, forced));
    }
    EXPECT_EQ(safe.HomeRank(game), 2);
    engine::FoundMove forced;
    EXPECT_FALSE(safe.Forced(game, 2, forced)) << "the 3s of diamonds and spades lie deep";

    std::vector<engine::FoundMove> moves = {{CardId(game, "2d"), 4},
                                            {CardId(game, "3h"), 4},
                                            {CardId(game, "4c"), 4},
                                            {CardId(game, "Kd"), 4}};
    safe.LeaveOutNeedless(game, 2, moves);
    EXPECT_EQ(moves,
              (std::vector<engine::FoundMove>{{CardId(game, "4c"), 4}, {CardId(game, "Kd"), 4}}));
}

// Selective Castle once its base is 7: foundations build 7 to King, Ace to 6. A 6 lies only on a
// 7, and the 6s go home last, so a 6 may need a 7 brought back off its foundation, which its 8
// going home would rule out: not even with every 7 home is an 8 forced or a 7 kept home. With
// nothing ever forced or left out, the rules count as without the shape, before and after.
TEST(SafeMovesTest, SelectiveCastleForcesNothingWhileASixMayNeedASeven) {
    const std::vector<std::string> used = {"7c", "8c", "7d", "7h", "7s", "8d"};
    std::vector<std::string> rest;
    for (const char suit : {'c', 'd', 'h', 's'}) {
        for (const std::string rank :
             {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
            const std::string card = rank + suit;
            if (std::find(used.begin(), used.end(), card) == used.end()) {
                rest.push_back(card);
            }
        }
    }
    std::vector<std::string> piles = {"7c 8c", "7d", "7h", "", "", "", "", "", "", "", "", ""};
    for (std::size_t i = 0; i < rest.size(); ++i) {
        std::string& pile = piles[4 + i % 8];
        pile += (pile.empty() ? "" : " ") + rest[i];
    }
    piles[4] += " 7s";
    piles[5] += " 8d";
    engine::SolitaireGame game;
    LoadBuiltin(game, kSelectiveCastle);
    Place(game, piles, 7);
    SafeMoves safe(game);
    EXPECT_FALSE(safe.Apply(game));
    ASSERT_TRUE(PlayMove(game, {CardId(game, "7s"), 3}));
    EXPECT_FALSE(safe.Apply(game)) << "every 7 is home";
}

// The spades lie in one pile in order: every one is forced home in turn, so the solver's line is
// all forced moves; with two Kings on the low spades it must dig first. (The lost position of
// the solver tests, checked against the plain search, has its Aces home: there the search leaves
// their lifts out.)
TEST(SafeMovesTest, WinningLinesWithForcedMovesReplay) {
    const std::string clubs = "Ac 2c 3c 4c 5c 6c 7c 8c 9c 10c Jc Qc";
    const std::string diamonds = "Ad 2d 3d 4d 5d 6d 7d 8d 9d 10d Jd Qd";
    const std::string hearts = "Ah 2h 3h 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh";
    struct Case {
        std::vector<std::string> piles;
        bool winnable;
        std::size_t states;  // 0: any number
    };
    const Case cases[] = {
        {{"Ks Qs Js 10s 9s 8s 7s 6s 5s 4s 3s 2s", "Kc", "Kd", "", "", "", "", "", clubs, diamonds,
          hearts, "As"},
         true,
         14},
        {{"Ks Qs Js 10s 9s 8s 7s 6s 5s 4s 3s 2s Kc Kd", "", "", "", "", "", "", "", clubs, diamonds,
          hearts, "As"},
         true,
         0},
    };
    for (const Case& c : cases) {
        engine::SolitaireGame game;
        LoadBuiltin(game, kStreetsAndAlleys);
        Place(game, c.piles);
        Budget budget;
        budget.time = std::chrono::milliseconds(20000);
        const std::vector<std::uint8_t> start = game.SavedRecord(0);
        const Result result = Solve(game, budget);
        EXPECT_EQ(result.verdict == Verdict::kWinnable, c.winnable);
        if (c.states > 0) {
            EXPECT_LE(result.states, 1u) << "everything is forced from the start";
            EXPECT_EQ(result.line.size(), c.states);
        }
        if (result.verdict == Verdict::kWinnable) {
            EXPECT_TRUE(LineWins(kStreetsAndAlleys, start, result.line));
        }
    }
}

}  // namespace
}  // namespace solver
