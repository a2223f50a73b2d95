// Full-screen windows, dialog set-up and the activation and setting-change helpers.
#include "ce/errors.h"
#include "ce/shell.h"
#include "controls/classes.h"
#include "shell/state.h"

using namespace ce::shell;

namespace {

// Any one of these flags makes the shell size the dialog, both at set-up and after a setting
// change.
constexpr DWORD kSizingFlags =
    SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR;

// Climbs from child to parent until a window without WS_CHILD; null when the window is null or the
// chain ends early.
HWND TopLevelOf(HWND window) {
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
        window = GetParent(window);
    }
    return window;
}

// Two structure sizes are accepted, 12 and the full one; any other cbSize is refused before a
// field is touched.
bool ValidActivateInfo(const SHACTIVATEINFO* info) {
    return info && (info->cbSize == 12 || info->cbSize == sizeof(SHACTIVATEINFO));
}

// Sizes a dialog to the work area its own choices give, above its menu bar if it has one.
void SizeToWorkArea(HWND dialog, DWORD flags) {
    // Starts from the whole screen and trims it. On a screen 320 high with a taskbar of 26, a
    // dialog with taskbar and menu bar runs from 26 to 294. The menu bar takes the same height as
    // the taskbar, as SHCreateMenuBar builds it.
    RECT r = Screen();
    const WindowChoices* c = FindChoices(dialog);
    if (!(c && c->hideTaskbar)) {
        r.top = TaskbarHeight();
    }
    if (!(flags & SHIDIF_FULLSCREENNOMENUBAR) && MenuBarOf(dialog)) {
        r.bottom -= TaskbarHeight();
    }
    MoveWindow(dialog, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace

// The choices are kept on the top-level window, so a call with a child changes its whole window.
// Flags not given leave earlier choices alone, and when both hide and show are given for one item,
// show wins because it is applied last.
BOOL SHFullScreen(HWND window, DWORD state) {
    const HWND top = TopLevelOf(window);
    if (!top || !IsWindow(top)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    EnsureTaskbar();
    WindowChoices& c = ChoicesOf(top);
    if (state & SHFS_HIDETASKBAR) {
        c.hideTaskbar = true;
    }
    if (state & SHFS_SHOWTASKBAR) {
        c.hideTaskbar = false;
    }
    if (state & SHFS_HIDESIPBUTTON) {
        c.hideSipButton = true;
    }
    if (state & SHFS_SHOWSIPBUTTON) {
        c.hideSipButton = false;
    }
    Refresh();
    return TRUE;
}

BOOL SHInitExtraControls() {
    EnsureTaskbar();
    return ce::controls::RegisterControlClasses() ? TRUE : FALSE;
}

BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (!info || !(info->dwMask & SHIDIM_FLAGS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const HWND dialog = info->hDlg;
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD) {
        return TRUE;  // a dialog inside another window keeps the place its parent gives it
    }
    EnsureTaskbar();
    WindowChoices& c = ChoicesOf(dialog);
    // Kept so that SHHandleWMSettingChange can size the dialog again by the same flags.
    c.dialogFlags = info->dwFlags;
    c.doneButton = info->dwFlags & SHIDIF_DONEBUTTON;
    if (info->dwFlags & kSizingFlags) {
        SizeToWorkArea(dialog, info->dwFlags);
    }
    // SHIDIF_SIPDOWN: the input panel is down already, and stays so.
    Refresh();
    return TRUE;
}

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (!ValidActivateInfo(info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SIPINFO sip{};
    sip.cbSize = sizeof(sip);
    // SHSipInfo must see the right cbSize, or it fails and the panel counts as down.
    const bool sipUp = SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0) && (sip.fdwFlags & SIPF_ON);
    if (LOWORD(wParam) == WA_INACTIVE) {
        info->fActive = 0;
        info->fSipOnDeactivation = sipUp ? 1 : 0;
        const HWND focus = GetFocus();
        // The last focus is replaced only when the focus is in this window; otherwise the earlier
        // value stays.
        if (focus && (focus == window || IsChild(window, focus))) {
            info->hwndLastFocus = focus;
        }
    } else {
        info->fActive = 1;
        info->fSipUp = sipUp ? 1 : 0;
    }
    Refresh();
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info) {
    if (!ValidActivateInfo(info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // When the input panel or the work area changed, a full-screen dialog takes the new area.
    if (wParam == SPI_SETSIPINFO || wParam == SPI_GETWORKAREA || wParam == 0) {
        // FindChoices may give null, for instance for a window the shell holds no choices for;
        // such a window keeps its size.
        const WindowChoices* c = FindChoices(window);
        if (c && (c->dialogFlags & kSizingFlags)) {
            SizeToWorkArea(window, c->dialogFlags);
        }
    }
    return TRUE;
}
