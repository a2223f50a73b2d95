// Pixel surfaces: the device screen and every bitmap are 32-bit 0x00RRGGBB pixels, rows top-down.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/types.h"

namespace ce::gdi {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row after row from the top

    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }
};

// The device screen. The backend sizes it for the profile and presents it when `ScreenDirty`.
Surface& ScreenSurface();
void ResizeScreen(int width, int height);
bool& ScreenDirty();

// Records that `area` (screen pixels) changed, so the backend presents it; sets ScreenDirty.
void NoteScreenChanged(const RECT& area);
// The parts of the screen that changed since the last call, as a few rectangles covering
// them (all of the screen when it was marked dirty without saying where); clears ScreenDirty.
std::vector<RECT> TakeScreenChanges();

// A bitmap object made from pixels (used by the resource loader and the skin reader).
HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* pixels);
// The pixels behind a bitmap handle, or nullptr for a handle that is no bitmap.
Surface* BitmapSurface(HBITMAP bitmap);

}  // namespace ce::gdi
