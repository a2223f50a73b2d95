// Looking at what was drawn on the headless screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ce/types.h"
#include "device/headless.h"

namespace html_test {

// Any pixel that is not white counts as ink.
inline bool IsInk(std::uint32_t pixel) {
    return pixel != 0xFFFFFF;
}

// The smallest rectangle around the ink inside `area`; empty when there is none.
inline RECT InkBox(const RECT& area) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (IsInk(ce::headless::Pixel(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    if (box.left >= box.right) {
        return RECT{0, 0, 0, 0};
    }
    return box;
}

// How much darker than white the area is, summed over its pixels and channels.
inline long Darkness(const RECT& area) {
    long sum = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t p = ce::headless::Pixel(x, y);
            sum += 765 - static_cast<long>((p >> 16) & 0xFF) - static_cast<long>((p >> 8) & 0xFF) -
                   static_cast<long>(p & 0xFF);
        }
    }
    return sum;
}

// The rows of the screen inside `area`, to compare pictures before and after.
inline std::vector<std::vector<std::uint32_t>> Rows(const RECT& area) {
    std::vector<std::vector<std::uint32_t>> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        std::vector<std::uint32_t> row;
        for (int x = area.left; x < area.right; ++x) {
            row.push_back(ce::headless::Pixel(x, y));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace html_test
