// What the drawing layer asks of the window manager about where a window may draw.
#pragma once

#include <vector>

#include "ce/types.h"

namespace ce::core {

// The screen origin of the window's client area (or of the whole window) and the part of the
// screen it may draw on: inside it, not covered by windows above it, and without its children
// when it has WS_CLIPCHILDREN. False for a window that does not exist.
bool WindowDrawArea(HWND window, bool wholeWindow, POINT& origin, std::vector<RECT>& clip);

}  // namespace ce::core
