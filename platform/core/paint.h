// Painting and geometry helpers shared by the window manager's files.
#pragma once

#include "ce/window.h"
#include "core/rect_set.h"

namespace ce::core {

// The screen area a window may draw on (see WindowDrawArea); empty when it is not shown.
RectSet VisibleArea(HWND window, bool wholeWindow);

// Asks the window for its non-client insets (WM_NCCALCSIZE) after a size or style change.
void RecalculateFrame(HWND window);

// What the window manager draws with, registered by the drawing layer above it: the default
// non-client painting (a one-pixel black frame for bordered windows), the default
// WM_ERASEBKGND (the class brush; 0 without one) and the desktop under the windows.
struct WindowDrawing {
    void (*paintFrame)(HWND window) = nullptr;
    LRESULT (*eraseWithClassBrush)(HWND window, HDC dc) = nullptr;
    void (*fillDesktop)(const RectSet& area) = nullptr;
};
void SetWindowDrawing(const WindowDrawing& drawing);
const WindowDrawing& CurrentWindowDrawing();

// The next window that needs WM_PAINT, parents before their children; nullptr when none.
HWND NextWindowToPaint();

}  // namespace ce::core
