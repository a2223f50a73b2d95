/*
 * Stateless one-call wrappers over the system shell; none tells its caller whether the call
 * succeeded.
 */
#include "app/shell_services.h"

#include "ce/shell.h"

namespace app::shell {

void InitExtraControls() {
    SHInitExtraControls();
}

void HideInputPanel() {
    SipShowIM(SIPF_OFF);
}

void FullScreen(HWND window) {
    SHFullScreen(window, SHFS_SHOWSIPBUTTON);
}

RECT WorkArea() {
    // Zeroed first, so a failed query yields an empty rectangle.
    RECT area{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace app::shell
