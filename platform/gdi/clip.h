// Where output of a device context lands: the parts of an area inside its clip list and its
// surface. Arithmetic is 64-bit so that no logical coordinate can overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gdi/dc.h"

namespace ce::gdi {

// A rectangle in surface coordinates, never empty when handed out.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

// Fills a box of the surface with one pixel value.
void FillBox(Surface& surface, const Box& box, std::uint32_t pixel);

// Calls f(Box) for each visible part of the logical rectangle [left, right) x [top, bottom).
template <class F>
void ForEachVisible(const DeviceContext& dc, std::int64_t left, std::int64_t top,
                    std::int64_t right, std::int64_t bottom, F&& f) {
    if (!dc.surface) {
        return;
    }
    left = std::max<std::int64_t>(left + dc.origin.x, 0);
    top = std::max<std::int64_t>(top + dc.origin.y, 0);
    right = std::min<std::int64_t>(right + dc.origin.x, dc.surface->width);
    bottom = std::min<std::int64_t>(bottom + dc.origin.y, dc.surface->height);
    if (left >= right || top >= bottom) {
        return;
    }
    for (const RECT& c : dc.clip) {
        const std::int64_t l = std::max<std::int64_t>(left, c.left);
        const std::int64_t t = std::max<std::int64_t>(top, c.top);
        const std::int64_t r = std::min<std::int64_t>(right, c.right);
        const std::int64_t b = std::min<std::int64_t>(bottom, c.bottom);
        if (l < r && t < b) {
            f(Box{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                  static_cast<int>(b)});
        }
    }
}

// Whether the surface pixel (x, y) may be drawn by the DC.
inline bool Visible(const DeviceContext& dc, std::int64_t x, std::int64_t y) {
    if (!dc.surface || x < 0 || y < 0 || x >= dc.surface->width || y >= dc.surface->height) {
        return false;
    }
    for (const RECT& c : dc.clip) {
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
            return true;
        }
    }
    return false;
}

}  // namespace ce::gdi
