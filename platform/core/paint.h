// Painting and geometry helpers shared by the window manager's files.
#pragma once

#include "ce/window.h"
#include "core/rect_set.h"

namespace ce::core {

// The screen area a window may draw on (see WindowDrawArea); empty when it is not shown.
RectSet VisibleArea(HWND window, bool wholeWindow);

// Asks the window for its non-client insets (WM_NCCALCSIZE) after a size or style change.
void RecalculateFrame(HWND window);

// The default non-client painting: a one-pixel black frame for bordered windows.
void PaintFrame(HWND window);
// The default WM_ERASEBKGND: fills the update area with the class brush; 0 without one.
LRESULT EraseWithClassBrush(HWND window, HDC dc);

// Fills screen area that no window covers with the desktop colour.
void FillDesktop(const RectSet& area);

// The next window that needs WM_PAINT, parents before their children; nullptr when none.
HWND NextWindowToPaint();

}  // namespace ce::core
