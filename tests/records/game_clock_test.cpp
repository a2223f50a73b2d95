// The game clock: counting whole seconds between ticks, pauses, the timed game and its text.
#include "records/game_clock.h"

#include <gtest/gtest.h>

#include "ce/window.h"
#include "device/headless.h"

namespace records {
namespace {

// The fields are whether the game is timed, its limit in minutes and whether the timer is shown.
// The 3 has no effect while the first is false.
constexpr GameClock::Settings kUntimed{false, 3, true};

// A clock that has taken its first reading at second 1000.
GameClock Running(std::uint32_t elapsed = 0) {
    GameClock clock;
    clock.Restart(elapsed);
    // Only sets the reference second, so the elapsed time is still the value passed in and the
    // next tick counts from 1000.
    clock.Tick(1000, kUntimed, false);
    return clock;
}

TEST(GameClock, CountsWholeSecondsBetweenTicksAndSkipsPauses) {
    GameClock clock;
    EXPECT_EQ(clock.Tick(1000, kUntimed, false).redraw, false) << "suspended until a deal";
    clock.Restart(0);
    EXPECT_FALSE(clock.Tick(1000, kUntimed, false).redraw) << "the first tick takes a reading";
    EXPECT_FALSE(clock.Tick(1000, kUntimed, false).redraw) << "the same second";
    EXPECT_TRUE(clock.Tick(1001, kUntimed, false).redraw);
    // Ticks may be missed: the step from 1001 to 1004 adds 3, which makes 4 with the second
    // counted before.
    EXPECT_TRUE(clock.Tick(1004, kUntimed, false).redraw);
    EXPECT_EQ(clock.Elapsed(), 4u);

    clock.Suspend();  // a menu opens
    EXPECT_FALSE(clock.Tick(1010, kUntimed, false).redraw);
    // Resuming does not count by itself. The tick at 1020 becomes the new reference, so the pause
    // is left out and 1021 adds just one second.
    clock.Resume();
    EXPECT_FALSE(clock.Tick(1020, kUntimed, false).redraw) << "only a reading after the pause";
    clock.Tick(1021, kUntimed, false);
    EXPECT_EQ(clock.Elapsed(), 5u);

    // A reading below the last one is taken as a new reference too. Subtracting it would give a
    // negative step, or a huge one in unsigned arithmetic. The tick at 901 then adds one.
    EXPECT_FALSE(clock.Tick(900, kUntimed, false).redraw) << "the system clock was set back";
    clock.Tick(901, kUntimed, false);
    EXPECT_EQ(clock.Elapsed(), 6u);
}

TEST(GameClock, RedrawsOnlyWhenShownAndNotUnderADrag) {
    struct Case {
        bool showTimer;
        bool dragging;
        bool redraw;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        GameClock clock = Running();
        EXPECT_EQ(clock.Tick(1001, {false, 3, c.showTimer}, c.dragging).redraw, c.redraw);
        EXPECT_EQ(clock.Elapsed(), 1u) << "counts all the same";
    }
}

TEST(GameClock, ATimedGameAsksForItsEndOnceTheLimitIsReached) {
    for (const bool showTimer : {true, false}) {
        const GameClock::Settings oneMinute{true, 1, showTimer};
        // Two seconds short of the one-minute limit: 1001 makes 59, and 1002 makes 60, which
        // already counts as reached. Hiding the timer must not change this.
        GameClock clock = Running(58);
        EXPECT_FALSE(clock.Tick(1001, oneMinute, false).checkGameEnd);
        EXPECT_FALSE(clock.TimeIsUp(oneMinute));
        EXPECT_TRUE(clock.Tick(1002, oneMinute, false).checkGameEnd);
        EXPECT_TRUE(clock.TimeIsUp(oneMinute));
        EXPECT_FALSE(clock.TimeIsUp(kUntimed));
    }
}

TEST(GameClock, TextShowsTheElapsedOrTheRemainingSeconds) {
    struct Case {
        GameClock::Settings settings;
        std::uint32_t elapsed;
        std::u16string text;
    };
    // A timed game shows the limit minus the elapsed time: 180 - 10 is 170, or 2:50. Past the
    // limit, as with 75 of 60 seconds, it stays at 0:00 instead of going below. Hours are never
    // split off.
    const Case cases[] = {
        {kUntimed, 0, u"0:00"},
        {kUntimed, 125, u"2:05"},
        {kUntimed, 3600, u"60:00"},
        {{true, 3, true}, 10, u"2:50"},
        {{true, 1, true}, 60, u"0:00"},
        {{true, 1, true}, 75, u"0:00"},
        {{true, 1440, true}, 0, u"1440:00"},
    };
    for (const Case& c : cases) {
        GameClock clock;
        clock.Restart(c.elapsed);
        EXPECT_EQ(clock.Text(c.settings), c.text) << c.elapsed;
    }
}

TEST(GameClock, CatchingUpCountsUpToNowUnlessAPauseIsPending) {
    GameClock clock = Running(10);
    // Adds the 3 seconds since the reading at 1000 without waiting for a tick. After Suspend the
    // same call must leave the count alone.
    clock.CatchUp(1003);
    EXPECT_EQ(clock.Elapsed(), 13u);
    clock.Suspend();
    clock.CatchUp(1100);
    EXPECT_EQ(clock.Elapsed(), 13u);
}

TEST(GameClock, WallClockFollowsTheDevicesSystemTime) {
    // Runs first, so that the time set below applies to the simulated device.
    ce::headless::Start("qvga");
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 1;
    time.wDay = 2;
    time.wHour = 3;
    time.wMinute = 4;
    time.wSecond = 5;
    ce::headless::SetSystemTime(time);
    // The time set above as seconds since the start of 1970, with no time zone offset applied.
    EXPECT_EQ(WallClockSeconds(), 1767323045);
    ce::headless::Advance(2500);
    // 2500 milliseconds add only 2, because the started second is dropped.
    EXPECT_EQ(WallClockSeconds(), 1767323047);
}

}  // namespace
}  // namespace records
