#include "gdi/surface.h"

#include <algorithm>
#include <memory>

#include "ce/errors.h"
#include "device/device.h"
#include "gdi/objects.h"

namespace ce::gdi {
namespace {

struct Screen {
    Surface surface;
    bool sized = false;
    bool dirty = false;
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

}  // namespace

Surface& ScreenSurface() {
    Screen& screen = TheScreen();
    if (!screen.sized) {
        const device::Profile& profile = device::CurrentProfile();
        ResizeScreen(profile.width, profile.height);
    }
    return screen.surface;
}

void ResizeScreen(int width, int height) {
    Screen& screen = TheScreen();
    width = std::max(width, 0);
    height = std::max(height, 0);
    screen.surface.width = width;
    screen.surface.height = height;
    screen.surface.pixels.assign(static_cast<std::size_t>(width) * height, 0xFFFFFF);
    screen.sized = true;
    screen.dirty = true;
}

bool& ScreenDirty() {
    return TheScreen().dirty;
}

HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>(width, height);
    if (pixels) {
        for (std::size_t i = 0; i < bitmap->surface.pixels.size(); ++i) {
            bitmap->surface.pixels[i] = pixels[i] & 0xFFFFFF;
        }
    }
    return core::ToHandle<HBITMAP>(GdiObjects().Insert(std::move(bitmap)));
}

Surface* BitmapSurface(HBITMAP handle) {
    Bitmap* bitmap = FindGdiObject<Bitmap>(handle);
    if (!bitmap) {
        return nullptr;
    }
    if (bitmap->DibSeparate()) {
        bitmap->LoadFromDib();
    }
    return &bitmap->surface;
}

}  // namespace ce::gdi
