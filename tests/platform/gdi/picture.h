// Small pictures for exact pixel tests, written and read as rows of characters.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ce/gdi.h"
#include "gdi/surface.h"

namespace gdi_test {

// One character per colour (0x00RRGGBB).
inline const std::vector<std::pair<char, std::uint32_t>>& Legend() {
    // The pairs m/n, g/N and o/O differ by one step in one or more channels (0xFF00FF against
    // 0xFE00FF, for example), so a picture can show a colour that is off by just one.
    static const std::vector<std::pair<char, std::uint32_t>> legend = {
        {'.', 0xFFFFFF}, {'#', 0x000000}, {'r', 0xFF0000}, {'c', 0x00FFFF},
        {'g', 0x00FF00}, {'m', 0xFF00FF}, {'b', 0x0000FF}, {'y', 0xFFFF00},
        {'n', 0xFE00FF}, {'N', 0x01FF00}, {'o', 0x808080}, {'O', 0x7F7F7F},
    };
    return legend;
}

inline std::uint32_t PixelOf(char c) {
    for (const auto& [ch, pixel] : Legend()) {
        if (ch == c) {
            return pixel;
        }
    }
    // No legend entry has this colour, so CharOf turns it back into '?' and a mistyped character
    // stands out in the picture.
    return 0x123456;
}

inline char CharOf(std::uint32_t pixel) {
    for (const auto& [ch, p] : Legend()) {
        if (p == pixel) {
            return ch;
        }
    }
    return '?';
}

// COLORREF keeps red in the lowest byte while pixels keep it in the third, so the channels are
// taken apart and rebuilt: 'r' goes from 0xFF0000 to 0x0000FF.
inline COLORREF ColorOf(char c) {
    const std::uint32_t p = PixelOf(c);
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

using Art = std::vector<std::string>;

inline Art ArtOf(const ce::gdi::Surface& surface) {
    Art art;
    for (int y = 0; y < surface.height; ++y) {
        std::string row;
        for (int x = 0; x < surface.width; ++x) {
            row += CharOf(surface.Row(y)[x]);
        }
        art.push_back(row);
    }
    return art;
}

// A memory DC holding its own bitmap, painted from rows of characters.
class Canvas {
  public:
    // Needs at least one row, and every row as long as the first, which sets the width; at(0)
    // throws on an empty picture, but the loop below indexes without checks.
    explicit Canvas(const Art& art)
        : Canvas(static_cast<int>(art.at(0).size()), static_cast<int>(art.size()), '.') {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                surface().Row(y)[x] =
                    PixelOf(art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            }
        }
    }
    Canvas(int width, int height, char fill) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        previous_ = SelectObject(dc_, bitmap_);
        for (std::uint32_t& p : surface().pixels) {
            p = PixelOf(fill);
        }
    }
    // The bitmap has to leave the DC before it is deleted, because GDI does not delete a bitmap
    // that is still selected.
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would release the same handles a second time in its destructor.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    ce::gdi::Surface& surface() const { return *ce::gdi::BitmapSurface(bitmap_); }
    Art art() const { return ArtOf(surface()); }

  private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

}  // namespace gdi_test
