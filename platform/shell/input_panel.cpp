// The input panel. The desktop keyboard types into the focused control, so the panel never
// comes up; its calls keep the program's wishes and report where it would be.
#include "ce/errors.h"
#include "ce/shell.h"
#include "shell/state.h"

using namespace ce::shell;

namespace {

bool ValidSipInfo(const SIPINFO* info) {
    return info && info->cbSize == sizeof(SIPINFO);
}

}  // namespace

BOOL SHSipPreference(HWND window, SIPSTATE state) {
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (state < SIP_UP || state > SIP_INPUTDIALOG) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;  // down it is, whatever was asked
}

BOOL SHSipInfo(UINT action, UINT, LPVOID pvParam, UINT) {
    auto* info = static_cast<SIPINFO*>(pvParam);
    if ((action != SPI_GETSIPINFO && action != SPI_SETSIPINFO) || !ValidSipInfo(info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (action == SPI_SETSIPINFO) {
        return TRUE;  // the panel stays down
    }
    info->fdwFlags = SIPF_DOCKED;
    info->rcVisibleDesktop = VisibleDesktop();
    const RECT screen = Screen();
    const int bottom = screen.bottom - TaskbarHeight();
    info->rcSipRect = {0, bottom - ScaleY(80), screen.right, bottom};
    info->dwImDataSize = 0;
    info->pvImData = nullptr;
    return TRUE;
}

BOOL SipShowIM(DWORD flags) {
    if (flags & ~(SIPF_ON | SIPF_DOCKED | SIPF_LOCKED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
