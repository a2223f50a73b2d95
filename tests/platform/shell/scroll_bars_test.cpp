// Window scroll bars: range, page and position, the room the bar takes, WM_VSCROLL from its
// arrows, page areas and thumb, and scrolling a window's children.
#include "shell_fixture.h"

namespace shelltest {
namespace {

using ScrollBars = ShellTest;
namespace headless = ce::headless;

// The scrolling window's place before scaling. Tests work out where the bar is from the same
// constants, so they must stay in step with MakeScrolling.
constexpr int kLeft = 20;
constexpr int kTop = 40;
constexpr int kSize = 160;  // 96-dpi pixels, both ways

// Runs the queue before returning, so that messages from the window's creation are not still
// pending when a test clears the log.
HWND MakeScrolling() {
    HWND w =
        CreateWindowExW(0, u"Noting", u"List", WS_VISIBLE | WS_VSCROLL, ShellTest::Scale(kLeft),
                        ShellTest::Scale(kTop), ShellTest::Scale(kSize), ShellTest::Scale(kSize),
                        nullptr, nullptr, nullptr, nullptr);
    headless::RunUntilIdle();
    return w;
}

// The client area starts at 0, so its right edge is its width. The bar's room shows as the
// difference from the window's width.
int ClientWidth(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    return r.right;
}

// Fills the fields in the order the structure declares them; the track position at the end stays
// 0.
SCROLLINFO Info(UINT mask, int min, int max, UINT page, int pos) {
    return {sizeof(SCROLLINFO), mask, min, max, page, pos, 0};
}

// Takes the scroll code from the low word. The high word holds the thumb's position for the thumb
// codes and is left out here.
std::vector<WORD> ScrollCodes(const std::vector<Note>& notes) {
    std::vector<WORD> codes;
    for (const Note& n : notes) {
        codes.push_back(LOWORD(n.wParam));
    }
    return codes;
}

// Sets, reads and clears a range, and watches the client width and WM_SIZE as the bar comes and
// goes.
TEST_F(ScrollBars, BarTakesItsRoomWhileTheRangeIsNotEmpty) {
    HWND w = MakeScrolling();
    // WS_VSCROLL alone takes no room while the range is empty.
    EXPECT_EQ(ClientWidth(w), Scale(kSize));
    // Filled with ones so that the zero read back must come from the call.
    SCROLLINFO got{sizeof(SCROLLINFO), SIF_ALL, 1, 1, 1, 1, 1};
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
    EXPECT_EQ(got.nMax, 0);

    ClearNotes();
    SCROLLINFO set = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 199, 100, 0);
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &set, TRUE), 0);
    EXPECT_EQ(ClientWidth(w), Scale(kSize) - GetSystemMetrics(SM_CXVSCROLL));
    // A change in the client area is announced once, not once for each of range, page and
    // position.
    ASSERT_EQ(Notes(WM_SIZE).size(), 1u);
    headless::RunUntilIdle();
    // Half a bar's width in from the window's right edge, the middle of the bar.
    const int barX = Scale(kLeft + kSize) - GetSystemMetrics(SM_CXVSCROLL) / 2;
    EXPECT_NE(headless::Pixel(barX, Scale(kTop + 80)), 0xFFFFFFu);  // the bar is drawn

    // The position stays within what the page lets it reach.
    const struct {
        // The highest position is nMax - nPage + 1: 199 - 100 + 1 = 100. So 500 is kept as 100,
        // and -3 as 0.
        int asked;
        int kept;
    } positions[] = {{50, 50}, {500, 100}, {-3, 0}, {100, 100}};
    for (const auto& p : positions) {
        SetScrollPos(w, SB_VERT, p.asked, TRUE);
        EXPECT_EQ(GetScrollPos(w, SB_VERT), p.kept) << p.asked;
    }
    got = Info(SIF_ALL, 9, 9, 9, 9);
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 199);
    EXPECT_EQ(got.nPage, 100u);
    EXPECT_EQ(got.nPos, 100);

    // All zeros: the bar goes, the client area is whole again.
    ClearNotes();
    set = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0);
    SetScrollInfo(w, SB_VERT, &set, TRUE);
    EXPECT_EQ(ClientWidth(w), Scale(kSize));
    EXPECT_EQ(Notes(WM_SIZE).size(), 1u);
    // ... unless it is asked to stay.
    set.fMask |= SIF_DISABLENOSCROLL;
    // With SIF_DISABLENOSCROLL the same empty range keeps the bar, and the client area is narrower
    // again.
    SetScrollInfo(w, SB_VERT, &set, TRUE);
    EXPECT_LT(ClientWidth(w), Scale(kSize));
}

// The style bit follows the range: a real range adds WS_VSCROLL to a window made without it, and
// an empty one takes it away.
TEST_F(ScrollBars, AWindowMadeWithoutABarGetsOneForARange) {
    HWND w = CreateWindowExW(0, u"Noting", u"Page", WS_VISIBLE, 0, Scale(26), Scale(100),
                             Scale(100), nullptr, nullptr, nullptr, nullptr);
    SCROLLINFO info = Info(SIF_POS, 0, 0, 0, 0);
    // Fails while the window has no scroll bar to report on.
    EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &info));
    info = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 300, 101, 0);
    SetScrollInfo(w, SB_VERT, &info, TRUE);
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(ClientWidth(w), Scale(100) - GetSystemMetrics(SM_CXVSCROLL));
    info = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0);
    SetScrollInfo(w, SB_VERT, &info, TRUE);
    EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(ClientWidth(w), Scale(100));
}

// Taps, holds and drags on the parts of the bar and checks which codes the window gets. With a
// range of 0 to 399 and a page of 100 the last position is 300.
TEST_F(ScrollBars, TapsOnTheBarBecomeScrollCodes) {
    HWND w = MakeScrolling();
    SCROLLINFO set = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 399, 100, 0);
    SetScrollInfo(w, SB_VERT, &set, TRUE);
    headless::RunUntilIdle();
    const int x = Scale(kLeft + kSize) - GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int top = Scale(kTop);
    const int bottom = Scale(kTop + kSize);
    const struct {
        // The first two points are inside the arrows at the ends. The third is just above the
        // lower arrow, in the page area below the thumb, which stands at the top.
        int y;
        WORD code;
    } cases[] = {{top + 2, SB_LINEUP},
                 {bottom - 2, SB_LINEDOWN},
                 {bottom - GetSystemMetrics(SM_CXVSCROLL) - 4, SB_PAGEDOWN}};
    for (const auto& c : cases) {
        ClearNotes();
        headless::Tap(x, c.y);
        headless::RunUntilIdle();
        // A tap gives its code once, then SB_ENDSCROLL when the stylus is lifted.
        EXPECT_EQ(ScrollCodes(Notes(WM_VSCROLL)), (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.y;
    }
    // Held, an arrow repeats: after 400 ms, then every 100 ms.
    ClearNotes();
    headless::StylusDown(x, bottom - 2);
    headless::Advance(399);
    // Just the press itself so far, one short of the first repeat.
    EXPECT_EQ(Notes(WM_VSCROLL).size(), 1u);
    // Brings the time to 600, with repeats at 400, 500 and 600. Together with the press that makes
    // four line codes before SB_ENDSCROLL.
    headless::Advance(201);
    headless::StylusUp(x, bottom - 2);
    headless::RunUntilIdle();
    EXPECT_EQ(
        ScrollCodes(Notes(WM_VSCROLL)),
        (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));

    // A tap beside the bar is the window's own.
    ClearNotes();
    // One bar width left of the bar's middle, so half a width outside it.
    headless::Tap(x - GetSystemMetrics(SM_CXVSCROLL), top + 2);
    headless::RunUntilIdle();
    EXPECT_TRUE(Notes(WM_VSCROLL).empty());

    // The thumb, dragged to the bottom.
    SetScrollPos(w, SB_VERT, 150, TRUE);
    headless::RunUntilIdle();
    ClearNotes();
    // Position 150 is half of the last position, 300, so the thumb is centred on the middle of the
    // bar.
    const int thumbY = top + (bottom - top) / 2;
    // Ends below the window on purpose: the position reported must stop at 300.
    headless::Drag(x, thumbY, x, bottom + Scale(40), 4);
    headless::RunUntilIdle();
    const std::vector<Note> notes = Notes(WM_VSCROLL);
    // Guards the index size() - 2 used below.
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(LOWORD(notes.front().wParam), SB_THUMBTRACK);
    // The last two messages are the final position and the end of scrolling; the ones before them
    // track the drag.
    EXPECT_EQ(LOWORD(notes[notes.size() - 2].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(notes[notes.size() - 2].wParam), 300);  // the last page
    EXPECT_EQ(LOWORD(notes.back().wParam), SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 150);  // the window moves it, not the bar
}

// Scrolls a window with a child in it, then checks what the scroll calls return once the window is
// destroyed.
TEST_F(ScrollBars, ScrollWindowMovesTheChildren) {
    HWND w = MakeScrolling();
    HWND child = CreateWindowExW(0, u"Noting", u"", WS_CHILD | WS_VISIBLE, 5, 50, 30, 20, w,
                                 nullptr, nullptr, nullptr);
    EXPECT_EQ(ScrollWindowEx(w, 0, -30, nullptr, nullptr, nullptr, nullptr,
                             SW_SCROLLCHILDREN | SW_INVALIDATE),
              SIMPLEREGION);
    RECT r;
    // GetWindowRect gives screen coordinates, so the corner is converted to the parent's: 50 - 30
    // = 20 down, and 5 across as before.
    GetWindowRect(child, &r);
    POINT p{r.left, r.top};
    ScreenToClient(w, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 20);
    // A move by nothing uncovers nothing, hence the empty region.
    EXPECT_EQ(ScrollWindowEx(w, 0, 0, nullptr, nullptr, nullptr, nullptr, 0), NULLREGION);
    DestroyWindow(w);
    EXPECT_EQ(ScrollWindowEx(w, 0, 5, nullptr, nullptr, nullptr, nullptr, 0), ERROR_REGION);
    SCROLLINFO info = Info(SIF_POS, 0, 0, 0, 0);
    // For a destroyed window the setter and the position give 0 and GetScrollInfo fails.
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &info, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &info));
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
}

}  // namespace
}  // namespace shelltest
