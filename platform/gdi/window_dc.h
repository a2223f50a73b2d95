// How the window manager gets device contexts that draw on the screen for a window.
#pragma once

#include <vector>

#include "ce/types.h"
#include "core/paint.h"

namespace ce::gdi {

// A DC drawing into the screen surface with logical (0, 0) at `origin` (screen coordinates)
// and output limited to `clip`, disjoint rectangles in screen coordinates.
HDC CreateScreenDC(HWND window, POINT origin, std::vector<RECT> clip);
// Releases a DC made by CreateScreenDC; false for any other handle.
bool ReleaseScreenDC(HDC dc);

// What the window manager draws with, for registering with it.
core::WindowDrawing WindowDrawing();

}  // namespace ce::gdi
