// The non-client extension that window scroll bars build on: room, paint and stylus.
#include <gtest/gtest.h>

#include "core/non_client.h"
#include "recorder.h"

namespace {

using ce::testing::Recorder;
namespace headless = ce::headless;

// Messages that BarStylus kept for itself, in order. It is a global because the extension is three
// plain functions without a context argument; the test clears it first.
std::vector<UINT> barInput;

void BarRoom(HWND h, RECT& client) {
    if (GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL) {
        client.right -= 10;
    }
}

void BarPaint(HWND h, HDC dc) {
    RECT r;
    GetWindowRect(h, &r);
    // The drawing counts from the window's corner, so just the differences of the screen rectangle
    // matter. The 100-pixel list gets x 89 to 99 and y 1 to 99, which leaves the frame free.
    const RECT bar{r.right - r.left - 11, 1, r.right - r.left - 1, r.bottom - r.top - 1};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &bar, green);
    DeleteObject(green);
}

bool BarStylus(HWND h, UINT message, POINT screen) {
    if (!(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL)) {
        return false;
    }
    RECT client;
    GetClientRect(h, &client);
    // The client area already leaves the bar out, so a point at or past its right edge is the
    // bar's. The tap at 105 becomes 105 - 11 = 94 and is taken; 50 becomes 39, below 88, and goes
    // on to the window.
    ScreenToClient(h, &screen);
    if (screen.x < client.right) {
        return false;
    }
    barInput.push_back(message);
    return true;
}

TEST(NonClient, ExtensionTakesRoomPaintsAndTakesItsStylusInput) {
    ce::core::SetNonClientArea({BarRoom, BarPaint, BarStylus});
    barInput.clear();
    Recorder rec;
    HWND top = rec.Create(WS_VISIBLE, 0, 0, 240, 320);
    HWND list = rec.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 10, 100, 100, top);
    headless::RunUntilIdle();

    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 88) << "100 less two frame pixels and the 10-pixel bar";
    EXPECT_EQ(client.bottom, 98);
    EXPECT_EQ(headless::Pixel(10, 10), 0u) << "the frame";
    EXPECT_EQ(headless::Pixel(105, 50), 0x00FF00u) << "the extension's part";
    EXPECT_EQ(headless::Pixel(50, 50), 0xFFFFFFu) << "the client area";

    rec.Clear();
    headless::Tap(105, 50);
    headless::Tap(50, 50);
    headless::RunUntilIdle();
    EXPECT_EQ(barInput, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(rec.Messages(list, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}))
        << "only the tap on the client area";
    // Takes the three functions out again, so later windows get no bar.
    ce::core::SetNonClientArea({});
}

}  // namespace
