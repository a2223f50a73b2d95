// Device contexts for windows: paint DCs clipped to the update region, window DCs, and what the
// window manager draws with: the default frame and background, and the desktop under the
// windows.
#include "ce/errors.h"
#include "ce/gdi.h"
#include "core/non_client.h"
#include "core/paint.h"
#include "core/window_area.h"
#include "core/window_tree.h"
#include "gdi/surface.h"
#include "gdi/window_dc.h"

namespace ce::gdi {

using namespace ce::core;

namespace {

constexpr std::uint32_t kDesktopColour = 0xFFFFFF;

}  // namespace

// A DC for the window's client area, or its whole window.
static HDC WindowDC(HWND window, bool wholeWindow) {
    // No window means the whole screen, with logical and screen coordinates the same.
    if (!window) {
        return gdi::CreateScreenDC(nullptr, {0, 0}, {ScreenRect()});
    }
    POINT origin;
    std::vector<RECT> clip;
    if (!WindowDrawArea(window, wholeWindow, origin, clip)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return gdi::CreateScreenDC(window, origin, std::move(clip));
}

namespace {

// Draws in window coordinates through a whole-window DC, which it releases itself. A window whose
// four frame widths are all zero has nothing to paint.
void PaintFrame(HWND window) {
    const Window* w = FindWindow(window);
    if (!w || !(w->frame.left || w->frame.top || w->frame.right || w->frame.bottom)) {
        return;
    }
    const int thickness =
        ((w->style & (WS_BORDER | WS_DLGFRAME)) || (w->exStyle & WS_EX_CLIENTEDGE)) ? 1 : 0;
    const RECT r = WindowRectOnScreen(*w);
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    // Top, bottom, left and right strips; at thickness 1 a 100 x 50 window has its bottom strip at
    // {0, 49, 100, 50}.
    const RECT edges[] = {{0, 0, width, thickness},
                          {0, height - thickness, width, height},
                          {0, 0, thickness, height},
                          {width - thickness, 0, width, height}};
    HDC dc = WindowDC(window, true);
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (int i = 0; thickness && i < 4; ++i) {
        FillRect(dc, &edges[i], black);
    }
    // Runs after the border and even when there is none, so whatever it paints lies on top.
    if (const auto extend = CurrentNonClientArea().paint) {
        extend(window, dc);
    }
    gdi::ReleaseScreenDC(dc);
}

// The result answers WM_ERASEBKGND: 1 says the background is filled, 0 that no brush was available
// and the painter must do it.
LRESULT EraseWithClassBrush(HWND window, HDC dc) {
    const Window* w = FindWindow(window);
    if (!w || !w->windowClass->background) {
        return 0;
    }
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, w->windowClass->background);
    return 1;
}

// Writes straight into the surface without a DC, so each piece is first cut to the screen bounds
// and its change noted by hand.
void FillDesktop(const RectSet& area) {
    gdi::Surface& screen = gdi::ScreenSurface();
    const RECT bounds{0, 0, screen.width, screen.height};
    for (const RECT& piece : area.Rects()) {
        const RECT r = Intersection(piece, bounds);
        for (LONG y = r.top; y < r.bottom; ++y) {
            std::fill(screen.Row(y) + r.left, screen.Row(y) + r.right, kDesktopColour);
        }
        gdi::NoteScreenChanged(r);
    }
}

}  // namespace

core::WindowDrawing WindowDrawing() {
    return {&PaintFrame, &EraseWithClassBrush, &FillDesktop};
}

}  // namespace ce::gdi

using namespace ce::core;
namespace gdi = ce::gdi;

// Frame first, then background, then the caller's own painting. The update region is consumed
// here, not in EndPaint.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    Window* w = FindWindow(window);
    if (!w || !paint) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->frameInvalid) {
        // Cleared before the message goes out, so a handler that comes back here does not send it
        // again.
        w->frameInvalid = false;
        Deliver(window, WM_NCPAINT, 1, 0);
        // The handler may have destroyed the window, so the old pointer cannot be trusted and is
        // looked up anew.
        if (!(w = FindWindow(window))) {
            return nullptr;
        }
    }
    // Region and erase flag are copied and cleared before WM_ERASEBKGND is delivered, so anything
    // invalidated by its handler is kept for the next paint.
    RectSet region = w->update;
    const bool erase = w->erase;
    w->update.Clear();
    w->erase = false;

    POINT origin;
    std::vector<RECT> clip;
    WindowDrawArea(window, false, origin, clip);
    RectSet allowed;
    for (const RECT& r : clip) {
        allowed.Add(r);
    }
    // The update region is in client coordinates and the clip in screen coordinates. With the
    // origin at (100, 50), an update of {0, 0, 20, 20} becomes {100, 50, 120, 70} before the two
    // are intersected.
    RectSet onScreen = region;
    onScreen.Translate(origin.x, origin.y);
    allowed.Intersect(onScreen);

    *paint = PAINTSTRUCT{};
    paint->hdc = gdi::CreateScreenDC(window, origin, allowed.Rects());
    // Taken from the untranslated region, so it stays in client coordinates and may include parts
    // that the DC's clip hides.
    paint->rcPaint = region.Bounds();
    if (erase) {
        // Inverted on purpose: fErase tells the caller that the background still needs erasing.
        // The DC must exist by now because the message carries it.
        paint->fErase =
            Deliver(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) {
        gdi::ReleaseScreenDC(paint->hdc);
    }
    return TRUE;
}

HDC GetDC(HWND window) {
    return ce::gdi::WindowDC(window, false);
}
HDC GetWindowDC(HWND window) {
    return ce::gdi::WindowDC(window, true);
}

// Returns 0 for a memory DC or an unknown handle, which stays untouched.
int ReleaseDC(HWND, HDC dc) {
    return gdi::ReleaseScreenDC(dc) ? 1 : 0;
}
