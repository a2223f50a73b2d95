/*
 * Looks up the program's module, and climbs from the active window to the first ancestor without
 * WS_CHILD.
 */
#include "util/device.h"

#include "ce/resources.h"
#include "ce/window.h"

namespace util {

HINSTANCE InstanceHandle() {
    return GetModuleHandleW(nullptr);
}

HWND ActiveTopLevelWindow() {
    HWND window = GetActiveWindow();
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
        window = GetParent(window);
    }
    return window;
}

}  // namespace util
