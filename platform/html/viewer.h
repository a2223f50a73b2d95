// The markup viewer window class (WC_HTML).
#pragma once

#include "ce/window.h"

namespace ce::html {

// Registers WC_HTML unless it is there already; false when it cannot be.
bool RegisterViewerClass(HINSTANCE instance);

// The viewer window's procedure, by which a registered WC_HTML is known to be this one.
LRESULT CALLBACK ViewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ce::html
