// Timers and clocks on the headless device's virtual clock.
#include <gtest/gtest.h>

#include "recorder.h"

namespace {

using ce::testing::Recorder;
namespace headless = ce::headless;

// Counts the WM_TIMER messages the window procedure received since the last Clear; one taken from
// the queue but not dispatched does not count.
int Ticks(const Recorder& rec, HWND h, WPARAM id) {
    int n = 0;
    for (const auto& r : rec.All()) {
        n += (r.window == h && r.message == WM_TIMER && r.wParam == id) ? 1 : 0;
    }
    return n;
}

TEST(Timer, FiresAtItsPeriodOnTheVirtualClock) {
    Recorder rec;
    HWND h = rec.Create(0, 0, 0, 10, 10);
    ASSERT_EQ(SetTimer(h, 1, 50, nullptr), 1u);
    ASSERT_EQ(SetTimer(h, 2, 120, nullptr), 2u);
    headless::RunUntilIdle();
    EXPECT_EQ(Ticks(rec, h, 1), 0) << "nothing is due before the clock moves";

    headless::Advance(49);
    EXPECT_EQ(Ticks(rec, h, 1), 0);
    headless::Advance(1);
    EXPECT_EQ(Ticks(rec, h, 1), 1);
    // The clock is now at 1000 ms: 1000 / 50 = 20 ticks for the first timer, and 1000 / 120 gives
    // 8 whole periods for the second.
    headless::Advance(950);
    EXPECT_EQ(Ticks(rec, h, 1), 20);
    EXPECT_EQ(Ticks(rec, h, 2), 8);
    EXPECT_EQ(GetTickCount(), 1000u);

    // Setting a timer again restarts its period; killing it stops it.
    headless::Advance(30);
    // At 1030 ms the next tick was due at 1050; starting over moves it to 1080. So 1070 still
    // shows 20 ticks and 1080 brings the 21st.
    SetTimer(h, 1, 50, nullptr);
    headless::Advance(40);
    EXPECT_EQ(Ticks(rec, h, 1), 20);
    headless::Advance(10);
    EXPECT_EQ(Ticks(rec, h, 1), 21);
    EXPECT_TRUE(KillTimer(h, 1));
    EXPECT_FALSE(KillTimer(h, 1));
    headless::Advance(500);
    EXPECT_EQ(Ticks(rec, h, 1), 21);

    // A late loop gets one message, not a burst.
    rec.Clear();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(h);
    HWND late = rec.Create(0, 0, 0, 10, 10);
    SetTimer(late, 5, 10, nullptr);
    // A hundred periods of 10 ms pass here, yet one WM_TIMER is delivered.
    Sleep(1000);  // the headless clock moves with Sleep, but nothing runs meanwhile
    headless::RunUntilIdle();
    EXPECT_EQ(Ticks(rec, late, 5), 1);
    DestroyWindow(late);
    headless::Advance(100);
    EXPECT_EQ(Ticks(rec, late, 5), 1) << "a destroyed window's timers are gone";
}

// A timer procedure gets no context pointer, so its calls are collected in a global.
std::vector<std::pair<HWND, UINT_PTR>> procCalls;
void CALLBACK OnTick(HWND h, UINT message, UINT_PTR id, DWORD) {
    EXPECT_EQ(message, WM_TIMER);
    procCalls.emplace_back(h, id);
}

TEST(Timer, WithoutAWindowCallsItsProcedure) {
    Recorder rec;
    procCalls.clear();
    // Without a window the system picks the id; the returned one names the timer in OnTick and
    // KillTimer.
    const UINT_PTR id = SetTimer(nullptr, 0, 100, OnTick);
    ASSERT_NE(id, 0u);
    const UINT_PTR other = SetTimer(nullptr, 0, 100, OnTick);
    EXPECT_NE(other, id) << "each new thread timer gets its own id";
    // Stopped before the clock moves, so that the calls at 100 and 200 ms, within the 250 below,
    // come from `id` alone.
    KillTimer(nullptr, other);
    headless::Advance(250);
    EXPECT_EQ(procCalls, (std::vector<std::pair<HWND, UINT_PTR>>{{nullptr, id}, {nullptr, id}}));
    EXPECT_TRUE(KillTimer(nullptr, id));

    // A posted WM_TIMER naming an unknown procedure calls nothing.
    procCalls.clear();
    // Both timers are gone by now, so the message names a real function that no timer uses.
    // Dispatching must not call it just because lParam holds its address.
    PostMessageW(nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(OnTick));
    headless::RunUntilIdle();
    EXPECT_TRUE(procCalls.empty());
}

TEST(Clock, SystemTimeFollowsTheVirtualClock) {
    Recorder rec;
    // The third field is the day of the week, left at 0. 59.5 s plus 0.7 s carries through to the
    // new year at 0.2 s, and the 5 read back is a Friday, worked out from the date.
    SYSTEMTIME start{2026, 12, 0, 31, 23, 59, 59, 500};
    headless::SetSystemTime(start);
    headless::Advance(700);
    SYSTEMTIME now;
    GetSystemTime(&now);
    EXPECT_EQ((std::vector<int>{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                                now.wSecond, now.wMilliseconds, now.wDayOfWeek}),
              (std::vector<int>{2027, 1, 1, 0, 0, 0, 200, 5}));
    headless::SetLocalOffsetMinutes(90);
    GetLocalTime(&now);
    EXPECT_EQ((std::vector<int>{now.wDay, now.wHour, now.wMinute}), (std::vector<int>{1, 1, 30}));
}

TEST(Clock, SystemTimeToFileTime) {
    struct Case {
        SYSTEMTIME time;
        bool valid;
        std::uint64_t expected;  // 100-ns intervals since 1601
    };
    // 2000 is a leap year as it divides by 400, 2001 is not. The other refused cases have month
    // 13, hour 24 and a year before the count starts.
    const Case cases[] = {
        {{1601, 1, 0, 1, 0, 0, 0, 0}, true, 0},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, true, 116444736000000000ull},
        {{2000, 2, 0, 29, 12, 30, 15, 250}, true, 125963010152500000ull},
        {{2001, 2, 0, 29, 0, 0, 0, 0}, false, 0},
        {{2000, 13, 0, 1, 0, 0, 0, 0}, false, 0},
        {{2000, 1, 0, 1, 24, 0, 0, 0}, false, 0},
        {{1600, 12, 0, 31, 0, 0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        FILETIME ft{};
        EXPECT_EQ(SystemTimeToFileTime(&c.time, &ft), c.valid ? TRUE : FALSE) << c.time.wYear;
        if (c.valid) {
            const std::uint64_t value = (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
            EXPECT_EQ(value, c.expected) << c.time.wYear;
            SYSTEMTIME back{};
            ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
            // The day of the week is left out: the 2000 case passes 0, though that date was a
            // Tuesday.
            EXPECT_EQ((std::vector<int>{back.wYear, back.wMonth, back.wDay, back.wHour,
                                        back.wMinute, back.wSecond, back.wMilliseconds}),
                      (std::vector<int>{c.time.wYear, c.time.wMonth, c.time.wDay, c.time.wHour,
                                        c.time.wMinute, c.time.wSecond, c.time.wMilliseconds}));
        }
    }
}

}  // namespace
