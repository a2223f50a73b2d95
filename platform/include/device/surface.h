// Pixel surfaces: the device screen and every bitmap are 32-bit 0x00RRGGBB pixels, rows top-down.
// A program reaches a bitmap's pixels directly, as a DIB section would let it.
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

// A bitmap object made from pixels (used by the resource loader and the skin reader).
HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* pixels);
// The pixels behind a bitmap handle, or nullptr for a handle that is no bitmap.
Surface* BitmapSurface(HBITMAP bitmap);

}  // namespace ce::gdi
