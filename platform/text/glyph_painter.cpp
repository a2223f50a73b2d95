/*
 * Paints solid rectangles and glyph coverage onto a 32-bit surface, one clip rectangle at a time.
 * EffectiveClip must run first: the painting functions write rows without checking the surface
 * bounds themselves. The clip rectangles must also not overlap, or partly covered glyph pixels
 * would be blended twice.
 */
#include "text/glyph_painter.h"

#include <algorithm>
#include <cstdint>

namespace ce::text {
namespace {

// COLORREF keeps red in its low byte, the surface in bits 16 to 23, so red and blue trade places;
// the top byte stays 0.
std::uint32_t ToPixel(COLORREF color) {
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
    const auto mix = [&](int shift) {
        const unsigned d = (under >> shift) & 0xFF;
        const unsigned s = (over >> shift) & 0xFF;
        // The 127 rounds to nearest: d = 0, s = 255, alpha = 128 gives 32767 / 255 = 128.
        return ((d * (255 - alpha) + s * alpha + 127) / 255) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

bool Intersect(const RECT& a, const RECT& b, RECT& out) {
    // All four edges are computed before the assignment, so `out` may be the same object as `a` or
    // `b`, as EffectiveClip relies on. Right and bottom are exclusive: rectangles that merely
    // touch do not intersect.
    out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return out.left < out.right && out.top < out.bottom;
}

}  // namespace

std::vector<RECT> EffectiveClip(const std::vector<RECT>& clip, const gdi::Surface& surface,
                                const RECT* bound) {
    const RECT whole{0, 0, surface.width, surface.height};
    std::vector<RECT> out;
    for (const RECT& r : clip) {
        RECT cut;
        if (Intersect(r, whole, cut) && (!bound || Intersect(cut, *bound, cut))) {
            out.push_back(cut);
        }
    }
    return out;
}

void FillClipped(gdi::Surface& surface, const std::vector<RECT>& clip, const RECT& area,
                 COLORREF color) {
    const std::uint32_t pixel = ToPixel(color);
    for (const RECT& r : clip) {
        RECT cut;
        if (!Intersect(r, area, cut)) {
            continue;
        }
        for (int y = cut.top; y < cut.bottom; ++y) {
            std::fill(surface.Row(y) + cut.left, surface.Row(y) + cut.right, pixel);
        }
    }
}

void PaintGlyphs(gdi::Surface& surface, const std::vector<RECT>& clip, FontInstance& font,
                 std::u32string_view text, const int* advances, int x, int baseline,
                 COLORREF color) {
    const std::uint32_t pixel = ToPixel(color);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = font.GlyphFor(text[i]);
        // `top` counts up while rows count down: baseline 20 with top 9 and height 9 covers rows
        // 11 to 19.
        const RECT box{x + glyph.left, baseline - glyph.top, x + glyph.left + glyph.width,
                       baseline - glyph.top + glyph.height};
        for (const RECT& r : clip) {
            RECT cut;
            if (!Intersect(r, box, cut)) {
                continue;
            }
            for (int y = cut.top; y < cut.bottom; ++y) {
                // Coverage is indexed from the uncut box, so a glyph clipped on its left or top
                // starts part-way into its bitmap.
                const std::uint8_t* coverage =
                    glyph.coverage.data() + static_cast<std::size_t>(y - box.top) * glyph.width;
                std::uint32_t* row = surface.Row(y);
                for (int px = cut.left; px < cut.right; ++px) {
                    const unsigned alpha = coverage[px - box.left];
                    if (alpha == 255) {
                        row[px] = pixel;
                    } else if (alpha != 0) {
                        row[px] = Blend(row[px], pixel, alpha);
                    }
                }
            }
        }
        // The pen moves even when the glyph is empty or clipped away. `advances`, when given,
        // needs one entry per code point of `text`.
        x += advances ? advances[i] : glyph.advance;
    }
}

}  // namespace ce::text
