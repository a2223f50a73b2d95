// The end of a game: won, lost or out of time, what the statistics and the best times record,
// which dialog is offered and which deal follows.
#include "records/game_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/registry_store.h"
#include "registry_fixture.h"
#include "resources/ids.h"

namespace records {
namespace {

using testing::kBase;

// The main window's side, scripted: the game's state, the player's answers, and a log of what
// the examination asked for.
class ScriptedHost final : public GameEndHost {
  public:
    explicit ScriptedHost(Preferences& prefs, GameClock& clock) : prefs_(prefs), clock_(clock) {}

    bool won = false;
    bool movesLeft = true;
    bool nameConfirmed = true;
    std::u16string typedName = u"Winner";
    int choice = 0;  // the command chosen in the loss or time-up message
    bool undoWorks = true;
    std::vector<std::string> log;

    bool IsWon() override { return won; }
    bool AnyMoveLeft() override { return movesLeft; }
    void RebuildNavigator() override { log.push_back("navigator"); }
    // A confirmed name reaches the examination through prefs_.lastEnteredName; the return value
    // only tells whether the player confirmed. Cancelling leaves the preference as it was. The
    // logged seconds let a test check the time that was offered.
    bool AskWinnerName(std::uint32_t seconds) override {
        log.push_back("name " + std::to_string(seconds));
        if (nameConfirmed) {
            prefs_.lastEnteredName = typedName;
        }
        return nameConfirmed;
    }
    void ShowBestTimes() override { log.push_back("best times"); }
    void ShowWin() override { log.push_back("win"); }
    // The entry records the clock's state while the message is open, so the expected text also
    // proves that the clock was stopped before the player was asked.
    int ShowLoss() override {
        log.push_back(clock_.IsSuspended() ? "loss (clock stopped)" : "loss");
        return choice;
    }
    int ShowTimeUp() override {
        log.push_back(clock_.IsSuspended() ? "time up (clock stopped)" : "time up");
        return choice;
    }
    bool Undo() override {
        log.push_back(undoWorks ? "undo" : "no undo");
        return undoWorks;
    }
    // The number tells the deals apart in the log: 0 for a new game, curGameNumber for a restart
    // of the same one. The clock starts again from zero either way.
    void NewGame(std::uint32_t gameNumber) override {
        log.push_back("deal " + std::to_string(gameNumber));
        clock_.Restart(0);
    }
    void ResetHintCursor() override { log.push_back("hint 0"); }

  private:
    Preferences& prefs_;
    GameClock& clock_;
};

class GameEndTest : public testing::RegistryTest {
  protected:
    GameEndTest() {
        prefs_.curGameNumber = 4711;
        prefs_.playMode = 1;
        StartClock();
    }
    // A fresh deal whose clock took its first reading at kNow.
    void StartClock() {
        clock_.Restart(0);
        clock_.Tick(kNow, ClockSettings(prefs_), false);
        now_ = kNow;
    }
    // The seconds count from kNow, not from the previous call. now_ moves along, so the
    // examination sees no time beyond this tick unless a test advances now_ itself.
    void Elapse(std::uint32_t seconds) {
        clock_.Tick(kNow + seconds, ClockSettings(prefs_), false);
        now_ = kNow + seconds;
    }
    GameEnd Examine() { return ExamineGameEnd(host_, clock_, prefs_, records_, now_); }

    static constexpr std::int64_t kNow = 1'800'000'000;
    RegistryKeyValueStore registry_;
    GameRecords records_{registry_, kBase, u"Fortalis"};
    Preferences prefs_;
    GameClock clock_;
    ScriptedHost host_{prefs_, clock_};
    std::int64_t now_ = kNow;
};

using Log = std::vector<std::string>;

TEST_F(GameEndTest, AWinIsTimedToNowRecordedAndOffersTheBestTimes) {
    host_.won = true;
    Elapse(100);
    // The last tick stood at 100 seconds and the examination is given a time 2 seconds later, so
    // 102 must appear in the name prompt, the statistics and the table alike.
    now_ += 2;  // the win came between two ticks
    EXPECT_EQ(Examine(), GameEnd::kWon);
    EXPECT_EQ(host_.log, (Log{"name 102", "best times", "deal 0", "hint 0"}));
    EXPECT_EQ(records_.statistics.Read(), (GameStatistics{1, 1, 102}));
    BestTimesTable expected;
    expected.Insert(u"Winner", 102);
    EXPECT_EQ(records_.bestTimes.Read(), expected);
}

TEST_F(GameEndTest, AWinThatIsNotListedShowsTheMessageOrNothingWhenTheNameIsCancelled) {
    // Ten entries of 1 to 10 seconds fill the table, so the win at 50 seconds is slower than each
    // of them: no name is asked for and the plain message appears.
    BestTimesTable full = records_.bestTimes.Read();
    for (std::uint32_t seconds = 1; seconds <= 10; ++seconds) {
        records_.bestTimes.Insert(full, u"Fast", seconds);
    }
    host_.won = true;
    Elapse(50);
    EXPECT_EQ(Examine(), GameEnd::kWon);
    EXPECT_EQ(host_.log, (Log{"win", "deal 0", "hint 0"}));

    // An empty table would take the 60 seconds, so the name is asked for this time, and cancelling
    // it leaves the table empty.
    records_.bestTimes.Clear(full);
    host_.log.clear();
    host_.nameConfirmed = false;
    StartClock();
    Elapse(60);
    EXPECT_EQ(Examine(), GameEnd::kWon);
    EXPECT_EQ(host_.log, (Log{"name 60", "deal 0", "hint 0"})) << "no list, no message";
    EXPECT_EQ(records_.bestTimes.Read(), BestTimesTable{}) << "the table is unchanged";
    // Both wins count although neither was listed: 50 + 60 = 110 seconds.
    EXPECT_EQ(records_.statistics.Read(), (GameStatistics{2, 2, 110}));
}

TEST_F(GameEndTest, ALossOffersNewGameRestartOrUndo) {
    struct Case {
        int choice;
        bool undoWorks;
        GameEnd end;
        Log log;
        GameStatistics statistics;
    };
    // The statistics read played, won, seconds. A choice of 0 deals anew like IDM_NEW_GAME. An
    // undo that works leaves the statistics empty because the game goes on; one that fails is
    // recorded as a loss and followed by a new deal.
    const Case cases[] = {
        {resource_ids::IDM_NEW_GAME,
         true,
         GameEnd::kLost,
         {"loss (clock stopped)", "deal 0", "hint 0"},
         {1, 0, 30}},
        {0, true, GameEnd::kLost, {"loss (clock stopped)", "deal 0", "hint 0"}, {1, 0, 30}},
        {resource_ids::IDM_RESTART,
         true,
         GameEnd::kLost,
         {"loss (clock stopped)", "deal 4711", "hint 0"},
         {1, 0, 30}},
        {resource_ids::IDM_UNDO,
         true,
         GameEnd::kUndone,
         {"loss (clock stopped)", "undo", "hint 0"},
         {}},
        {resource_ids::IDM_UNDO,
         false,
         GameEnd::kLost,
         {"loss (clock stopped)", "no undo", "deal 0", "hint 0"},
         {1, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        records_.statistics.Clear();
        host_.log.clear();
        StartClock();
        Elapse(30);
        host_.movesLeft = false;
        host_.choice = c.choice;
        host_.undoWorks = c.undoWorks;
        EXPECT_EQ(Examine(), c.end);
        EXPECT_EQ(host_.log, c.log);
        EXPECT_EQ(records_.statistics.Read(), c.statistics);
        // The undo case makes no new deal, and the scripted Undo does not touch the clock, so
        // there it is the examination that sets it running again.
        EXPECT_FALSE(clock_.IsSuspended());
    }
    // After a successful undo the clock goes on from where it stopped, skipping the dialog.
    StartClock();
    Elapse(30);
    // movesLeft is still false from the loop, so this position counts as lost again.
    host_.choice = resource_ids::IDM_UNDO;
    host_.undoWorks = true;
    ASSERT_EQ(Examine(), GameEnd::kUndone);
    // The first tick after the message only gives a new starting point and the second adds one
    // second: 30 + 0 + 1 = 31, where counting the pause would give 501.
    clock_.Tick(kNow + 500, ClockSettings(prefs_), false);
    clock_.Tick(kNow + 501, ClockSettings(prefs_), false);
    EXPECT_EQ(clock_.Elapsed(), 31u);
}

TEST_F(GameEndTest, TimeUpRecordsTheLimitAndALossOrAWinComesFirst) {
    prefs_.timedGame = 1;
    // The limit is in minutes, so the game is out of time at 60 seconds.
    prefs_.timeLimit = 1;
    struct Case {
        const char* what;
        bool won;
        bool movesLeft;
        int choice;
        GameEnd end;
        Log log;
        GameStatistics statistics;
    };
    // The cases are examined at 75 seconds, 15 past the limit. A game that ends by time is
    // recorded with the limit, 60; a loss or a win at that moment takes precedence and keeps its
    // 75 seconds.
    const Case cases[] = {
        {"time up",
         false,
         true,
         resource_ids::IDM_NEW_GAME,
         GameEnd::kTimeUp,
         {"time up (clock stopped)", "deal 0", "hint 0"},
         {1, 0, 60}},
        {"time up, restart",
         false,
         true,
         resource_ids::IDM_RESTART,
         GameEnd::kTimeUp,
         {"time up (clock stopped)", "deal 4711", "hint 0"},
         {1, 0, 60}},
        {"lost at the same time",
         false,
         false,
         resource_ids::IDM_NEW_GAME,
         GameEnd::kLost,
         {"loss (clock stopped)", "deal 0", "hint 0"},
         {1, 0, 75}},
        {"won on the last move",
         true,
         true,
         0,
         GameEnd::kWon,
         {"name 75", "best times", "deal 0", "hint 0"},
         {1, 1, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records_.statistics.Clear();
        host_.log.clear();
        StartClock();
        Elapse(75);
        host_.won = c.won;
        host_.movesLeft = c.movesLeft;
        host_.choice = c.choice;
        EXPECT_EQ(Examine(), c.end);
        EXPECT_EQ(host_.log, c.log);
        EXPECT_EQ(records_.statistics.Read(), c.statistics);
    }
}

TEST_F(GameEndTest, AGameThatGoesOnOnlyResetsTheHintAndRebuildsTheKeyboardNavigator) {
    struct Case {
        std::uint8_t playMode;
        Log log;
    };
    const Case cases[] = {
        {0, {"hint 0"}},
        {1, {"hint 0"}},
        {2, {"navigator", "hint 0"}},
        {4, {"navigator", "hint 0"}},
        {5, {"navigator", "hint 0"}},
    };
    // With the timer on, 100'000 seconds would be far past the default limit of 3 minutes and end
    // the game instead.
    prefs_.timedGame = 0;
    Elapse(100'000);
    for (const Case& c : cases) {
        host_.log.clear();
        prefs_.playMode = c.playMode;
        EXPECT_EQ(Examine(), GameEnd::kNone);
        EXPECT_EQ(host_.log, c.log) << int{c.playMode};
    }
    EXPECT_EQ(records_.statistics.Read(), GameStatistics{});
}

TEST_F(GameEndTest, AnAbandonedGameCountsAsNotWon) {
    Elapse(42);
    // No host is passed, so no message can appear and no deal follows.
    RecordAbandonedGame(clock_, records_);
    EXPECT_EQ(records_.statistics.Read(), (GameStatistics{1, 0, 42}));
}

}  // namespace
}  // namespace records
