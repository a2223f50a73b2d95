// One-line conveniences over the device: the program's own module and the window that owns
// modal dialogs.
#pragma once

#include "ce/types.h"

namespace util {

// The program's own module handle, used wherever a caller passes no instance.
HINSTANCE InstanceHandle();

// The top-level window that contains the currently active window; nullptr when none is active.
HWND ActiveTopLevelWindow();

}  // namespace util
