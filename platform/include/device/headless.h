// The headless device, for tests: no host window; the test is the user. It taps and types by
// device screen coordinates, moves the virtual clock that GetTickCount, the system time and the
// timers follow, runs the message loop until nothing is left to do and looks at the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "ce/window.h"
#include "device/surface.h"

namespace ce::headless {

// Outside RunProgram, a loop with nothing to do waits in real time (for other processes,
// signals and timers), and the virtual clock moves on by the time it waited.
//
// Makes this process a headless device of the profile ("qvga", "qvga-131", "vga"). The device
// folder is `root`, or a fresh temporary folder when it is empty. Starts the clock at 0 and the
// system time at 2026-03-14 09:26:53 UTC.
void Start(std::string_view profile = "qvga", const std::filesystem::path& root = {});
const std::filesystem::path& Root();

// Stylus and keys, queued in order; the loop routes them as it takes them.
void StylusDown(int x, int y);
void StylusMove(int x, int y);
void StylusUp(int x, int y);
void Tap(int x, int y);
// Down at the start, `steps` moves along the line, up at the end.
void Drag(int fromX, int fromY, int toX, int toY, int steps = 8);
// A key with the character it types (0: none; letters, digits, space, Enter, Backspace, Tab
// and Escape type theirs unless given).
void KeyDown(WORD key, char16_t typed = 0);
void KeyUp(WORD key);
void Key(WORD key);  // down and up
void Type(std::u16string_view text);
// The host window loses the user (false: another desktop window was chosen, or it was
// minimised) or gets them back (true).
void HostFocus(bool focused);

// Moves the virtual clock on. Timers fire at their due times along the way: outside
// RunProgram the loop runs until idle at each of them; inside a run the program's own loop does.
void Advance(DWORD ms);
DWORD Now();
void SetSystemTime(const SYSTEMTIME& utc);
void SetLocalOffsetMinutes(int minutes);

// Takes and dispatches every pending message, paint and due timer, then returns. Stops early
// at WM_QUIT, which QuitReceived and ExitCode then report.
void RunUntilIdle();
bool QuitReceived();
int ExitCode();

// Runs the program's entry point on this device. Each time its message loop has nothing left to
// do (and the clock has caught up with Advance), the next step is called; after the last one
// the main window is sent WM_CLOSE, as a user would close it. Answers WinMain's result.
// A step may start the program again (a second copy); that run ends with WM_QUIT when its own
// steps run out, and the outer run goes on.
using EntryPoint = int(WINAPI*)(HINSTANCE, HINSTANCE, LPWSTR, int);
int RunProgram(EntryPoint entry, std::vector<std::function<void()>> steps);

// The screen as the program drew it.
const gdi::Surface& Screen();
std::uint32_t Pixel(int x, int y);  // 0x00RRGGBB
bool SavePng(const std::filesystem::path& file);
bool SavePng(const gdi::Surface& surface, const std::filesystem::path& file);
bool LoadPng(const std::filesystem::path& file, gdi::Surface& out);

int Beeps();       // MessageBeep calls so far
int Raises();      // requests to come to the front so far
bool BusyShown();  // whether the program shows its busy cursor

}  // namespace ce::headless
