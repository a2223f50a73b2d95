// The pictures behind HICON handles, for the parts that draw icons.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/resources.h"

namespace ce::res {

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row after row from the top
    std::vector<std::uint8_t> mask;     // per pixel: 1 where the icon is drawn, 0 where clear
};

// The icon behind a handle, or nullptr for a handle that is none.
const Icon* FindIcon(HICON icon);

// Loads the image of icon group `name` nearest cx × cy (0 × 0: the device's standard size).
HICON LoadIconImage(HINSTANCE instance, LPCWSTR name, int cx, int cy);

}  // namespace ce::res
