// The demo's one window, filling the device screen and painting the demo scene.
#pragma once

#include "ce/windows.h"

namespace demo {

// The demo program: registers its class, opens its window and runs the message loop until the
// window is closed. Answers the exit code.
int WINAPI Main(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

}  // namespace demo
