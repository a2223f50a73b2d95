// Windows: creation and destruction order, sending and posting, the queue's priority, handles,
// longs, the tree, geometry, FindWindowW, cursors and the events the shell follows.
#include <gtest/gtest.h>

#include "ce/controls.h"
#include "core/window_events.h"
#include "core/window_tree.h"
#include "recorder.h"

namespace {

using ce::testing::Recorder;
namespace headless = ce::headless;

// A filter for Recorder::Messages. The order within this list has no effect, and messages missing
// from it are not checked.
const std::vector<UINT> kLifecycle = {
    WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,       WM_MOVE,    WM_SHOWWINDOW, WM_ACTIVATE,
    WM_SETFOCUS, WM_NCPAINT,    WM_PAINT,  WM_ERASEBKGND, WM_DESTROY, WM_NCDESTROY};

TEST(Window, CreatePaintDestroyOrder) {
    Recorder rec;
    // Static because `hook` is a plain function pointer, so its lambda cannot capture.
    static void* seenParams = nullptr;
    rec.hook = [](HWND, UINT m, WPARAM, LPARAM l, bool&) -> LRESULT {
        if (m == WM_CREATE) {
            seenParams = reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams;
        }
        // Ignored: `handled` stays false, so the default procedure decides the result.
        return 0;
    };
    int marker = 0;
    HWND top = CreateWindowExW(0, u"Rec", u"Top", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                               nullptr, &marker);
    ASSERT_TRUE(top);
    EXPECT_EQ(seenParams, &marker);
    // These are sent during creation. No loop has run yet, so no painting appears.
    EXPECT_EQ(rec.Messages(top, kLifecycle),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                 WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}));
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 7);
    rec.Clear();

    headless::RunUntilIdle();
    // WM_PAINT comes first because the log is written on entry: the background is erased from
    // inside the default paint handling.
    EXPECT_EQ(rec.Messages(top, kLifecycle), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(rec.Messages(child, kLifecycle), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    ASSERT_GE(rec.All().size(), 2u);
    EXPECT_EQ(rec.All().front().window, top) << "a parent paints before its children";
    rec.Clear();
    headless::RunUntilIdle();
    EXPECT_TRUE(rec.All().empty()) << "painted windows are valid";

    ASSERT_TRUE(DestroyWindow(top));
    // The log was cleared before DestroyWindow and holds just the teardown. The child gets both
    // messages before its parent gets the first, so a parent cannot count on a living child in
    // WM_DESTROY.
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : rec.All()) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) {
            order.emplace_back(r.window, r.message);
        }
    }
    EXPECT_EQ(
        order,
        (std::vector<std::pair<HWND, UINT>>{
            {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_DESTROY}, {top, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(child));
}

TEST(Window, CreationRefusedByTheWindow) {
    Recorder rec;
    rec.hook = [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
        // Set for WM_CREATE alone, where -1 refuses the window. For other messages the -1 is
        // discarded and the default procedure answers.
        handled = m == WM_CREATE;
        return -1;
    };
    EXPECT_EQ(rec.Create(WS_VISIBLE, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(
        CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST(Window, SendIsSynchronousPostIsQueued) {
    Recorder rec;
    rec.hook = [](HWND, UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
        // Messages below WM_USER take the default path, so creating and destroying the window
        // works as usual.
        handled = m >= WM_USER;
        return static_cast<LRESULT>(w * 2);
    };
    HWND h = rec.Create(0, 0, 0, 10, 10);
    rec.Clear();

    EXPECT_EQ(SendMessageW(h, WM_USER, 21, 0), 42);
    EXPECT_EQ(rec.Messages(h), std::vector<UINT>{WM_USER});

    rec.Clear();
    EXPECT_TRUE(PostMessageW(h, WM_USER + 1, 0, 0));
    EXPECT_TRUE(PostMessageW(h, WM_USER + 2, 0, 0));
    EXPECT_TRUE(rec.Messages(h).empty()) << "posted messages wait for the loop";
    MSG m;
    // PM_NOREMOVE just looks, so the loop below still delivers this message first.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    headless::RunUntilIdle();
    EXPECT_EQ(rec.Messages(h), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));

    PostQuitMessage(3);
    ASSERT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

TEST(Window, StaleAndForeignHandlesAreRefused) {
    Recorder rec;
    HWND h = rec.Create(0, 0, 0, 10, 10);
    ASSERT_TRUE(DestroyWindow(h));
    HWND reused = rec.Create(0, 0, 0, 10, 10);
    ASSERT_NE(reused, h);
    RECT r;
    // Three kinds of bad handle: a destroyed window, a live one with its lowest bit set, and an
    // object that is not a window.
    for (HWND bad : {h, reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(reused) | 1),
                     reinterpret_cast<HWND>(GetStockObject(WHITE_BRUSH))}) {
        SetLastError(0);
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_EQ(SendMessageW(bad, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(PostMessageW(bad, WM_USER, 0, 0));
        EXPECT_FALSE(GetClientRect(bad, &r));
        EXPECT_EQ(SetWindowLongW(bad, GWL_USERDATA, 1), 0);
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
        EXPECT_EQ(GetDC(bad), nullptr);
    }
    // One of the bad values differs from this handle in a single bit, so a lax DestroyWindow would
    // have ended this window.
    EXPECT_TRUE(IsWindow(reused));
}

// Subclass procedure that finds the procedure to forward to in DWL_USER, which must be set before
// the first WM_USER arrives. For WM_USER it returns twice what that one returned; the rest goes to
// the default procedure.
LRESULT CALLBACK Doubling(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
        return 2 *
               CallWindowProcW(reinterpret_cast<WNDPROC>(GetWindowLongW(h, DWL_USER)), h, m, w, l);
    }
    return DefWindowProcW(h, m, w, l);
}

TEST(Window, WindowLongs) {
    Recorder rec;
    rec.hook = [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
        handled = m == WM_USER;
        return 5;
    };
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    // Makes room for the DWL_ values written below; without the extra bytes those indexes would be
    // out of range.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = u"Extra";
    ASSERT_TRUE(RegisterClassW(&wc));
    EXPECT_FALSE(RegisterClassW(&wc)) << "a name is registered once";
    HWND parent = rec.Create(0, 0, 0, 100, 100);
    HWND h = CreateWindowExW(WS_EX_CLIENTEDGE, u"Extra", u"", WS_CHILD | WS_TABSTOP, 0, 0, 10, 10,
                             parent, reinterpret_cast<HMENU>(12), nullptr, nullptr);
    ASSERT_TRUE(h);

    struct Case {
        int index;
        LONG_PTR value;
    };
    // The first value needs more than 32 bits, which shows that an entry holds a whole LONG_PTR
    // and hence a pointer. GWL_ID replaces the 12 given at creation.
    for (const Case& c : {Case{GWL_USERDATA, LONG_PTR{0x123456789}}, Case{GWL_ID, 99},
                          Case{DWL_MSGRESULT, 1}, Case{DWL_DLGPROC, 2}, Case{DWL_USER, -3}}) {
        SetWindowLongW(h, c.index, c.value);
        EXPECT_EQ(GetWindowLongW(h, c.index), c.value) << c.index;
    }
    EXPECT_EQ(GetDlgCtrlID(h), 99);
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE), LONG_PTR{WS_CHILD | WS_TABSTOP});
    EXPECT_EQ(GetWindowLongW(h, GWL_EXSTYLE), LONG_PTR{WS_EX_CLIENTEDGE});
    // Zero could also be a stored value, so the error code is what tells the refusal.
    EXPECT_EQ(GetWindowLongW(h, 12), 0) << "beyond the class's extra bytes";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // Subclassing: the new procedure keeps the old one and calls it.
    HWND sub = CreateWindowExW(0, u"Extra", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const LONG_PTR old = SetWindowLongW(sub, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Doubling));
    EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(DefWindowProcW));
    // Takes the recorder's procedure from a window of its class. WM_USER then goes to Doubling, on
    // to RecordingProc and its hook, which answers 5, and comes back as 2 * 5 = 10.
    SetWindowLongW(sub, DWL_USER, GetWindowLongW(parent, GWL_WNDPROC));
    EXPECT_EQ(SendMessageW(sub, WM_USER, 0, 0), 10) << "twice the recorder's 5";
}

TEST(Window, TreeAndText) {
    Recorder rec;
    HWND top = rec.Create(0, 0, 0, 100, 100);
    HWND a = rec.Create(WS_CHILD, 0, 0, 10, 10, top, 1);
    HWND b = rec.Create(WS_CHILD, 0, 0, 10, 10, top, 2);
    HWND grandchild = rec.Create(WS_CHILD, 0, 0, 5, 5, b, 3);
    HWND owned = rec.Create(0, 0, 0, 10, 10, a);  // a top-level window owned by a's top level

    EXPECT_EQ(GetParent(a), top);
    EXPECT_EQ(GetParent(grandchild), b);
    EXPECT_EQ(GetParent(owned), top) << "an owned window answers its owner";
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a) << "children in creation order";
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_TRUE(IsChild(top, grandchild));
    // Ownership is not parenthood: GetParent names the owner, but IsChild follows the child links
    // alone.
    EXPECT_FALSE(IsChild(top, owned));
    EXPECT_FALSE(IsChild(a, grandchild));
    EXPECT_EQ(GetDlgItem(top, 2), b);
    EXPECT_EQ(GetDlgItem(top, 3), nullptr) << "only direct children";

    ASSERT_TRUE(SetWindowTextW(a, u"Hello"));
    // Room for three characters and the terminating zero, so "Hello" is cut to "Hel". The length
    // call still says 5, and the copy returns 3 without counting the zero.
    WCHAR text[4];
    EXPECT_EQ(GetWindowTextLengthW(a), 5);
    EXPECT_EQ(GetWindowTextW(a, text, 4), 3);
    EXPECT_EQ(std::u16string(text), u"Hel");
    WCHAR name[8];
    EXPECT_EQ(GetClassNameW(a, name, 8), 3);
    EXPECT_EQ(std::u16string(name), u"Rec");
}

TEST(Window, FindWindowByClassAndTitle) {
    Recorder rec;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"TheWnd:Main";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND main = CreateWindowExW(0, u"TheWnd:Main", u"Game", 0, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    HWND child = CreateWindowExW(0, u"TheWnd:Main", u"Child", WS_CHILD, 0, 0, 1, 1, main, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(main && child);

    struct Case {
        const char16_t* className;
        const char16_t* title;
        HWND expected;
    };
    // Class names match in either case, and a null argument matches anything. "Child" is not found
    // because the search covers top-level windows, and "Rec" because that class has no window
    // here.
    for (const Case& c : {Case{u"TheWnd:Main", nullptr, main}, Case{u"thewnd:MAIN", nullptr, main},
                          Case{nullptr, u"Game", main}, Case{u"TheWnd:Main", u"Game", main},
                          Case{u"TheWnd:Main", u"Other", nullptr}, Case{nullptr, u"Child", nullptr},
                          Case{u"Rec", nullptr, nullptr}}) {
        EXPECT_EQ(FindWindowW(c.className, c.title), c.expected);
    }
    // Destroying the main window takes its child along; otherwise the class could not be
    // unregistered at the end.
    DestroyWindow(main);
    EXPECT_EQ(FindWindowW(u"TheWnd:Main", nullptr), nullptr);
    EXPECT_TRUE(UnregisterClassW(u"TheWnd:Main", nullptr));
}

TEST(Window, ClassesWithWindowsStayRegistered) {
    Recorder rec;
    HWND h = rec.Create(0, 0, 0, 1, 1);
    EXPECT_FALSE(UnregisterClassW(u"Rec", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    WNDCLASSW info{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"rec", &info));
    EXPECT_TRUE(info.hbrBackground);
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassW(u"Rec", nullptr));
    EXPECT_FALSE(GetClassInfoW(nullptr, u"Rec", &info));
}

TEST(Window, StandardControlsNeedNoRegistration) {
    Recorder rec;
    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(nullptr, u"Edit", &info)) << "there from the device's start";

    // Even after a reset that forgot every class, a control is made by its class name.
    ce::core::ResetWindowManager();
    // The reset dropped the recorder's class too, so the parent needs one of its own.
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.lpszClassName = u"Parent";
    ASSERT_TRUE(RegisterClassW(&c));
    HWND parent = CreateWindowExW(0, u"Parent", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND check =
        CreateWindowExW(0, u"button", u"Timed game", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10,
                        10, 200, 20, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(check);
    // The check state is kept by the control, not by a default window, so reading it back shows
    // that the real button procedure is attached.
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);

    EXPECT_FALSE(CreateWindowExW(0, u"NoSuchClass", u"", WS_CHILD, 0, 0, 1, 1, parent, nullptr,
                                 nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST(Window, GeometryAndMoves) {
    Recorder rec;
    HWND top = rec.Create(WS_BORDER, 5, 6, 100, 80);
    HWND child = rec.Create(WS_CHILD, 10, 20, 30, 40, top);
    RECT r;
    ASSERT_TRUE(GetWindowRect(top, &r));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{5, 6, 105, 86}));
    ASSERT_TRUE(GetClientRect(top, &r));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{0, 0, 98, 78}))
        << "a border takes a pixel on each side";
    ASSERT_TRUE(GetWindowRect(child, &r));
    // Child coordinates count from the parent's client corner: 5 + 1 + 10 = 16 and 6 + 1 + 20 =
    // 27, the 1 being the border.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top}), (std::vector<LONG>{16, 27}));
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{16, 27}));
    ScreenToClient(top, &p);
    EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{10, 20}));

    rec.Clear();
    ASSERT_TRUE(MoveWindow(child, 1, 2, 50, 60, TRUE));
    std::vector<ce::testing::Received> moves;
    // Collected from every window, so exactly two entries also means that the parent got neither
    // message.
    for (const auto& m : rec.All()) {
        if (m.message == WM_SIZE || m.message == WM_MOVE) {
            moves.push_back(m);
        }
    }
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].message, WM_SIZE);
    // WM_SIZE packs width and height, WM_MOVE the corner within the parent's client area, with the
    // horizontal value in the low word.
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(50, 60));
    EXPECT_EQ(moves[1].message, WM_MOVE);
    EXPECT_EQ(moves[1].lParam, MAKELPARAM(1, 2));
    rec.Clear();
    MoveWindow(child, 1, 2, 50, 60, TRUE);
    EXPECT_TRUE(rec.Messages(child, {WM_SIZE, WM_MOVE}).empty()) << "no change, no message";
}

}  // namespace

namespace {

TEST(Cursor, OnlyTheBusyCursorShows) {
    Recorder rec;
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_TRUE(wait && arrow);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    // SetCursor returns the cursor it replaces, null at first; the same rule gives `wait` back
    // below.
    EXPECT_EQ(SetCursor(wait), nullptr);
    EXPECT_TRUE(headless::BusyShown());
    EXPECT_EQ(SetCursor(nullptr), wait);
    EXPECT_FALSE(headless::BusyShown());
    SetCursor(arrow);
    EXPECT_FALSE(headless::BusyShown());
    // Leaves no cursor set, which is what the first SetCursor in this test counts on.
    SetCursor(nullptr);
}

}  // namespace

namespace {

TEST(Queue, PriorityAndFilters) {
    Recorder rec;
    HWND a = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    HWND b = rec.Create(0, 0, 0, 10, 10);
    // Paints the first window now, so that the paint message seen later comes from InvalidateRect.
    headless::RunUntilIdle();
    SetTimer(a, 1, 10, nullptr);
    headless::Advance(0);
    Sleep(10);  // the timer is due, and nothing has run
    // The timer, this paint and the quit are set up before the tap, yet come out after it in the
    // reverse order, so the result cannot be mere order of arrival.
    InvalidateRect(a, nullptr, FALSE);
    PostQuitMessage(4);
    headless::Tap(5, 5);
    PostMessageW(b, WM_USER, 0, 0);

    MSG m;
    // The tap was queued before this message; the filter passes over it and leaves it in place.
    ASSERT_TRUE(PeekMessageW(&m, b, 0, 0, PM_REMOVE)) << "a window filter skips the others";
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_TIMER) << "a range filter reaches past the rest";
    std::vector<UINT> order;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        // PeekMessageW returns true for WM_QUIT too, so the loop goes on past it. The quit message
        // belongs to no window and is not dispatched.
        if (m.message != WM_QUIT) {
            // The loop needs this to end: PM_REMOVE does not take a WM_PAINT away, painting does.
            // The clock stands still, so the timer comes up once.
            DispatchMessageW(&m);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_QUIT, WM_PAINT, WM_TIMER}))
        << "posted and input in order, then quit, paint and timers";
}

}  // namespace

namespace {

TEST(WindowEvents, TheShellHearsOfActivationTextAndLifetime) {
    Recorder rec;
    static std::vector<std::pair<HWND, ce::core::WindowEvent>> heard;
    static bool listening = false;
    heard.clear();
    // The listener stays registered after the test. If the test runs again in the same process, a
    // second one would enter each event twice.
    if (!listening) {
        ce::core::AddWindowEventListener([](HWND h, ce::core::WindowEvent e) {
            // Events raised while no recorder exists are ignored; those from other recorder tests
            // are dropped by the clear above.
            if (Recorder::current) {
                heard.emplace_back(h, e);
            }
        });
        listening = true;
    }
    using E = ce::core::WindowEvent;
    HWND a = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    SetWindowTextW(a, u"Game");
    HWND b = rec.Create(WS_VISIBLE, 0, 0, 100, 100, a);
    DestroyWindow(b);
    DestroyWindow(a);
    // Activation moves before a window is reported destroyed: `a` becomes active again before `b`
    // ends, and null is reported before `a` does, as no window is left to activate.
    EXPECT_EQ(heard, (std::vector<std::pair<HWND, E>>{{a, E::Shown},
                                                      {a, E::Activated},
                                                      {a, E::TextChanged},
                                                      {b, E::Shown},
                                                      {b, E::Activated},
                                                      {a, E::Activated},
                                                      {b, E::Destroyed},
                                                      {nullptr, E::Activated},
                                                      {a, E::Destroyed}}));
}

}  // namespace
