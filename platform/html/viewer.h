// The markup viewer window class (WC_HTML).
#pragma once

#include "ce/window.h"

namespace ce::html {

// Registers WC_HTML unless it is there already; false when it cannot be.
bool RegisterViewerClass(HINSTANCE instance);

}  // namespace ce::html
