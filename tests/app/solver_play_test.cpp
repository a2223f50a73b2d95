// The solver in the program on the headless device: the background worker, winnable deals, the
// warning at the move that loses a winnable deal, the best hint and the solution played out.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "ce/dialog.h"
#include "device/headless.h"
#include "field/game_field.h"
#include "game_fixtures.h"
#include "program_driver.h"
#include "records/game_statistics.h"
#include "resources/ids.h"

namespace app::testing {
namespace {

namespace headless = ce::headless;
using solver::Verdict;

// Stored as the gameType preference, this starts the program in Selective Castle; the tests that
// leave gameType out get Fortalis.
constexpr std::uint32_t kSelectiveCastle = 2;

// Only the time varies between tests. The second limit stays at 128 << 20 = 134,217,728, and a
// time of 0 makes a solve that ends undecided.
solver::Budget Millis(int ms) {
    return solver::Budget{std::chrono::milliseconds(ms), std::size_t{128} << 20};
}

// The tests hand Run a list of steps. A command or key posted in one step takes effect after that
// step returns, so its outcome is read in the next one. What the steps find is kept in locals and
// checked after Run.
class SolverPlayTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }

    // The card of the game in play written as rank and suit ("9c", "10h"; suits c d h s are 1 to
    // 4).
    static std::uint16_t CardId(const std::string& text) {
        // All but the last character is the rank, so "10h" gives "10" and the suit letter h, found
        // at index 2, gives suit 3.
        const std::string rank = text.substr(0, text.size() - 1);
        const int suit = 1 + static_cast<int>(std::string("cdhs").find(text.back()));
        const int value = rank == "A"   ? 1
                          : rank == "J" ? 11
                          : rank == "Q" ? 12
                          : rank == "K" ? 13
                                        : std::stoi(rank);
        // A card's id is its index in the definition's list, and the first match is taken.
        const auto& cards = Game().Definition().cards;
        for (std::size_t id = 0; id < cards.size(); ++id) {
            if (cards[id].suit == suit && cards[id].rank == value) {
                return static_cast<std::uint16_t>(id);
            }
        }
        // Fatal assertions need a void function, so this records a failure and lets the test go on
        // with card 0.
        ADD_FAILURE() << "no card " << text;
        return 0;
    }

    // Selective Castle with four 5s and four 9s on top and no card fitting on another: winnable
    // from the 5s; a 9 on a foundation fixes the base at 9 and buries the 10s for good, while the
    // other 9s can still be played.
    static void ArrangeTheBaseChoice() {
        // The first four piles stay empty as the foundations; the move {9c, 0} in the tests goes
        // to the first of them.
        std::vector<std::vector<std::uint16_t>> piles(4);
        // The last card of a list is the top one. With base 5 such a pile goes up whole as 5, 6,
        // 7, 8, and the 9 follows from the top of the suit's long pile.
        for (const std::string s : {"c", "d", "h", "s"}) {
            piles.push_back({CardId("8" + s), CardId("7" + s), CardId("6" + s), CardId("5" + s)});
        }
        for (const std::string s : {"c", "d", "h", "s"}) {
            std::vector<std::uint16_t> pile;
            // With base 9 the 10 is wanted next but lies under its jack, which cannot go up before
            // it. Nine cards in each of these piles and four in each short one make 36 + 16 = 52,
            // so every card is placed once.
            for (const std::string rank : {"4", "3", "2", "A", "K", "Q", "10", "J", "9"}) {
                pile.push_back(CardId(rank + s));
            }
            piles.push_back(pile);
        }
        // This changes the game without the main window knowing, so the refresh and redraw must
        // follow. The tests set the background budget before calling this function, so that the
        // solve of the new position gets the long limit.
        engine::testing::Arrange(Game(), piles);
        Main().RefreshAfterRestore();
        Main().Field()->Redraw();
    }

    // Waits (in real time) for the background solve to finish, then lets a clock tick collect it.
    static void LetTheVerdictComeIn() {
        // At most 6000 waits of 10 ms, one minute, which matches the 60000 ms background budget of
        // the tests. A solve still running after that is no failure here; the checks on the
        // verdict catch it.
        for (int i = 0; i < 6000 && Main().Solver().Running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The device's clock is moved by hand and does not follow the real sleeps above, so
        // without this no tick would pick up the result.
        headless::Advance(100);
    }

    // Reads the stored record from the registry. A game with no stored value gives a default
    // record instead of a failure.
    static records::GameStatistics Statistics(const std::u16string& game) {
        const auto bytes =
            Value(std::u16string(records::testing::kBase) + u"\\statistics\\" + game, u"data");
        records::GameStatistics statistics;
        if (bytes) {
            records::GameStatistics::FromBytes(*bytes, statistics);
        }
        return statistics;
    }
};

TEST_F(SolverPlayTest, TheWorkerIsCancelledByANewPositionAndJoinedAtOnce) {
    StorePreferences({{u"timedGame", {0}}});
    std::optional<BackgroundSolver::Finished> second;
    // Each flag starts at the opposite of what is expected, so a step that never ran fails the
    // test.
    bool runningAfterStart = false;
    bool runningAfterCancel = true;
    bool runningAtClose = false;
    Run({[&] {
             Game().NewGame(1);  // a deal that takes the solver a while
             BackgroundSolver worker;
             // The number after the position comes back in the result's position field, which is
             // how the test tells the solves apart.
             worker.Start(CopyPosition(Game(), Main().DefinitionBytes(), Main().CardMetrics()), 1,
                          Millis(60000));
             runningAfterStart = worker.Running();
             // A new position cancels the running solve: only its own result comes.
             worker.Start(CopyPosition(Game(), Main().DefinitionBytes(), Main().CardMetrics()), 2,
                          Millis(0));
             // Polls for up to 1000 × 5 ms = 5 seconds and stops at the first result. Its number
             // must be 2, which shows that solve 1 delivered nothing.
             for (int i = 0; i < 1000 && !second; ++i) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                 second = worker.TakeResult();
             }
             worker.Start(CopyPosition(Game(), Main().DefinitionBytes(), Main().CardMetrics()), 3,
                          Millis(60000));
             worker.Cancel();
             // Read straight after Cancel with no wait: neither a running solve nor a leftover
             // result may remain.
             runningAfterCancel = worker.Running() || worker.TakeResult().has_value();
             worker.Start(CopyPosition(Game(), Main().DefinitionBytes(), Main().CardMetrics()), 4,
                          Millis(60000));
             // Leaving the scope cancels and joins the solve still running.
         },
         [&] {
             // The program's own worker: a new deal cancels the solve of the old one and starts
             // one of its own; the close below cancels that one and joins it.
             Main().Budgets().background = Millis(60000);
             Main().NewGame(3, true);  // deals the solver takes long over
             Main().NewGame(4, true);
             runningAtClose = Main().Solver().Running();
         }});
    EXPECT_TRUE(runningAfterStart);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->position, 2u);
    EXPECT_EQ(second->result.verdict, Verdict::kUndecided);
    EXPECT_FALSE(runningAfterCancel);
    EXPECT_TRUE(runningAtClose) << "the program closed with a solve running";
}

TEST_F(SolverPlayTest, WinnableDealsOnlyOnATinyBudgetDealsTheLastNumberDrawn) {
    StorePreferences({{u"timedGame", {0}}});
    std::vector<std::uint32_t> numbers;
    std::vector<bool> dealtAsNumbered;
    bool busyAfter = true;
    // Presses New Game and then deals the drawn number again directly in the engine. The record is
    // taken before that second deal replaces the game; equal records show that the number alone
    // gives the same deal.
    const auto newGame = [&] {
        Command(resource_ids::IDM_NEW_GAME);
        busyAfter = headless::BusyShown();
        const std::uint32_t number = Main().Prefs().curGameNumber;
        numbers.push_back(number);
        // The deal in play is that number's deal, from its start.
        const std::vector<std::uint8_t> dealt = GameRecord();
        Game().NewGame(number);
        dealtAsNumbered.push_back(GameRecord() == dealt && Game().GameHistory().Empty());
    };
    Run({[&] {
             // No time at all: the first number drawn. A little: a few numbers, none proven.
             Main().Prefs().winnableOnly = 1;
             Main().Budgets().perDeal = Millis(0);
             Main().Budgets().search = std::chrono::milliseconds(0);
             newGame();
             headless::Advance(1000);  // another tick count: another first number
         },
         [&] {
             Main().Budgets().perDeal = Millis(1);
             Main().Budgets().search = std::chrono::milliseconds(30);
             newGame();
         }});
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_NE(numbers[0], 0u);
    EXPECT_NE(numbers[1], 0u);
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_EQ(dealtAsNumbered, (std::vector<bool>{true, true}));
    EXPECT_FALSE(busyAfter) << "the busy cursor went with the wait";
    // The first New Game gives up the deal the program started with, the second gives up the first
    // number drawn. The deal still in play at the end is not counted, hence 2.
    EXPECT_EQ(Statistics(u"Fortalis").played, 2) << "each New Game abandoned a deal";
}

TEST_F(SolverPlayTest, WinnableDealsOnlyDealsAProvenDeal) {
    StorePreferences({{u"timedGame", {0}}});
    Verdict proven = Verdict::kUndecided;
    Run({[&] {
        Main().Prefs().winnableOnly = 1;
        Main().Budgets().perDeal = Millis(1000);
        Main().Budgets().search = std::chrono::milliseconds(60000);
        Command(resource_ids::IDM_NEW_GAME);
        auto copy = CopyPosition(Game(), Main().DefinitionBytes(), Main().CardMetrics());
        // Solves the deal afresh on a copy, with 5000 ms against the 1000 ms the search had for
        // each deal, so a proof that just fitted there has room here.
        proven = solver::Solve(*copy, Millis(5000)).verdict;
    }});
    EXPECT_EQ(proven, Verdict::kWinnable);
}

TEST_F(SolverPlayTest, AMoveThatLosesAWinnableDealIsTakenBackFromTheWarning) {
    StorePreferences(
        {{u"timedGame", {0}}, {u"gameType", records::testing::Dword(kSelectiveCastle)}});
    std::optional<Verdict> before;
    std::vector<std::uint8_t> winnable;
    std::u16string warning;
    std::vector<std::uint8_t> afterUndo;
    Run({[&] {
             Main().Budgets().background = Millis(60000);
             ArrangeTheBaseChoice();
             LetTheVerdictComeIn();
         },
         [&] {
             // Verdict and record must be read before the move, since both belong to the position
             // that Undo has to bring back.
             before = Main().KnownVerdict();
             winnable = GameRecord();
             // A failed assertion here leaves just this step; the later steps still run.
             ASSERT_TRUE(Main().PlayMove({CardId("9c"), 0}));
             LetTheVerdictComeIn();
         },
         [&] {
             warning = FrameTitle();
             headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                               "dialog-deal-lost-qvga.png");
             FrameCommand(resource_ids::IDM_UNDO);
         },
         [&] { afterUndo = GameRecord(); }});
    EXPECT_EQ(before, Verdict::kWinnable);
    EXPECT_EQ(warning, u"Deal Lost");
    EXPECT_EQ(afterUndo, winnable) << "Undo took the move back";
}

TEST_F(SolverPlayTest, TheWarningCanBeTurnedOff) {
    StorePreferences({{u"timedGame", {0}},
                      {u"gameType", records::testing::Dword(kSelectiveCastle)},
                      {u"warnLost", {0}}});
    std::optional<Verdict> after;
    // The expected title is empty, so the start value is a different text that a skipped step
    // would leave behind.
    std::u16string onTop = u"?";
    std::u16string solveSays;
    Run({[&] {
             Main().Budgets().background = Millis(60000);
             ArrangeTheBaseChoice();
             LetTheVerdictComeIn();
         },
         [&] {
             ASSERT_TRUE(Main().PlayMove({CardId("9c"), 0}));
             LetTheVerdictComeIn();
         },
         [&] {
             onTop = FrameTitle();
             after = Main().KnownVerdict();
             // The lost verdict is already known, so Solve answers with a message box. The next
             // step reads its caption and closes it with Return.
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_SOLVE, 0);
         },
         [&] {
             solveSays = BoxCaption();
             headless::Key(VK_RETURN);
         }});
    EXPECT_EQ(after, Verdict::kLost);
    EXPECT_EQ(onTop, u"");
    EXPECT_EQ(solveSays, u"Solve") << "Solve says that the deal is lost";
}

TEST_F(SolverPlayTest, TheFirstHintIsTheWinningMoveThenEveryMoveInTurn) {
    StorePreferences(
        {{u"timedGame", {0}}, {u"gameType", records::testing::Dword(kSelectiveCastle)}});
    engine::FoundMove best;
    engine::FoundMove second;
    // Any value but 0 serves as the start, because 0 is the expected cursor.
    std::uint16_t cursor = 99;
    int bestRank = 0;
    Run({[&] {
             Main().Budgets().background = Millis(60000);
             ArrangeTheBaseChoice();
             LetTheVerdictComeIn();
         },
         [&] {
             // The winning move can be offered first only once the verdict is in, so the test
             // stops here without it.
             ASSERT_EQ(Main().KnownVerdict(), Verdict::kWinnable);
             Command(resource_ids::IDM_NEXT_MOVE);
             best = Main().LastHint();
             bestRank = Game().Definition().cards[best.source].rank;
             // Taken between the two presses: the first hint must leave the cursor at 0, and the
             // second press then starts the cycle.
             cursor = Main().HintCursor();
             Command(resource_ids::IDM_NEXT_MOVE);
             second = Main().LastHint();
         }});
    EXPECT_EQ(bestRank, 5) << "only a 5 on the foundation wins";
    EXPECT_EQ(cursor, 0u) << "the cycle through every move starts at the next press";
    EXPECT_NE(second, engine::FoundMove{});
}

TEST_F(SolverPlayTest, TheSolutionPlaysToAWinThatCountsNowhereOrStopsAtAKey) {
    StorePreferences(
        {{u"timedGame", {0}}, {u"gameType", records::testing::Dword(kSelectiveCastle)}});
    std::u16string won;
    std::uint32_t stoppedSteps = 0;
    bool stoppedWon = true;
    Run({[&] {
             Main().Budgets().background = Millis(60000);
             ArrangeTheBaseChoice();
             LetTheVerdictComeIn();
         },
         [&] {
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_SOLVE, 0);
             // Queued behind the Solve command, so the solution is already playing when the key
             // arrives.
             headless::Key(VK_ESCAPE);  // comes in after the first move
         },
         [&] {
             stoppedWon = Game().IsWon();
             stoppedSteps = 0;
             // One move can leave several history entries. Adding up stepStart counts the moves
             // and not the entries.
             for (const engine::HistoryEntry& entry : Game().GameHistory().Entries()) {
                 stoppedSteps += entry.stepStart;
             }
             // Solve again from the position after that first move, this time with no key to stop
             // it, so it plays on to the win.
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_SOLVE, 0);
         },
         [&] {
             won = FrameTitle();
             headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                               "solution-won-qvga.png");
             FrameCommand(resource_ids::IDM_NEW_GAME);
         }});
    EXPECT_FALSE(stoppedWon);
    EXPECT_EQ(stoppedSteps, 1u) << "the key stopped the solution after its first move";
    EXPECT_EQ(won, u"Congratulations!");
    // Read after the program has closed, so neither the win nor the New Game that left the dialog
    // has added to the statistics.
    EXPECT_EQ(Statistics(u"Selective Castle").played, 0) << "a solved game counts nowhere";
    EXPECT_FALSE(Value(std::u16string(records::testing::kBase) + u"\\bestScores\\Selective Castle",
                       u"data"));
}

}  // namespace
}  // namespace app::testing
