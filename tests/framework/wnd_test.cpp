// Window objects on the headless device: binding, dispatch to the handlers, the default
// processing, class registration and superclassing, unbinding and the crash handler.
#include "framework/wnd.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "ce/dialog.h"
#include "ce/gdi.h"
#include "device/device.h"
#include "device/headless.h"
#include "framework/crash_report.h"
#include "program_run.h"

#include <gtest/gtest.h>

namespace {

// Writes every handler call as one line ("OnKeyDown 37 1 2"), so a test compares what arrived.
class Recorder : public CeWnd {
  public:
    std::vector<std::string> calls;
    std::vector<UINT> messages;
    // The value of `handled` as it came in, one entry per line of `calls`.
    std::vector<bool> handledOnArrival;
    HWND firstMessageWindow = nullptr;
    HWND finalMessageWindow = nullptr;
    HWND handleInOnCreate = nullptr;
    // Record copies it into `handled`; while it is false the message goes on to the default
    // processing.
    bool handleAll = false;  // each handler sets `handled`

    // Logs the message before the base class dispatches it, so messages without a recording
    // handler show up here too.
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        messages.push_back(message);
        return CeWnd::ProcessMessage(message, wParam, lParam, handled);
    }
    void OnFirstMessage(HWND window) override { firstMessageWindow = window; }
    void OnFinalMessage(HWND window) override { finalMessageWindow = window; }
    int OnCreate(CREATESTRUCTW* create, bool& handled) override {
        // Taken during the call, because after Create returns it could no longer be told when the
        // handle was set.
        handleInOnCreate = Hwnd();
        Record(handled, "OnCreate", create->cx, create->cy);
        return 0;
    }
    void OnChar(UINT c, UINT repeat, UINT flags, bool& handled) override {
        Record(handled, "OnChar", c, repeat, flags);
    }
    void OnClose(bool& handled) override { Record(handled, "OnClose"); }
    void OnDestroy(bool& handled) override { Record(handled, "OnDestroy"); }
    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override {
        Record(handled, "OnCommand", wParam, lParam);
        // The handlers with a result answer 7, 8, 9 and 10, so a test can tell whose answer
        // SendMessageW brought back.
        return 7;
    }
    LRESULT OnNotify(int id, NMHDR* header, bool& handled) override {
        Record(handled, "OnNotify", id, reinterpret_cast<LPARAM>(header));
        return 8;
    }
    void OnEnable(BOOL enabled, bool& handled) override { Record(handled, "OnEnable", enabled); }
    BOOL OnEraseBkgnd(HDC dc, bool& handled) override {
        Record(handled, "OnEraseBkgnd", reinterpret_cast<LPARAM>(dc));
        return 9;
    }
    void OnKeyDown(UINT key, UINT repeat, UINT flags, bool& handled) override {
        Record(handled, "OnKeyDown", key, repeat, flags);
    }
    void OnKeyUp(UINT key, UINT repeat, UINT flags, bool& handled) override {
        Record(handled, "OnKeyUp", key, repeat, flags);
    }
    void OnLButtonDblClk(UINT keys, CePoint p, bool& handled) override {
        Record(handled, "OnLButtonDblClk", keys, p.x, p.y);
    }
    void OnLButtonDown(UINT keys, CePoint p, bool& handled) override {
        Record(handled, "OnLButtonDown", keys, p.x, p.y);
    }
    void OnLButtonUp(UINT keys, CePoint p, bool& handled) override {
        Record(handled, "OnLButtonUp", keys, p.x, p.y);
    }
    void OnMouseMove(UINT keys, CePoint p, bool& handled) override {
        Record(handled, "OnMouseMove", keys, p.x, p.y);
    }
    void OnMove(int x, int y, bool& handled) override { Record(handled, "OnMove", x, y); }
    void OnPaint(bool& handled) override { Record(handled, "OnPaint"); }
    void OnShowWindow(BOOL shown, int status, bool& handled) override {
        Record(handled, "OnShowWindow", shown, status);
    }
    void OnSize(UINT type, int width, int height, bool& handled) override {
        Record(handled, "OnSize", type, width, height);
        // The base class gets the size as well, with `handled` as Record has just left it.
        CeWnd::OnSize(type, width, height, handled);
    }
    void OnTimer(UINT_PTR id, bool& handled) override { Record(handled, "OnTimer", id); }
    void OnSettingChange(WORD flag, LPCWSTR section, bool& handled) override {
        // Keeps the first character of the section as a number, 105 for "intl", and 0 when there
        // is no section.
        Record(handled, "OnSettingChange", flag, section ? section[0] : 0);
    }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        // System messages without a handler of their own, such as WM_SETTEXT, leave here
        // unrecorded and with `handled` untouched, so the default still processes them and `calls`
        // stays free of them.
        if (message < WM_USER) {
            return 0;
        }
        Record(handled, "OnMessage", message, wParam, lParam);
        return 10;
    }

    // A top-level window of the generic class at (20, 40), 100 x 80.
    HWND Make(DWORD style = WS_POPUP | WS_VISIBLE) {
        EXPECT_TRUE(Create(nullptr, nullptr, 20, 40, 100, 80, u"Recorder", style));
        // Creation itself has filled the logs; emptying them leaves a test with what it causes
        // afterwards. The window handles noted during creation are kept.
        calls.clear();
        messages.clear();
        handledOnArrival.clear();
        return Hwnd();
    }

  private:
    template <typename... Values>
    void Record(bool& handled, const char* name, Values... values) {
        // Joins the name and the values with blanks. Each value is widened to long long first, so
        // a WORD, a BOOL and an LPARAM all print as plain decimal numbers.
        std::string line = name;
        ((line += " " + std::to_string(static_cast<long long>(values))), ...);
        calls.push_back(line);
        // Must come before the next line, which overwrites the flag the handler was given.
        handledOnArrival.push_back(handled);
        handled = handleAll;
    }
};

class WindowTest : public ::testing::Test {
  protected:
    // The centring test counts on this profile's 240 x 320 screen.
    void SetUp() override { ce::headless::Start("qvga"); }
};

// Sends one message per row straight to the window and compares the unpacked arguments, the result
// and the incoming flag. SendMessageW returns after the handler has run, so no message loop is
// needed.
TEST_F(WindowTest, HandlersReceiveTheirArguments) {
    Recorder r;
    HWND w = r.Make();
    static const WCHAR section[] = u"intl";
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string call;
        LRESULT result;  // with every handler setting `handled`
    };
    // The texts are decimal: WM_SETTINGCHANGE passes 0x12345 but its flag is a WORD, so 0x2345 =
    // 9029 arrives; the key flags are the high word, 0x14B = 331 and 0xC14B = 49483. The mouse row
    // with 0xFFFF and 0xFFFE expects 65535 and 65534, not -1 and -2.
    const Case cases[] = {
        {WM_MOVE, 0, MAKELPARAM(12, 34), "OnMove 12 34", 0},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 80), "OnSize 0 100 80", 0},
        {WM_ENABLE, TRUE, 0, "OnEnable 1", 0},
        {WM_PAINT, 0, 0, "OnPaint", 0},
        {WM_CLOSE, 0, 0, "OnClose", 0},
        {WM_ERASEBKGND, 0x44, 0, "OnEraseBkgnd 68", 9},
        {WM_SHOWWINDOW, TRUE, 3, "OnShowWindow 1 3", 0},
        {WM_SETTINGCHANGE, 0x12345, reinterpret_cast<LPARAM>(section), "OnSettingChange 9029 105",
         0},
        {WM_NOTIFY, 301, 0x50, "OnNotify 301 80", 8},
        {WM_KEYDOWN, VK_LEFT, MAKELPARAM(1, 0x14B), "OnKeyDown 37 1 331", 0},
        {WM_KEYUP, VK_LEFT, MAKELPARAM(1, 0xC14B), "OnKeyUp 37 1 49483", 0},
        {WM_CHAR, 'a', MAKELPARAM(2, 0x1E), "OnChar 97 2 30", 0},
        {WM_COMMAND, MAKEWPARAM(40001, 0), 0, "OnCommand 40001 0", 7},
        {WM_TIMER, 1, 0, "OnTimer 1", 0},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 6), "OnMouseMove 1 5 6", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 8), "OnLButtonDown 1 7 8", 0},
        {WM_LBUTTONUP, 0, MAKELPARAM(9, 10), "OnLButtonUp 0 9 10", 0},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(11, 12), "OnLButtonDblClk 1 11 12", 0},
        {WM_LBUTTONDOWN, 0, MAKELPARAM(0xFFFF, 0xFFFE), "OnLButtonDown 0 65535 65534", 0},
        {WM_USER + 5, 2, 3, "OnMessage 1029 2 3", 10},
    };
    // Needed for the results in the table, and for WM_CLOSE in the middle of it: unhandled, it
    // would destroy the window before the remaining rows are sent.
    r.handleAll = true;
    for (const Case& c : cases) {
        r.calls.clear();
        r.handledOnArrival.clear();
        EXPECT_EQ(SendMessageW(w, c.message, c.wParam, c.lParam), c.result) << c.call;
        ASSERT_EQ(r.calls.size(), 1u) << c.call;
        EXPECT_EQ(r.calls[0], c.call);
        // The handler of the row before set its flag to true, so this also shows that each message
        // starts with a flag of its own.
        EXPECT_FALSE(r.handledOnArrival[0]) << c.call;
    }
    EXPECT_TRUE(IsWindow(w)) << "WM_CLOSE handled: the default did not destroy the window";
}

TEST_F(WindowTest, UnhandledMessagesReachTheDefault) {
    Recorder r;
    HWND w = r.Make();
    // Left unhandled, WM_CLOSE reaches DefWindowProcW, which destroys the window.
    SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    // DefWindowProcW destroys the window while WM_CLOSE is still being processed, so OnDestroy
    // follows within the same SendMessageW.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"OnClose", "OnDestroy"}));

    // A second object, as the window of the first is gone by now.
    Recorder s;
    HWND v = s.Make();
    SendMessageW(v, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"renamed"));
    WCHAR text[32] = {};
    GetWindowTextW(v, text, 32);
    EXPECT_EQ(std::u16string_view(text), u"renamed") << "OnMessage left it to the default";
    // OnCommand answers 7, but with `handled` left false that answer is dropped.
    EXPECT_EQ(SendMessageW(v, WM_COMMAND, 1, 0), 0) << "an unhandled result is the default's";
}

// Follows the handover: a window starts on StartWndProc, and once bound it runs on WndProc with
// the object's address in its user data.
TEST_F(WindowTest, NothingBeforeCreateReachesTheObject) {
    Recorder r;
    HWND w = r.Make();
    EXPECT_EQ(r.firstMessageWindow, w);
    EXPECT_EQ(r.handleInOnCreate, w) << "the handle is set before WM_CREATE is handled";
    EXPECT_EQ(GetWindowLongW(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(CeWnd::WndProc));
    EXPECT_EQ(GetWindowLongW(w, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&r));

    // Created directly, because Make would empty the logs that hold the creation messages.
    Recorder fresh;
    ASSERT_TRUE(fresh.Create(nullptr, nullptr, 0, 0, 50, 60, u"", WS_POPUP));
    ASSERT_FALSE(fresh.messages.empty());
    // The platform sends WM_NCCREATE ahead of WM_CREATE, so a log that begins with WM_CREATE shows
    // that the object missed the earlier one.
    EXPECT_EQ(fresh.messages.front(), WM_CREATE) << "WM_NCCREATE went to DefWindowProcW";
    EXPECT_EQ(fresh.calls.front(), "OnCreate 50 60");

    // A framework class used without an object stays with the platform's defaults.
    HWND bare = CreateWindowExW(0, CeWnd::CreateGenericWndClass(nullptr), u"bare", WS_POPUP, 0, 0,
                                10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    // No object was there to bind, so the user data stays 0 and the starting procedure stays in
    // place.
    EXPECT_EQ(GetWindowLongW(bare, GWL_USERDATA), 0);
    EXPECT_EQ(GetWindowLongW(bare, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(CeWnd::StartWndProc));
    // No object owns this window, so the test has to remove it itself.
    DestroyWindow(bare);
}

TEST_F(WindowTest, DestroyUnbindsAndReportsTheOldHandle) {
    Recorder r;
    HWND w = r.Make();
    EXPECT_TRUE(r.DestroyWindow());
    // The object has let go of its handle by the time the call returns; the old one is still known
    // from OnFinalMessage.
    EXPECT_EQ(r.Hwnd(), nullptr);
    EXPECT_EQ(r.finalMessageWindow, w);
    EXPECT_EQ(r.calls, std::vector<std::string>{"OnDestroy"});

    // Destroyed from outside: the same.
    Recorder s;
    HWND v = s.Make();
    DestroyWindow(v);
    EXPECT_EQ(s.Hwnd(), nullptr);
    EXPECT_EQ(s.finalMessageWindow, v);

    // An object that goes first takes its window with it, without running its handlers.
    HWND orphan = nullptr;
    {
        // Lives in a block of its own so that it ends while its window still exists; the raw
        // handle outlives it for the check below.
        Recorder t;
        orphan = t.Make();
    }
    EXPECT_FALSE(IsWindow(orphan));
}

// Mouse positions travel as two 16-bit halves of LPARAM. Taken out unsigned, a position one pixel
// left of the client area or above it reads 65535 instead of -1.
TEST_F(WindowTest, StylusLeftOfACapturingWindowArrivesUnsigned) {
    Recorder r;
    HWND w = r.Make();
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // Lets the messages left over from showing the window arrive first, so that clearing the log
    // removes them.
    ce::headless::RunUntilIdle();
    r.calls.clear();
    // Without the capture, a point outside the window would not be delivered to it.
    r.SetCapture();
    EXPECT_EQ(GetCapture(), w);
    EXPECT_EQ(r.SetCapture(), nullptr) << "it has the capture already";
    EXPECT_EQ(GetCapture(), w);
    // Relative to the client area this is (-1, 5), recorded as 65535 and 5, with key state 0 as
    // the stylus is not down yet.
    ce::headless::StylusMove(origin.x - 1, origin.y + 5);
    // This is (3, -1): now y is the half that reads 65535, and the key state is MK_LBUTTON, 1.
    ce::headless::StylusDown(origin.x + 3, origin.y - 1);
    ce::headless::RunUntilIdle();
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{"OnMouseMove 0 65535 5", "OnLButtonDown 1 3 65535"}));
}

TEST_F(WindowTest, RegisteringAgainReplacesTheClass) {
    EXPECT_TRUE(
        CeWnd::RegisterClassW(u"Twice", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    // Differs from the first registration in style, extra bytes and background, so a value left
    // over from that one would show.
    EXPECT_TRUE(CeWnd::RegisterClassW(u"Twice", CS_DBLCLKS, 0, 8, nullptr, nullptr,
                                      static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), u"menu",
                                      nullptr));
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"Twice", &wc));
    EXPECT_EQ(wc.style, CS_DBLCLKS);
    EXPECT_EQ(wc.cbWndExtra, 8);
    EXPECT_EQ(wc.hbrBackground, GetStockObject(BLACK_BRUSH));
    // A menu name was passed in above, yet the class is expected to carry none.
    EXPECT_EQ(wc.lpszMenuName, nullptr);
    EXPECT_EQ(wc.lpfnWndProc, CeWnd::StartWndProc);
    // Expected to be false although the procedure of this class is StartWndProc.
    EXPECT_FALSE(CeWnd::IsCeWndProc(u"Twice", nullptr));

    // Creating a window of it runs it as "TheWnd:" + its name, which finds it.
    Recorder r;
    ASSERT_TRUE(r.Create(u"Twice", nullptr, nullptr, u"Main", WS_POPUP));
    WCHAR name[64] = {};
    // The window runs under the derived class name, so code that looks it up by class has to use
    // the prefix as well.
    GetClassNameW(r.Hwnd(), name, 64);
    EXPECT_EQ(std::u16string_view(name), u"TheWnd:Twice");
    EXPECT_EQ(FindWindowW(u"TheWnd:Twice", nullptr), r.Hwnd());
    ASSERT_TRUE(GetClassInfoW(nullptr, u"TheWnd:Twice", &wc));
    EXPECT_EQ(wc.style, CS_DBLCLKS);
    EXPECT_EQ(r.DefaultProcedure(), nullptr) << "our own procedure is no default";
    // With no default procedure stored, the text still has to get through to the platform's own
    // processing.
    SendMessageW(r.Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"renamed"));
    WCHAR text[16] = {};
    GetWindowTextW(r.Hwnd(), text, 16);
    EXPECT_EQ(std::u16string_view(text), u"renamed");
}

// A class of the platform's kind, with its own procedure.
int g_plainCalls = 0;
// Answers 42 to one private message, a value no Recorder handler gives, so the result shows
// whether this procedure ran. The rest goes to the platform.
LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
        ++g_plainCalls;
        return 42;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Creating a window of a class with a foreign procedure registers a derived class that starts on
// StartWndProc and keeps the foreign procedure as the object's default.
TEST_F(WindowTest, SuperclassingKeepsTheClassProcedureAsDefault) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Plain;
    wc.style = CS_GLOBALCLASS | CS_HREDRAW;
    wc.lpszClassName = u"Plain";
    ASSERT_NE(RegisterClassW(&wc), 0);

    WNDPROC previous = nullptr;
    bool registered = false;
    // A class that does not exist must leave no procedure to call and report nothing registered.
    CeWnd::RegisterWndSuperclass(u"Missing", previous, registered, nullptr);
    EXPECT_EQ(previous, nullptr);
    EXPECT_FALSE(registered);

    Recorder r;
    ASSERT_TRUE(r.Create(u"Plain", nullptr, 0, 0, 30, 30, u"", WS_POPUP));
    EXPECT_EQ(r.DefaultProcedure(), Plain);
    WNDCLASSW copy{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"TheWnd:Plain", &copy));
    // The derived class drops CS_GLOBALCLASS and keeps the other style bit, CS_HREDRAW.
    EXPECT_EQ(copy.style, CS_HREDRAW) << "no longer global";
    EXPECT_EQ(copy.lpfnWndProc, CeWnd::StartWndProc);

    // The counter is shared by the whole file, so it is set back before counting.
    g_plainCalls = 0;
    EXPECT_EQ(SendMessageW(r.Hwnd(), WM_USER + 1, 0, 0), 42) << "Default() ran Plain";
    EXPECT_EQ(g_plainCalls, 1);
    // From here OnMessage claims the message: its own 10 comes back and the count stays at 1.
    r.handleAll = true;
    EXPECT_EQ(SendMessageW(r.Hwnd(), WM_USER + 1, 0, 0), 10) << "handled: Plain skipped";
    EXPECT_EQ(g_plainCalls, 1);
}

TEST_F(WindowTest, ChildWindowsAndCreationFailures) {
    Recorder parent;
    HWND p = parent.Make();
    Recorder child;
    // For a child window the menu argument carries the control's id, read back below as 77.
    ASSERT_TRUE(child.Create(nullptr, p, CeRect(5, 6, 25, 36), u"", WS_CHILD | WS_VISIBLE, 0,
                             reinterpret_cast<HMENU>(77)));
    EXPECT_EQ(GetParent(child.Hwnd()), p);
    EXPECT_EQ(GetDlgCtrlID(child.Hwnd()), 77);
    EXPECT_EQ(CeBaseWnd::GetTopLevelWindow(child.Hwnd()), p);
    EXPECT_EQ(CeBaseWnd::GetTopLevelWindow(p), p);
    // A bound object refuses a second window and keeps the one it has.
    EXPECT_FALSE(parent.Create(nullptr, nullptr, 0, 0, 10, 10, u"", WS_POPUP)) << "bound already";
    EXPECT_EQ(parent.Hwnd(), p);

    // OnCreate refusing the window (-1): Create fails and the object is unbound.
    class Refuses : public CeWnd {
        int OnCreate(CREATESTRUCTW*, bool& handled) override {
            // Must be set, or the default's result would replace the -1 and the window would be
            // created after all.
            handled = true;
            return -1;
        }
    } refuses;
    EXPECT_FALSE(refuses.Create(nullptr, nullptr, 0, 0, 10, 10, u"", WS_POPUP));
    EXPECT_EQ(refuses.Hwnd(), nullptr);

    Recorder orphan;
    // The platform does not create a WS_CHILD window without a parent.
    EXPECT_FALSE(orphan.Create(nullptr, nullptr, 0, 0, 10, 10, u"", WS_CHILD)) << "no parent";
}

TEST_F(WindowTest, ScrollPositionIsReadBackAndZeroWithoutAWindow) {
    Recorder r;
    ASSERT_TRUE(r.Create(nullptr, nullptr, 0, 0, 100, 100, u"", WS_POPUP | WS_VSCROLL));
    // After the size and the mask come the range 0 to 99 and the page, 20. The last position that
    // still shows a full page is 99 - 20 + 1 = 80, which is where the request for 500 ends up.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 20, 0, 0};
    r.SetScrollInfo(SB_VERT, &info);
    r.SetScrollPos(SB_VERT, 30);
    EXPECT_EQ(r.GetScrollPos(SB_VERT), 30);
    r.SetScrollPos(SB_VERT, 500);
    EXPECT_EQ(r.GetScrollPos(SB_VERT), 80) << "kept within the range";

    CeBaseWnd none;
    // Without a window there is no scroll bar to ask, and the answer is 0.
    EXPECT_EQ(none.GetScrollPos(SB_VERT), 0);
}

TEST_F(WindowTest, AttachAndDetach) {
    Recorder r;
    HWND w = r.Make();
    // Holds the same handle beside `r`, which stays bound to the window throughout.
    CeBaseWnd plain;
    EXPECT_TRUE(plain.Attach(w));
    // The refusal leaves the first handle in place, as the Detach below shows.
    EXPECT_FALSE(plain.Attach(w)) << "it holds one already";
    EXPECT_EQ(plain.Detach(), w);
    EXPECT_EQ(plain.Hwnd(), nullptr);
    EXPECT_TRUE(IsWindow(w)) << "detached windows are left alone";
}

TEST_F(WindowTest, CenterWindowStaysOnTheScreen) {
    Recorder owner;
    ASSERT_TRUE(owner.Create(nullptr, nullptr, 100, 200, 120, 100, u"", WS_POPUP));
    Recorder corner;
    ASSERT_TRUE(corner.Create(nullptr, nullptr, 0, 0, 60, 60, u"", WS_POPUP));
    struct Case {
        HWND over;
        RECT expected;
    };
    // The window is 100 x 80. On the screen: (240 - 100) / 2 = 70 and (320 - 80) / 2 = 120. Over
    // the owner: 100 + (120 - 100) / 2 = 110 and 200 + (100 - 80) / 2 = 210. Over the corner
    // window it would be (-20, -10), which is moved to (0, 0).
    const Case cases[] = {
        {nullptr, {70, 120, 170, 200}},  // the qvga screen is 240 x 320
        {owner.Hwnd(), {110, 210, 210, 290}},
        {corner.Hwnd(), {0, 0, 100, 80}},  // would start above and left of the screen
    };
    for (const Case& c : cases) {
        // A new window per case, so each one is centred from the same starting place.
        Recorder r;
        HWND w = r.Make();
        EXPECT_TRUE(r.CenterWindow(c.over));
        RECT got{};
        GetWindowRect(w, &got);
        // RECT has no comparison of its own, hence the CeRect on both sides.
        EXPECT_EQ(CeRect(got), CeRect(c.expected)) << got.left << "," << got.top;
    }
}

// Throws from the handler of a command.
class Crashes : public CeWnd {
    // Leaves by the exception, so there is neither a result nor a `handled` for the dispatcher to
    // use.
    int OnCommand(WPARAM, LPARAM, bool&) override { throw std::runtime_error("broken"); }
};

// The screen's pixels.
std::vector<std::uint32_t> ScreenPixels() {
    // Copies through Row(), one row of `width` pixels at a time, so two screens of the same size
    // compare as plain lists.
    const auto& screen = ce::headless::Screen();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < screen.height; ++y) {
        pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + screen.width);
    }
    return pixels;
}

// Runs two programs: one whose handler throws, and one that shows the expected message box itself.
// The two screens must be equal in every pixel, which covers the wording, the icon and the time at
// once.
TEST_F(WindowTest, AnExceptionInAHandlerReportsAndEndsTheLoop) {
    // The box as the crash shows it, then the box the message should make, on a fresh device.
    std::vector<std::uint32_t> shown;
    std::u16string caption;
    // Declared outside the program so that the message that ended its loop can be examined
    // afterwards.
    MSG last{};
    std::string said;
    {
        ce::headless::SetLocalOffsetMinutes(60);
        // Ends with this block, before the device is started again for the second program.
        Crashes c;
        // Supplies the part after the semicolon in the expected line, writing no more than the
        // buffer it is given can hold.
        SetCrashContext([](char* buffer, std::size_t capacity) {
            std::snprintf(buffer, capacity, "game Fortalis, deal 7");
        });
        ::testing::internal::CaptureStderr();
        framework_test::RunWithSteps(
            [&] {
                EXPECT_TRUE(
                    c.Create(nullptr, nullptr, 0, 0, 50, 50, u"Fortalis", WS_POPUP | WS_VISIBLE));
                // Posted, not sent, so the exception is thrown from the DispatchMessageW below,
                // inside a running loop.
                PostMessageW(c.Hwnd(), WM_COMMAND, 40001, 0);
                // GetMessageW answers 0 for WM_QUIT, which ends the loop and leaves that message
                // in `last`.
                while (GetMessageW(&last, nullptr, 0, 0)) {
                    DispatchMessageW(&last);
                }
                return 0;
            },
            {[&] {
                // Runs while the box waits for input. The picture and the caption have to be taken
                // before Enter closes it.
                shown = ScreenPixels();
                caption = framework_test::TheBox().caption;
                ce::headless::Key(VK_RETURN);
            }});
    }
    said = ::testing::internal::GetCapturedStderr();
    // Taken back, so that this game's text does not turn up in a later test's report.
    SetCrashContext(nullptr);
    EXPECT_EQ(said, std::string(ce::device::ProgramName()) +
                        ": internal crash: broken; game Fortalis, deal 7\n")
        << "one line with the exception's text and the game";
    EXPECT_EQ(caption, u"Software Error");
    EXPECT_EQ(last.message, WM_QUIT) << "the loop ended";
    EXPECT_EQ(last.wParam, 0u) << "through the report's quit, not the device closing it";

    ce::headless::Start("qvga");
    // The time is part of the picture, so both programs need the same offset.
    ce::headless::SetLocalOffsetMinutes(60);
    std::vector<std::uint32_t> expected;
    // An ordinary window with the same position, size and title, because the screen around the box
    // is compared too.
    CeWnd plain;
    framework_test::RunWithSteps(
        [&] {
            EXPECT_TRUE(
                plain.Create(nullptr, nullptr, 0, 0, 50, 50, u"Fortalis", WS_POPUP | WS_VISIBLE));
            return MessageBoxW(nullptr,
                               u"Fortalis at 10:26:53 had an internal crash. Now closing program.",
                               u"Software Error", MB_ICONERROR);
        },
        {[&] {
            expected = ScreenPixels();
            ce::headless::Key(VK_RETURN);
        }});
    // Compared inside EXPECT_TRUE so that a failure does not print the two pixel lists.
    EXPECT_TRUE(shown == expected) << "the crash box shows the window's text and the local time";
}

TEST(CrashText, NamesTheWindowAndTheTime) {
    struct Case {
        LPCWSTR window;
        std::size_t capacity;
        std::u16string text;
    };
    // A missing window gives "No Window", while an empty title stays empty and leaves the leading
    // blank. A capacity of 12 holds the 11 characters of "Fortalis at" and the terminator.
    const Case cases[] = {
        {u"Fortalis", 1024, u"Fortalis at 10:26:53 had an internal crash. Now closing program."},
        {nullptr, 1024, u"No Window at 10:26:53 had an internal crash. Now closing program."},
        {u"", 1024, u" at 10:26:53 had an internal crash. Now closing program."},
        {u"Fortalis", 12, u"Fortalis at"},
    };
    for (const Case& c : cases) {
        // Left uninitialised and larger than the smallest capacity: the comparison reads up to the
        // terminator, so it passes only if the function wrote one, also when it cuts the text
        // short.
        WCHAR buffer[1024];
        FormatCrashText(buffer, c.capacity, c.window, u"10:26:53");
        EXPECT_EQ(std::u16string_view(buffer), c.text);
    }
}

}  // namespace
