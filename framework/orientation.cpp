/*
 * Asks the display for its orientation with a test-only settings call, which leaves the screen as
 * it is.
 */
#include "ce/shell.h"
#include "framework/msg_wnd.h"

DWORD CurrentDisplayOrientation() {
    DEVMODEW mode{};
    mode.dmSize = 192;  // the handheld's size of the record
    mode.dmFields = DM_DISPLAYORIENTATION;
    if (ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr) !=
        DISP_CHANGE_SUCCESSFUL) {
        return DMDO_0;
    }
    return mode.dmDisplayOrientation;
}
