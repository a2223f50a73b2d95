// Stylus and keys: hit-testing, capture, double taps, disabled windows, focus, activation and
// characters.
#include <gtest/gtest.h>

#include "recorder.h"

namespace {

using ce::testing::Received;
using ce::testing::Recorder;
namespace headless = ce::headless;

// Keeps the messages of one window that are in the given list, in the order they arrived, so
// callers can compare by position as well as count them.
std::vector<Received> Only(const Recorder& rec, HWND h, std::initializer_list<UINT> messages) {
    std::vector<Received> out;
    for (const Received& r : rec.All()) {
        if (r.window == h &&
            std::find(messages.begin(), messages.end(), r.message) != messages.end()) {
            out.push_back(r);
        }
    }
    return out;
}

// This deduces a std::initializer_list, whose backing array lives as long as the variable itself.
// At namespace scope that is the whole run, so passing it around is fine.
const auto kStylus = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK};

TEST(Stylus, CaptureReceivesMovesOutsideAsSixteenBitWords) {
    Recorder rec;
    // The capture is taken on the press and given up on the release, as a control that tracks a
    // drag does.
    rec.hook = [](HWND h, UINT m, WPARAM, LPARAM, bool&) -> LRESULT {
        if (m == WM_LBUTTONDOWN) {
            SetCapture(h);
        } else if (m == WM_LBUTTONUP) {
            ReleaseCapture();
        }
        return 0;
    };
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    HWND target = rec.Create(WS_CHILD | WS_VISIBLE, 50, 60, 100, 100, top);
    headless::RunUntilIdle();
    rec.Clear();

    headless::StylusDown(55, 65);
    headless::StylusMove(20, 30);    // left of and above the window
    headless::StylusMove(200, 300);  // right of and below it
    headless::StylusUp(10, 300);
    headless::StylusMove(10, 10);  // no capture any more: goes to the window underneath
    headless::RunUntilIdle();

    // Positions are relative to the target at (50, 60). The press at (55, 65) gives (5, 5); the
    // move to (20, 30) gives (-30, -30), which reads as 65506 in an unsigned 16-bit word; the
    // release at x = 10 gives -40, or 65496. The release carries no MK_LBUTTON, as the button is
    // already up.
    const std::vector<Received> got = Only(rec, target, kStylus);
    ASSERT_EQ(got.size(), 4u);
    struct Expected {
        UINT message;
        WORD x, y;
        WPARAM flags;
    };
    const Expected expected[] = {{WM_LBUTTONDOWN, 5, 5, MK_LBUTTON},
                                 {WM_MOUSEMOVE, 65506, 65506, MK_LBUTTON},
                                 {WM_MOUSEMOVE, 150, 240, MK_LBUTTON},
                                 {WM_LBUTTONUP, 65496, 240, 0}};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << i;
        EXPECT_EQ(LOWORD(got[i].lParam), expected[i].x) << i;
        EXPECT_EQ(HIWORD(got[i].lParam), expected[i].y) << i;
        EXPECT_EQ(got[i].wParam, expected[i].flags) << i;
    }
    // Exactly one move reaches the parent, the one after the release. A larger count would mean
    // that captured moves leaked to it.
    EXPECT_EQ(Only(rec, top, {WM_MOUSEMOVE}).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Only(rec, target, {WM_CAPTURECHANGED}).size(), 1u);
}

TEST(Stylus, GoesToTheTopmostEnabledShownWindow) {
    Recorder rec;
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    HWND lower = rec.Create(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
    HWND upper = rec.Create(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, top);
    // Covers the whole parent but lacks WS_VISIBLE, so it must never be hit, wherever the tap
    // lands.
    HWND hidden = rec.Create(WS_CHILD, 0, 0, 240, 320, top);
    // Children are stacked in creation order, the first on top; put `upper` above `lower`.
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    headless::RunUntilIdle();

    struct Case {
        const char* what;
        POINT at;
        bool disableUpper;
        HWND expected;
    };
    // The children overlap between 50 and 100 on both axes. At (60, 60) the upper one takes the
    // tap, and once it is disabled the tap falls through to the sibling below, not to the parent.
    for (const Case& c : {Case{"overlap, upper enabled", {60, 60}, false, upper},
                          Case{"overlap, upper disabled", {60, 60}, true, lower},
                          Case{"only lower", {10, 10}, false, lower},
                          Case{"only the parent", {200, 300}, false, top}}) {
        // Set anew for each case, because the disabled state would otherwise carry over into the
        // next one.
        EnableWindow(upper, !c.disableUpper);
        rec.Clear();
        headless::Tap(c.at.x, c.at.y);
        headless::RunUntilIdle();
        EXPECT_EQ(Only(rec, c.expected, {WM_LBUTTONDOWN}).size(), 1u) << c.what;
        EXPECT_TRUE(Only(rec, hidden, kStylus).empty()) << c.what;
    }

    // A disabled top-level window takes no stylus input at all.
    EnableWindow(top, FALSE);
    rec.Clear();
    headless::Tap(10, 10);
    headless::RunUntilIdle();
    for (HWND h : {top, lower, upper}) {
        EXPECT_TRUE(Only(rec, h, kStylus).empty());
    }
}

TEST(Stylus, DoubleTapNeedsTheClassStyleAndQuickness) {
    struct Case {
        UINT classStyle;
        DWORD pause;
        UINT second;
    };
    // A second tap becomes a double tap only if the class has CS_DBLCLKS and the pause is short:
    // 100 is quick enough, 600 is not. Each case needs its own Recorder since the style belongs to
    // the window class.
    for (const Case& c : {Case{CS_DBLCLKS, 100, WM_LBUTTONDBLCLK},
                          Case{CS_DBLCLKS, 600, WM_LBUTTONDOWN}, Case{0, 100, WM_LBUTTONDOWN}}) {
        Recorder rec(c.classStyle);
        HWND h = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
        headless::RunUntilIdle();
        headless::Tap(20, 20);
        headless::RunUntilIdle();
        headless::Advance(c.pause);
        rec.Clear();
        // Two pixels right and one down of the first tap, so a small slip of the stylus must still
        // count as the same place.
        headless::Tap(22, 21);
        headless::RunUntilIdle();
        // WM_LBUTTONDBLCLK stands in place of the second WM_LBUTTONDOWN and does not come in
        // addition to it.
        EXPECT_EQ(rec.Messages(h, kStylus), (std::vector<UINT>{c.second, WM_LBUTTONUP}))
            << c.classStyle << " " << c.pause;
    }
}

TEST(Keys, GoToTheFocusAndTranslateToCharacters) {
    Recorder rec;
    // Static, so that the hook below can reach it without a capture.
    static SHORT controlDuringKey = 0;
    rec.hook = [](HWND, UINT m, WPARAM w, LPARAM, bool&) -> LRESULT {
        if (m == WM_KEYDOWN && w == 'A') {
            controlDuringKey = GetKeyState(VK_CONTROL);
        }
        return 0;
    };
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    HWND edit = rec.Create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top);
    EXPECT_EQ(GetFocus(), top) << "activation gives the window the focus";
    SetFocus(edit);
    headless::RunUntilIdle();

    struct Case {
        std::vector<WORD> keys;  // pressed in order, released in reverse
        std::vector<WPARAM> chars;
        SHORT control;
    };
    // Ctrl with a letter gives its control character, so Ctrl+A is 1, and an arrow key gives none.
    // The control state is compared exactly: -0x8000 is the "down" bit alone, without the toggle
    // bit.
    for (const Case& c :
         {Case{{'A'}, {'a'}, 0}, Case{{VK_CONTROL, 'A'}, {1}, SHORT(-0x8000)},
          Case{{VK_RETURN}, {'\r'}, 0}, Case{{'7'}, {'7'}, 0}, Case{{VK_LEFT}, {}, 0}}) {
        rec.Clear();
        controlDuringKey = 0;
        for (WORD k : c.keys) {
            headless::KeyDown(k);
        }
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) {
            headless::KeyUp(*it);
        }
        // The keys have all been released by the time the messages are handled. The hook must
        // still see Ctrl down during 'A', so GetKeyState has to follow the message being handled,
        // not the latest state of the key.
        headless::RunUntilIdle();
        std::vector<WPARAM> chars;
        for (const Received& r : Only(rec, edit, {WM_CHAR})) {
            chars.push_back(r.wParam);
        }
        EXPECT_EQ(chars, c.chars);
        // Every key pressed counts here, Ctrl included, even when it makes no character.
        EXPECT_EQ(Only(rec, edit, {WM_KEYDOWN}).size(), c.keys.size());
        EXPECT_TRUE(Only(rec, top, {WM_KEYDOWN, WM_CHAR}).empty());
        if (c.keys.back() == 'A') {
            EXPECT_EQ(controlDuringKey, c.control);
        }
        const std::vector<Received> ups = Only(rec, edit, {WM_KEYUP});
        ASSERT_FALSE(ups.empty());
        // Bits 31 and 30 say that the key is being released and was down before; the low word is a
        // repeat count of 1.
        EXPECT_EQ(static_cast<DWORD>(ups.back().lParam), 0xC0000001u);
    }
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);

    // A disabled focus window gets nothing, and loses the focus.
    EnableWindow(edit, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    rec.Clear();
    headless::Key('B');
    headless::RunUntilIdle();
    EXPECT_EQ(Only(rec, top, {WM_KEYDOWN}).size(), 1u)
        << "without focus, keys go to the active window";
    EXPECT_TRUE(Only(rec, edit, {WM_KEYDOWN}).empty());
}

TEST(Activation, MessagesInOrderAndOwnersStayBelow) {
    Recorder rec;
    HWND a = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    HWND b = rec.Create(WS_VISIBLE, 0, 0, 100, 100);
    // The window shown last takes the activation, so `b` is the one to be answered as the previous
    // active window below.
    EXPECT_EQ(GetActiveWindow(), b);
    rec.Clear();
    EXPECT_EQ(SetActiveWindow(a), b);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : rec.All()) {
        if (r.message == WM_ACTIVATE || r.message == WM_SETFOCUS || r.message == WM_KILLFOCUS) {
            order.emplace_back(r.window, r.message);
        }
    }
    // The old window is told that it is no longer active and then loses the focus before the new
    // one hears anything.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {b, WM_ACTIVATE}, {b, WM_KILLFOCUS}, {a, WM_ACTIVATE}, {a, WM_SETFOCUS}}));
    EXPECT_EQ(GetFocus(), a);

    // A tap on a window whose owned dialog is open brings the dialog forward.
    HWND dialog = rec.Create(WS_VISIBLE, 20, 20, 100, 100, a);
    EXPECT_EQ(GetActiveWindow(), dialog);
    // Disables the owner as a modal dialog does. The tap at (200, 300) misses both `b` and the
    // dialog and lands on `a`, which cannot become active itself.
    EnableWindow(a, FALSE);
    SetActiveWindow(b);
    headless::Tap(200, 300);
    headless::RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), dialog);

    // Closing the dialog gives the activation back to its (re-enabled) owner.
    EnableWindow(a, TRUE);
    // Leaves only the messages that closing the dialog causes, so the last WM_ACTIVATE of `a` is
    // the one that returned the activation.
    rec.Clear();
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), a);
    ASSERT_FALSE(Only(rec, a, {WM_ACTIVATE}).empty());
    EXPECT_EQ(LOWORD(Only(rec, a, {WM_ACTIVATE}).back().wParam), WA_ACTIVE);

    // SetForegroundWindow with the low bit set prefers the owned pop-up that was active last.
    HWND popup = rec.Create(WS_VISIBLE, 20, 20, 50, 50, a);
    SetActiveWindow(b);
    // The flag travels in the lowest bit of the handle itself, so the call has to strip it before
    // looking up the window.
    ASSERT_TRUE(
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(a) | 1)));
    EXPECT_EQ(GetActiveWindow(), popup);
    // The same handle without the bit activates the owner itself, although its pop-up is still
    // there.
    ASSERT_TRUE(SetForegroundWindow(a));
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST(Activation, ADisabledOwnersFallbackIsNeverABarOfTheShell) {
    Recorder rec;
    HWND main = rec.Create(WS_VISIBLE, 0, 0, 240, 294);
    // What the shell shows for the window: its menu bar, which never takes activation.
    HWND bar = rec.Create(WS_VISIBLE, 0, 294, 240, 26, main, 0, WS_EX_NOACTIVATE);
    HWND other = rec.Create(WS_VISIBLE, 0, 0, 100, 100);
    ASSERT_EQ(GetActiveWindow(), other);

    // Disabled, with no pop-up of its own that could stand in for it: nothing takes over.
    EnableWindow(main, FALSE);
    EXPECT_FALSE(SetForegroundWindow(main));
    EXPECT_FALSE(
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(main) | 1)));
    // This point is outside the 100 by 100 `other`, so the tap falls on the disabled `main`.
    headless::Tap(200, 200);
    headless::RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), other);

    // A real pop-up of the window is brought forward, the bar still left alone.
    HWND dialog = rec.Create(WS_VISIBLE, 20, 20, 100, 100, main);
    // Creating the dialog made it active, so the activation is moved away first; otherwise the tap
    // would prove nothing.
    SetActiveWindow(other);
    headless::Tap(200, 200);
    headless::RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_NE(GetActiveWindow(), bar);
}

TEST(Enable, SendsWmEnableAndAnswersThePreviousState) {
    Recorder rec;
    HWND h = rec.Create(WS_VISIBLE, 0, 0, 10, 10);
    rec.Clear();
    // EnableWindow answers whether the window was disabled before the call, not whether the call
    // succeeded.
    EXPECT_FALSE(EnableWindow(h, FALSE)) << "was enabled";
    EXPECT_TRUE(EnableWindow(h, FALSE)) << "was disabled; no change";
    EXPECT_TRUE(EnableWindow(h, TRUE));
    // Three calls but two messages: the second call changed nothing and so sends none.
    EXPECT_EQ(rec.Messages(h, {WM_ENABLE}), (std::vector<UINT>{WM_ENABLE, WM_ENABLE}));
    EXPECT_TRUE(IsWindowEnabled(h));
}

}  // namespace
