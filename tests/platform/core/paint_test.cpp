// Where windows may draw, and what painting puts on the screen.
#include <gtest/gtest.h>

#include "core/window_area.h"
#include "recorder.h"

namespace {

using ce::testing::Recorder;
namespace headless = ce::headless;

constexpr std::uint32_t kWhite = 0xFFFFFF;
// Pixels read back as 0xRRGGBB, while the RGB macro puts red in the lowest byte, so these two do
// not equal RGB(255, 0, 0) and RGB(0, 0, 255).
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// The area as a set of pixels, so that how it is cut into rectangles does not matter.
std::vector<std::pair<int, int>> Pixels(const std::vector<RECT>& rects) {
    std::vector<std::pair<int, int>> out;
    for (const RECT& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                out.emplace_back(x, y);
            }
        }
    }
    // Sorting lets two equal areas compare equal, and std::set_difference below requires it. A
    // pixel covered by two rectangles stays in twice, so overlapping clip rectangles would fail
    // the comparisons.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DrawArea, ClipsChildrenSiblingsAndWindowsAbove) {
    Recorder rec;
    HWND parent = rec.Create(WS_VISIBLE, 0, 0, 40, 40);
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent);
    HWND sibling = rec.Create(WS_CHILD | WS_VISIBLE, 20, 20, 20, 20, parent);
    HWND above = rec.Create(WS_VISIBLE | WS_BORDER, 35, 0, 20, 10);  // another top-level window
    // Raises the sibling over the child, which the child's expected area below depends on. The
    // flags make the zeros count for nothing.
    SetWindowPos(sibling, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // `whole` takes in the frame, otherwise the area is the client area. Both answers are in
    // screen pixels, and the call must succeed even where the area comes out empty.
    auto area = [](HWND h, bool whole) {
        POINT origin{-1, -1};
        std::vector<RECT> clip;
        EXPECT_TRUE(ce::core::WindowDrawArea(h, whole, origin, clip));
        return std::make_pair(origin, Pixels(clip));
    };
    auto rect = [](LONG l, LONG t, LONG r, LONG b) { return std::vector<RECT>{{l, t, r, b}}; };
    // Both inputs must be sorted, which Pixels ensures. The result is sorted too, so calls can be
    // chained.
    auto minus = [](std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
        std::vector<std::pair<int, int>> out;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
        return out;
    };

    // Without WS_CLIPCHILDREN the parent draws over its children, not over the window above.
    auto [origin, pixels] = area(parent, false);
    EXPECT_EQ(origin.x, 0);
    // 1600 pixels less the 5 by 10 corner under the other window: 1550.
    EXPECT_EQ(pixels, minus(Pixels(rect(0, 0, 40, 40)), Pixels(rect(35, 0, 40, 10))));

    SetWindowLongW(parent, GWL_STYLE, GetWindowLongW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    pixels = area(parent, false).second;
    auto expected = minus(Pixels(rect(0, 0, 40, 40)), Pixels(rect(35, 0, 40, 10)));
    expected = minus(expected, Pixels(rect(10, 10, 30, 30)));
    // The child and the sibling share 20 to 30 in both directions. Those 100 pixels are already
    // gone here, so 1550 - 400 - 300 leaves 850.
    expected = minus(expected, Pixels(rect(20, 20, 40, 40)));
    EXPECT_EQ(pixels, expected) << "with WS_CLIPCHILDREN it leaves them out";

    // The child is covered by its sibling above it; the sibling is cut off by the parent.
    auto [childOrigin, childPixels] = area(child, false);
    EXPECT_EQ((std::vector<LONG>{childOrigin.x, childOrigin.y}), (std::vector<LONG>{10, 10}));
    EXPECT_EQ(childPixels, minus(Pixels(rect(10, 10, 30, 30)), Pixels(rect(20, 20, 30, 30))));
    EXPECT_EQ(area(sibling, false).second, Pixels(rect(20, 20, 40, 40)));

    // The bordered window's client area starts inside its frame.
    auto [aboveOrigin, abovePixels] = area(above, false);
    EXPECT_EQ((std::vector<LONG>{aboveOrigin.x, aboveOrigin.y}), (std::vector<LONG>{36, 1}));
    EXPECT_EQ(abovePixels, Pixels(rect(36, 1, 54, 9)));
    EXPECT_EQ(area(above, true).second, Pixels(rect(35, 0, 55, 10)));

    // Two different answers follow: for a hidden parent the call succeeds with no rectangles, for
    // a destroyed window it returns false.
    ShowWindow(parent, SW_HIDE);
    EXPECT_TRUE(area(child, false).second.empty()) << "a hidden parent hides its children";
    POINT o;
    std::vector<RECT> c;
    DestroyWindow(child);
    EXPECT_FALSE(ce::core::WindowDrawArea(child, false, o, c));
}

TEST(Paint, BackgroundsChildrenAndTheUpdateRegion) {
    Recorder rec;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    wc.lpszClassName = u"Red";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    HWND child = CreateWindowExW(0, u"Red", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 100, 20,
                                 20, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(child);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(50, 50), kWhite);
    EXPECT_EQ(headless::Pixel(100, 100), 0x000000u) << "the border";
    EXPECT_EQ(headless::Pixel(110, 110), kRed) << "the child's class brush";

    // A paint handler that fills its whole client area only changes what was invalid.
    rec.hook = [](HWND h, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
        if (m != WM_PAINT) {
            return 0;
        }
        // Keeps the default procedure from handling WM_PAINT as well. BeginPaint then has to make
        // the area valid; without it WM_PAINT would keep coming back.
        handled = true;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 240, 320};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &all, blue);
        DeleteObject(blue);
        EndPaint(h, &ps);
        return 0;
    };
    // The handler fills 240 by 320, but its device context is clipped to these 60 by 60 pixels, so
    // (10, 10) turns blue and (70, 70) does not.
    RECT part{0, 0, 60, 60};
    InvalidateRect(top, &part, FALSE);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(10, 10), kBlue);
    EXPECT_EQ(headless::Pixel(70, 70), kWhite) << "outside the update region";

    // The parent has no WS_CLIPCHILDREN: invalidating all of it repaints the child after it.
    InvalidateRect(top, nullptr, TRUE);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(70, 70), kBlue);
    EXPECT_EQ(headless::Pixel(110, 110), kRed);

    // Hiding the child shows what the parent draws there.
    ShowWindow(child, SW_HIDE);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(110, 110), kBlue);

    // ValidateRect takes a rectangle out of the next paint.
    ShowWindow(child, SW_SHOW);
    // The rectangle is exactly the child's, in the parent's client coordinates. Update regions are
    // kept per window, so the child needs its own call, where null means the whole client area.
    RECT keep{100, 100, 120, 120};
    ValidateRect(top, &keep);
    ValidateRect(child, nullptr);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(110, 110), kBlue) << "the child was validated before it painted";
    // Window, class, brush, in this order: a class that still has windows cannot be unregistered,
    // and the brush must last while something may paint with it.
    DestroyWindow(child);
    UnregisterClassW(u"Red", nullptr);
    DeleteObject(wc.hbrBackground);
}

TEST(Paint, UpdateWindowPaintsAtOnceAndGetDcDrawsOutsidePaint) {
    Recorder rec;
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    rec.Clear();
    // Sends WM_PAINT directly, without the message loop. The default handling validates the
    // window, so no update rectangle is left.
    UpdateWindow(top);
    EXPECT_EQ(rec.Messages(top, {WM_PAINT}).size(), 1u);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));

    HDC dc = GetDC(top);
    ASSERT_TRUE(dc);
    RECT box{5, 5, 15, 15};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(ReleaseDC(top, dc), 1);
    EXPECT_EQ(headless::Pixel(10, 10), 0u);

    // The window is gone: the screen shows the desktop there again.
    DestroyWindow(top);
    // No loop runs between DestroyWindow and this check, so the desktop has to replace the black
    // box at once.
    EXPECT_EQ(headless::Pixel(10, 10), kWhite);
}

}  // namespace

namespace {

TEST(Paint, LoweringAWindowShowsTheOneNowAboveIt) {
    Recorder rec;
    // The two windows overlap from 50 to 100: (60, 60) lies in both, (120, 120) in the red one
    // alone. This one is left for the recorder's destructor to destroy.
    ASSERT_TRUE(rec.Create(WS_VISIBLE, 0, 0, 100, 100));
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    wc.lpszClassName = u"RedTop";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND upper = CreateWindowExW(0, u"RedTop", u"", WS_VISIBLE, 50, 50, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(60, 60), kRed);
    // Nothing here calls InvalidateRect, so the move itself has to make the uncovered part
    // invalid.
    SetWindowPos(upper, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(60, 60), kWhite) << "the window now on top painted its part";
    EXPECT_EQ(headless::Pixel(120, 120), kRed);
    DestroyWindow(upper);
    UnregisterClassW(u"RedTop", nullptr);
    DeleteObject(wc.hbrBackground);
}

}  // namespace
