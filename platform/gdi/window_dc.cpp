/*
 * Wraps the shared screen surface in device contexts for windows and removes them on release,
 * refusing handles that are unknown or belong to a memory DC.
 */
#include "gdi/window_dc.h"

#include <memory>

#include "gdi/dc_table.h"
#include "gdi/surface.h"

namespace ce::gdi {

HDC CreateScreenDC(HWND window, POINT origin, std::vector<RECT> clip) {
    auto dc = std::make_unique<DeviceContext>();
    dc->surface = &ScreenSurface();
    dc->window = window;
    dc->origin = origin;
    dc->clip = std::move(clip);
    return InsertDC(std::move(dc));
}

bool ReleaseScreenDC(HDC handle) {
    const DeviceContext* dc = DeviceContexts().Find(handle);
    if (!dc || dc->memory) {
        return false;
    }
    EraseDC(handle);
    return true;
}

}  // namespace ce::gdi
