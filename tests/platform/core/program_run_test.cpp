// A whole program on the headless device: its own message loop, scripted steps between idle
// moments, a nested (modal) loop inside a handler, and the close at the end.
#include <gtest/gtest.h>

#include "ce/windows.h"
#include "device/headless.h"

namespace {

namespace headless = ce::headless;

// Counters shared by the window procedure and the test's steps. They live in a global, so the test
// resets them before it runs the program.
struct Program {
    int ticks = 0;
    int taps = 0;
    int tapsInNestedLoop = 0;
    bool nested = false;
    bool closed = false;
} program;

LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
        case WM_TIMER:
            ++program.ticks;
            return 0;
        case WM_LBUTTONDOWN:
            ++program.taps;
            // The first tap inside the nested loop ends it: the loop looks at this flag again once
            // DispatchMessageW returns. Taps outside it are merely counted.
            if (program.nested) {
                ++program.tapsInNestedLoop;
                program.nested = false;
            }
            return 0;
        case WM_USER: {
            // What a modal dialog does: its own loop until it is done.
            program.nested = true;
            MSG msg;
            // The flag is tested first, so after the ending tap the loop does not wait for one
            // more message. Timer messages still reach MainProc from here and go on counting.
            while (program.nested && GetMessageW(&msg, nullptr, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            return 0;
        }
        case WM_CLOSE:
            program.closed = true;
            // DestroyWindow sends WM_DESTROY before it returns. That case posts the quit message
            // with the tick count, which becomes TestMain's return value.
            DestroyWindow(h);
            return 0;
        case WM_DESTROY:
            KillTimer(h, 1);
            PostQuitMessage(program.ticks);
            return 0;
        default:
            return DefWindowProcW(h, m, w, l);
    }
}

int WINAPI TestMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    // A second copy hands over to the first, as the program does.
    if (HWND first = FindWindowW(u"RunMain", nullptr)) {
        SetForegroundWindow(first);
        return -5;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.lpszClassName = u"RunMain";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, u"RunMain", u"Run", 0, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                             nullptr, instance, nullptr);
    ShowWindow(h, show);
    SetTimer(h, 1, 50, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

TEST(RunProgram, StepsRunWhenTheProgramIsIdle) {
    headless::Start("qvga");
    program = Program{};
    // A bar of the device's shell, there before the program: it is not the program's window.
    WNDCLASSW bar{};
    bar.lpfnWndProc = DefWindowProcW;
    bar.lpszClassName = u"ShellBar";
    RegisterClassW(&bar);
    // The bar covers the top 26 rows and stays above ordinary windows, so the taps below use y =
    // 100.
    ASSERT_TRUE(CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"ShellBar", u"",
                                WS_POPUP | WS_VISIBLE, 0, 0, 240, 26, nullptr, nullptr, nullptr,
                                nullptr));
    // Filled in by the first step, since the window does not exist before RunProgram; later steps
    // and the final check use it.
    HWND main = nullptr;
    const int result = headless::RunProgram(
        TestMain, {[&] {
                       main = FindWindowW(u"RunMain", nullptr);
                       RECT r;
                       GetWindowRect(main, &r);
                       EXPECT_EQ(r.right, 240) << "CW_USEDEFAULT fills the screen";
                       headless::Advance(1000);
                   },
                   [&] {
                       EXPECT_EQ(program.ticks, 20) << "every period of the virtual second";
                       EXPECT_EQ(headless::Now(), 1000u);
                       // The tap is queued before WM_USER and so is counted before the nested loop
                       // opens: taps becomes 1, tapsInNestedLoop stays 0.
                       headless::Tap(10, 100);
                       PostMessageW(main, WM_USER, 0, 0);
                   },
                   [&] {
                       EXPECT_TRUE(program.nested)
                           << "this step runs inside the handler's own loop";
                       headless::Advance(100);
                   },
                   [&] { headless::Tap(20, 100); },
                   [&] { EXPECT_EQ(headless::RunProgram(TestMain, {}), -5) << "a second copy"; },
                   [&] {
                       EXPECT_FALSE(program.nested) << "the nested loop ended on the tap";
                       EXPECT_EQ(program.taps, 2);
                   }});
    EXPECT_TRUE(program.closed) << "after the last step the main window is closed";
    EXPECT_EQ(program.tapsInNestedLoop, 1);
    // 20 ticks from the first 1000 ms and 2 from the 100 ms spent in the nested loop, at one per
    // 50 ms.
    EXPECT_EQ(result, 22);
    EXPECT_FALSE(IsWindow(main));
}

}  // namespace
