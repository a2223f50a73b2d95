// What the parts of the shell share: lengths on this screen, the work area, what each program
// window asked of the shell, and the one refresh that brings the taskbar and the menu bars up to
// date after activation, window texts or the time changed.
#pragma once

#include "ce/window.h"

namespace ce::shell {

// Lengths designed in 96-dpi pixels, on this device's screen.
int ScaleX(int length);
int ScaleY(int length);
RECT Screen();
int TaskbarHeight();  // also the height of a menu bar

// What a top-level window asked of the shell.
struct WindowChoices {
    bool hideTaskbar = false;    // SHFS_HIDETASKBAR
    bool hideSipButton = false;  // SHFS_HIDESIPBUTTON
    bool doneButton = false;     // SHIDIF_DONEBUTTON: the taskbar's "ok" sends it IDOK
    DWORD dialogFlags = 0;       // the flags SHInitDialog was given
};
// The record of a window, made on first use; windows that are gone are forgotten.
WindowChoices& ChoicesOf(HWND topLevel);
const WindowChoices* FindChoices(HWND topLevel);

// The screen below the taskbar, or all of it while the active window hides the taskbar.
RECT WorkArea();
// The work area above the menu bar shown now.
RECT VisibleDesktop();
bool TaskbarWanted();  // false while the active window hides the taskbar

// From the first use of the shell on, the taskbar and the menu bars follow activation, window
// texts and top-level windows coming and going, as the window manager reports them.
void FollowWindows();

// Brings the menu bars, the taskbar and its texts up to date. Safe to call at any time.
void Refresh();

// Tahoma of `height96` pixels at 96 dpi; the caller deletes it.
HFONT MakeFont(int height96, bool bold);

// The menu bars (menu_bar.cpp) and the taskbar (taskbar.cpp) as the refresh sees them.
void UpdateMenuBars();
bool AnyMenuBarShown();
HWND MenuBarOf(HWND topLevel);  // the bar the window owns, or nullptr
void EnsureTaskbar();
void UpdateTaskbar();

// Closes the popup menu being tracked, if any, as a tap outside it would (popup_menu.cpp).
void CancelPopupMenu();

}  // namespace ce::shell
