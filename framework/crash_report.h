// What the window and dialog procedures do when an exception escapes a handler: tell the user,
// then end the program through its message loop.
#pragma once

#include <cstddef>

#include "ce/types.h"

// "<window text> at <time> had an internal crash. Now closing program." into `buffer` (cut to
// fit `capacity` units with the NUL). A null window text reads "No Window".
void FormatCrashText(WCHAR* buffer, std::size_t capacity, LPCWSTR windowText, LPCWSTR time);

// Shows the crash text for `window` (nullptr: no object was bound) under "Software Error" and
// posts WM_QUIT. Never throws and allocates nothing.
void ReportCrashAndQuit(HWND window) noexcept;
