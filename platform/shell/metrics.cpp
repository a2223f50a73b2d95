// System metrics, the work area and the display orientation of this device's screen.
#include <cstddef>

#include "ce/errors.h"
#include "ce/shell.h"
#include "shell/state.h"

using namespace ce::shell;

// Answers queries about screen size, work area and display mode from the shell's state, read
// afresh by each call, so nothing here goes stale when the screen changes. Base sizes pass through
// ScaleX for widths and ScaleY for heights, while the border and the double-click distance are
// fixed numbers. An index GetSystemMetrics does not know gives 0 with no error set, whereas an
// unknown SystemParametersInfoW action fails with ERROR_INVALID_PARAMETER. ChangeDisplaySettingsEx
// turns nothing: it describes the present mode or accepts a request that already matches it.
int GetSystemMetrics(int index) {
    const RECT screen = Screen();
    switch (index) {
        case SM_CXSCREEN:
            return screen.right;
        case SM_CYSCREEN:
            return screen.bottom;
        case SM_CXVSCROLL:
        case SM_CXHTHUMB:
        case SM_CXHSCROLL:
            return ScaleX(13);
        case SM_CYHSCROLL:
        case SM_CYVTHUMB:
        case SM_CYVSCROLL:
            return ScaleY(13);
        case SM_CYCAPTION:
        case SM_CYMENU:
            return TaskbarHeight();
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CXEDGE:
            return ScaleX(2);
        case SM_CYDLGFRAME:
        case SM_CYEDGE:
            return ScaleY(2);
        case SM_CXICON:
            return ScaleX(32);
        case SM_CYICON:
            return ScaleY(32);
        case SM_CXSMICON:
            return ScaleX(16);
        case SM_CYSMICON:
            return ScaleY(16);
        case SM_CXFULLSCREEN: {
            // Taken as a difference because the visible desktop need not start at 0: edges 10 and
            // 240 give 230.
            const RECT r = VisibleDesktop();
            return r.right - r.left;
        }
        case SM_CYFULLSCREEN: {
            const RECT r = VisibleDesktop();
            return r.bottom - r.top;
        }
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        default:
            return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni) {
    switch (action) {
        case SPI_GETWORKAREA:
            if (!pvParam) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            *static_cast<RECT*>(pvParam) = WorkArea();
            return TRUE;
        case SPI_GETSIPINFO:
        case SPI_SETSIPINFO:
            return SHSipInfo(action, uiParam, pvParam, winIni);
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND, DWORD flags, LPVOID) {
    if (deviceName) {
        return DISP_CHANGE_BADPARAM;  // the device has one screen
    }
    if (!mode) {
        return DISP_CHANGE_SUCCESSFUL;  // back to the registered mode: it never changed
    }
    // The caller's dmSize must reach the end of dmDisplayOrientation, or touching that field would
    // run past the structure the caller holds.
    constexpr std::size_t kNeeded = offsetof(DEVMODEW, dmDisplayOrientation) + sizeof(DWORD);
    if (mode->dmSize < kNeeded) {
        return DISP_CHANGE_BADPARAM;
    }
    const RECT screen = Screen();
    // A 320 by 240 screen counts as DMDO_90; 240 by 320, and a square one too, as DMDO_0.
    const DWORD orientation = screen.right > screen.bottom ? DMDO_90 : DMDO_0;
    if (flags & CDS_TEST) {
        if (mode->dmFields & DM_DISPLAYORIENTATION) {
            mode->dmDisplayOrientation = orientation;
        }
        // Shares its field with the case above, so when both flags are set this answer is the one
        // that stays.
        if (mode->dmFields & DM_DISPLAYQUERYORIENTATION) {
            mode->dmDisplayOrientation = DMDO_0;  // the orientations it can turn to besides 0
        }
        if (mode->dmFields & DM_PELSWIDTH) {
            mode->dmPelsWidth = static_cast<DWORD>(screen.right);
        }
        if (mode->dmFields & DM_PELSHEIGHT) {
            mode->dmPelsHeight = static_cast<DWORD>(screen.bottom);
        }
        if (mode->dmFields & DM_BITSPERPEL) {
            mode->dmBitsPerPel = 32;
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    // A request that leaves the orientation out, or names the present one, passes; another
    // orientation is refused.
    if ((mode->dmFields & DM_DISPLAYORIENTATION) && mode->dmDisplayOrientation != orientation) {
        return DISP_CHANGE_BADMODE;
    }
    return DISP_CHANGE_SUCCESSFUL;
}
