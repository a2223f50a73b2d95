// The solver on small positions of the five games: verdicts, winning lines that replay, the
// lost verdict against a plain search, budgets, cancellation, and the game left as it was.
#include <gtest/gtest.h>

#include <thread>

#include "solver/move_generator.h"
#include "solver/search.h"
#include "solver/solver.h"
#include "solver_fixtures.h"

namespace solver {
namespace {

using namespace solver::testing;

// The cards of a suit from rank `from` to rank `to`, bottom first ("Ac 2c 3c").
std::string SuitRun(char suit, int from, int to) {
    static const char* const ranks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                        "8", "9", "10", "J", "Q", "K"};
    std::string text;
    for (int rank = from; rank <= to; ++rank) {
        text += (text.empty() ? "" : " ") + std::string(ranks[rank - 1]) + suit;
    }
    return text;
}

Budget Millis(int ms) {
    Budget budget;
    budget.time = std::chrono::milliseconds(ms);
    return budget;
}

// Solves and checks what every verdict must keep: the game unchanged, a winning line that
// replays to a win on a fresh game.
Result SolveChecked(engine::SolitaireGame& game, int type, const Budget& budget,
                    const std::atomic<bool>* cancel = nullptr) {
    const std::vector<std::uint8_t> before = game.SavedRecord(0);
    const Result result = Solve(game, budget, cancel);
    EXPECT_EQ(game.SavedRecord(0), before) << "the solver must leave the game as it found it";
    if (result.verdict == Verdict::kWinnable) {
        EXPECT_TRUE(LineWins(type, before, result.line));
    } else {
        EXPECT_TRUE(result.line.empty());
    }
    return result;
}

TEST(SolverTest, FindsTheOneMoveWinOfEveryGame) {
    const std::string clubs = SuitRun('c', 1, 13);
    const std::string diamonds = SuitRun('d', 1, 13);
    const std::string hearts = SuitRun('h', 1, 13);
    const std::string spades = SuitRun('s', 1, 12);
    struct Case {
        int type;
        std::vector<std::string> piles;
        int baseRank;
        engine::FoundMove win;  // pile numbers of the layout above; card filled in below
    };
    const Case cases[] = {
        {kFortalis,
         {"Ks", "", "", "", "", "", "", "", clubs, diamonds, hearts, spades},
         0,
         {0, 11}},
        {kPenelopesWeb,
         {"Ks", "", "", "", "", "", "", "", clubs, diamonds, hearts, spades},
         0,
         {0, 11}},
        {kSelectiveCastle,
         {clubs, diamonds, hearts, spades, "", "", "", "", "", "", "", "Ks"},
         1,
         {0, 3}},
        {kStreetsAndAlleys,
         {"", "", "", "", "", "", "", "Ks", clubs, diamonds, hearts, spades},
         0,
         {0, 11}},
        {kStronghold,
         {"", "", "", "", "", "", "", "", clubs, diamonds, hearts, spades, "Ks"},
         0,
         {0, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::SolitaireGame game;
        LoadBuiltin(game, c.type);
        Place(game, c.piles, c.baseRank);
        const Result result = SolveChecked(game, c.type, Millis(5000));
        ASSERT_EQ(result.verdict, Verdict::kWinnable);
        ASSERT_EQ(result.line.size(), 1u);
        EXPECT_EQ(result.line[0], (engine::FoundMove{CardId(game, "Ks"), c.win.destination}));
    }
}

TEST(SolverTest, AWonGameIsWinnableWithAnEmptyLine) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kStreetsAndAlleys);
    Place(game, {"", "", "", "", "", "", "", "Ks", SuitRun('c', 1, 13), SuitRun('d', 1, 13),
                 SuitRun('h', 1, 13), SuitRun('s', 1, 12)});
    ASSERT_TRUE(PlayMove(game, {CardId(game, "Ks"), 11}));
    ASSERT_TRUE(game.IsWon());
    const Result result = SolveChecked(game, kStreetsAndAlleys, Millis(1000));
    EXPECT_EQ(result.verdict, Verdict::kWinnable);
    EXPECT_TRUE(result.line.empty());
}

// Tops are four 5s and four 9s and no card fits on another: the first foundation card fixes the
// base. From 5 everything plays out; from 9 the 10s stay buried under the Jacks for good.
TEST(SolverTest, SelectiveCastleWinsOnlyFromTheRightBase) {
    std::vector<std::string> piles(4);
    for (const std::string s : {"c", "d", "h", "s"}) {
        piles.push_back("8" + s + " 7" + s + " 6" + s + " 5" + s);
    }
    for (const std::string s : {"c", "d", "h", "s"}) {
        piles.push_back("4" + s + " 3" + s + " 2" + s + " A" + s + " K" + s + " Q" + s + " 10" + s +
                        " J" + s + " 9" + s);
    }
    engine::SolitaireGame game;
    LoadBuiltin(game, kSelectiveCastle);
    Place(game, piles);
    const Result win = SolveChecked(game, kSelectiveCastle, Millis(20000));
    ASSERT_EQ(win.verdict, Verdict::kWinnable);
    EXPECT_EQ(game.Definition().cards[win.line.front().source].rank, 5);

    ASSERT_TRUE(PlayMove(game, {CardId(game, "9c"), 0}));
    EXPECT_EQ(SolveChecked(game, kSelectiveCastle, Millis(20000)).verdict, Verdict::kLost);
    EXPECT_EQ(PlainSearchFindsWin(game, 20000), false);
}

// Spaces take only Kings and no pile ever empties: the Queen of spades and a Jack can wander onto
// the Kings and back, but every 2 stays buried under its King.
TEST(SolverTest, ALostPositionAgreesWithAPlainSearch) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kPenelopesWeb);
    Place(game, {"2c 3c 5c Kc", "2h 3h 5h Kh", "2s 3s 5s Ks", "6c 7c 8c 4h Jc", "6h 7h 8h 4s Jh",
                 "6s 7s 8s 4c Js", "10c 10h 10s 9c", "Qc Qh 9h 9s Qs", "Ac", SuitRun('d', 1, 13),
                 "Ah", "As"});
    EXPECT_EQ(SolveChecked(game, kPenelopesWeb, Millis(20000)).verdict, Verdict::kLost);
    EXPECT_EQ(PlainSearchFindsWin(game, 5000), false);
}

// Nothing fits anywhere; only the 10 of diamonds can come back off its foundation onto a Jack,
// and the lone 9 of spades onto it opens a space.
TEST(SolverTest, AWinThatNeedsACardBackOffAFoundation) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kStreetsAndAlleys);
    Place(game, {"2c 3c 4c 5c Kc", "2h 3h 4h 5h Kh", "2s 3s 4s 5s Ks", "6c 7c 8c Jd Jc",
                 "6h 7h 8h Qd Jh", "6s 7s 8s Kd Js", "Qc Qh Qs 10c 10h 10s 9h 9c", "9s", "Ac",
                 SuitRun('d', 1, 10), "Ah", "As"});
    std::vector<engine::FoundMove> moves;
    EngineMoves(game, moves);
    for (const engine::FoundMove& move : moves) {
        EXPECT_EQ(move.source, CardId(game, "10d")) << "every move starts off the foundation";
    }
    const Result result = SolveChecked(game, kStreetsAndAlleys, Millis(60000));
    ASSERT_EQ(result.verdict, Verdict::kWinnable);
    EXPECT_EQ(result.line.front().source, CardId(game, "10d"));
}

TEST(SolverTest, ANoTimeBudgetLeavesTheDealUndecided) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kFortalis);
    game.NewGame(1);
    const Result result = SolveChecked(game, kFortalis, Millis(0));
    EXPECT_EQ(result.verdict, Verdict::kUndecided);
    EXPECT_LT(result.elapsed.count(), 1000);
}

TEST(SolverTest, StaysWithinItsMemoryBudget) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kStronghold);
    game.NewGame(3);
    Budget budget = Millis(1500);
    budget.memoryBytes = 256 << 10;
    const Result result = SolveChecked(game, kStronghold, budget);
    EXPECT_GT(result.states, 0u);
    EXPECT_LE(result.peakMemoryBytes, budget.memoryBytes + budget.memoryBytes / 10);
}

// Each kind of pass on its own, and a pass taking over from one that gave up (its tree outgrew
// its memory, or it reached as many positions as it may): the same verdicts, a line that wins.
TEST(SolverTest, EachPassAloneReachesTheSameVerdicts) {
    struct Case {
        int type;
        std::vector<std::string> piles;
        Verdict verdict;
    };
    const Case cases[] = {
        {kPenelopesWeb,
         {"2c 3c 5c Kc", "2h 3h 5h Kh", "2s 3s 5s Ks", "6c 7c 8c 4h Jc", "6h 7h 8h 4s Jh",
          "6s 7s 8s 4c Js", "10c 10h 10s 9c", "Qc Qh 9h 9s Qs", "Ac", SuitRun('d', 1, 13), "Ah",
          "As"},
         Verdict::kLost},
        {kStreetsAndAlleys,
         {"2c 3c 4c 5c Kc", "2h 3h 4h 5h Kh", "2s 3s 4s 5s Ks", "6c 7c 8c Jd Jc", "6h 7h 8h Qd Jh",
          "6s 7s 8s Kd Js", "Qc Qh Qs 10c 10h 10s 9h 9c", "9s", "Ac", SuitRun('d', 1, 10), "Ah",
          "As"},
         Verdict::kWinnable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::SolitaireGame game;
        LoadBuiltin(game, c.type);
        Place(game, c.piles);
        const std::vector<std::uint8_t> record = game.SavedRecord(0);
        // Each kind of pass on its own, best first under other weights, and depth first after
        // best first gave up at once or after a few positions, in a pass of its own or in the
        // same pass from the positions best first left.
        struct Passes {
            std::vector<Pass> passes;
            std::size_t tree;
        };
        const Pass depthFirst{Pass::kDepthFirst, UINT64_MAX};
        const Pass bestFirst{Pass::kBestFirst, UINT64_MAX};
        const Passes schedules[] = {{{depthFirst}, 0},
                                    {{bestFirst}, SIZE_MAX},
                                    {{{Pass::kBestFirst, UINT64_MAX, 1, {4, 0, 8, 3}}}, SIZE_MAX},
                                    {{bestFirst, depthFirst}, 0},
                                    {{bestFirst, depthFirst}, 100},
                                    {{{Pass::kBestFirst, 3}, depthFirst}, SIZE_MAX},
                                    {{{Pass::kBestFirst, 3, 1, {}, true}}, SIZE_MAX},
                                    {{{Pass::kBestFirst, UINT64_MAX, 1, {}, true}}, 100},
                                    {{{Pass::kDives, 5, 1}, depthFirst}, 0},
                                    {{{Pass::kDives, 3, 2}, bestFirst}, SIZE_MAX},
                                    {{{Pass::kChoices, 5}, depthFirst}, 0}};
        for (const Passes& schedule : schedules) {
            SCOPED_TRACE(&schedule - schedules);
            // The search through the engine leaves the won flag of a win it found.
            std::uint32_t seconds = 0;
            ASSERT_TRUE(game.RestoreRecord(record, seconds));
            const auto check = [&]<class Board>(Search<Board> search) {
                search.SetPasses(schedule.passes);
                search.LimitTree(schedule.tree);
                const Result result = search.Run();
                EXPECT_EQ(result.verdict, c.verdict);
                if (result.verdict == Verdict::kWinnable) {
                    EXPECT_TRUE(LineWins(c.type, record, result.line));
                } else {
                    EXPECT_EQ(game.SavedRecord(0), record);
                }
            };
            const auto now = std::chrono::steady_clock::now();
            check(Search<Position>(game, Millis(60000), nullptr, now));
            check(Search<EnginePosition>(game, Millis(60000), nullptr, now));
        }
    }
}

// A depth-first line may keep only part of the memory. A pass that had to cut one short searches
// on, but cannot call the deal lost: what lay beyond the cut was not searched.
TEST(SolverTest, ALineCutShortForMemorySearchesOnButProvesNothing) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kPenelopesWeb);
    game.NewGame(13);
    const auto solve = [&](std::size_t memoryBytes) {
        Budget budget = Millis(60000);
        budget.memoryBytes = memoryBytes;
        Search<Position> search(game, budget, nullptr, std::chrono::steady_clock::now());
        search.SetPasses({{Pass::kDepthFirst, UINT64_MAX}});
        return search.Run();
    };
    const Result whole = solve(std::size_t{1} << 30);
    ASSERT_EQ(whole.verdict, Verdict::kLost);
    // Half a megabyte leaves the line at most 32 kB.
    const Result cut = solve(512 << 10);
    EXPECT_EQ(cut.verdict, Verdict::kUndecided);
    EXPECT_GT(cut.states, whole.states / 2);
}

// One dive of deal 25 of Fortalis follows its first moves to the end of its bound; dives from
// each first move in turn find a win behind a later one, in fewer positions all told, and leave
// the game as it was.
TEST(SolverTest, DivesFromEachFirstMoveFindWhatOneDiveMisses) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kFortalis);
    game.NewGame(25);
    const std::vector<std::uint8_t> record = game.SavedRecord(0);
    const auto solve = [&](std::vector<Pass> passes) {
        Search<Position> search(game, Millis(60000), nullptr, std::chrono::steady_clock::now());
        search.SetPasses(std::move(passes));
        const Result result = search.Run();
        EXPECT_EQ(game.SavedRecord(0), record);
        return result;
    };
    EXPECT_EQ(solve({{Pass::kDepthFirst, 2000}}).verdict, Verdict::kUndecided);
    const Result dives = solve({{Pass::kDives, 200, 1}});
    ASSERT_EQ(dives.verdict, Verdict::kWinnable);
    EXPECT_LT(dives.states, 2000u);
    EXPECT_TRUE(LineWins(kFortalis, record, dives.line));
}

// Deal 1 of Selective Castle: one dive takes the first base on offer and gives up; a dive after
// each base choice wins after one of the others, in fewer positions all told. Where the
// foundations' order is fixed from the start, a pass of choices does nothing.
TEST(SolverTest, ChoicesGiveEachBaseADive) {
    const auto solve = [](int type, std::uint32_t deal, std::vector<Pass> passes) {
        engine::SolitaireGame game;
        LoadBuiltin(game, type);
        game.NewGame(deal);
        const std::vector<std::uint8_t> record = game.SavedRecord(0);
        Search<Position> search(game, Millis(60000), nullptr, std::chrono::steady_clock::now());
        search.SetPasses(std::move(passes));
        const Result result = search.Run();
        EXPECT_EQ(game.SavedRecord(0), record);
        if (result.verdict == Verdict::kWinnable) {
            EXPECT_TRUE(LineWins(type, record, result.line));
        }
        return result;
    };
    EXPECT_EQ(solve(kSelectiveCastle, 1, {{Pass::kDepthFirst, 2000}}).verdict,
              Verdict::kUndecided);
    const Result choices = solve(kSelectiveCastle, 1, {{Pass::kChoices, 500}});
    EXPECT_EQ(choices.verdict, Verdict::kWinnable);
    EXPECT_LT(choices.states, 2000u);
    const Result fixed = solve(kFortalis, 8, {{Pass::kChoices, 500}});
    EXPECT_EQ(fixed.verdict, Verdict::kUndecided);
    EXPECT_EQ(fixed.states, 1u);
}

TEST(SolverTest, CancellationEndsTheSearchAtOnce) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kFortalis);
    // A deal no search decides in seconds: the search cannot end before it is cancelled.
    game.NewGame(3);
    std::atomic<bool> cancel = false;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
    });
    const Result result = SolveChecked(game, kFortalis, Millis(60000), &cancel);
    canceller.join();
    EXPECT_EQ(result.verdict, Verdict::kUndecided);
    EXPECT_LT(result.elapsed.count(), 5000);
}

// What a search learns of the rules is kept for the next search on its thread: no result may
// depend on what the thread solved before.
TEST(SolverTest, ResultsDoNotDependOnWhatTheThreadSolvedBefore) {
    const auto solveOnANewThread = [](const std::vector<std::pair<int, std::uint32_t>>& deals) {
        std::vector<Result> results;
        std::thread([&] {
            for (const auto& [type, deal] : deals) {
                engine::SolitaireGame game;
                LoadBuiltin(game, type);
                game.NewGame(deal);
                results.push_back(SolveChecked(game, type, Millis(60000)));
            }
        }).join();
        return results;
    };
    const Result fresh = solveOnANewThread({{kSelectiveCastle, 54}}).front();
    ASSERT_EQ(fresh.verdict, Verdict::kWinnable);
    const std::vector<Result> after = solveOnANewThread({{kSelectiveCastle, 39},
                                                         {kStronghold, 26},
                                                         {kSelectiveCastle, 54},
                                                         {kSelectiveCastle, 54}});
    for (const std::size_t again : {2, 3}) {
        SCOPED_TRACE(again);
        EXPECT_EQ(after[again].verdict, fresh.verdict);
        EXPECT_EQ(after[again].states, fresh.states);
        EXPECT_EQ(after[again].line, fresh.line);
    }
}

TEST(SolverTest, AGameWithoutADealIsUndecided) {
    engine::SolitaireGame game;
    LoadBuiltin(game, kFortalis);
    EXPECT_EQ(Solve(game, Millis(100)).verdict, Verdict::kUndecided);
}

}  // namespace
}  // namespace solver
