// What the window and dialog procedures do when an exception escapes a handler: tell the user,
// then end the program through its message loop.
#pragma once

#include <cstddef>

#include "ce/types.h"

// "<window text> at <time> had an internal crash. Now closing program." into `buffer` (cut to
// fit `capacity` units with the NUL). A null window text reads "No Window".
void FormatCrashText(WCHAR* buffer, std::size_t capacity, LPCWSTR windowText, LPCWSTR time);

// What the program adds to the crash's line on standard error (the game and its deal), written
// into `buffer` of `capacity` bytes with its NUL; it must not throw or allocate.
using CrashContext = void (*)(char* buffer, std::size_t capacity);
void SetCrashContext(CrashContext context);

// The line on standard error: "<program>: internal crash: <what>[; <context>]", with the text of
// the exception being handled (when it is a std::exception).
void FormatCrashLine(char* buffer, std::size_t capacity, const char* program, const char* what,
                     const char* context);

// Called in a catch block: writes the crash's line on standard error, shows the crash text for
// `window` (nullptr: no object was bound) under "Software Error" and posts WM_QUIT. Never
// throws and allocates nothing.
void ReportCrashAndQuit(HWND window) noexcept;
