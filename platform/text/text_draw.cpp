/*
 * Draws text on a device context's surface in two ways: DrawTextOn has LayOutText break a string
 * into positioned lines and paints them one by one, while ExtTextOutOn paints a single run at a
 * point, optionally with the caller's advances. Both turn logical coordinates into surface ones by
 * adding the clamped dc.origin, and both paint in the order background, glyphs, decorations, so
 * that a later layer stays visible over an earlier one. Each clears `drew` first and sets it only
 * once something may have reached the surface.
 */
#include "text/text_draw.h"

#include <algorithm>
#include <numeric>

#include "ce/font.h"
#include "core/utf8.h"
#include "text/glyph_painter.h"
#include "text/text_layout.h"

namespace ce::text {
namespace {

constexpr int kOpaque = 2;  // background mode OPAQUE

// Coordinates far beyond any surface are pulled in, so that no sum of them can overflow.
constexpr LONG kCoordinateLimit = 1 << 28;
// The limit is 268,435,456, so a clamped edge plus a clamped origin is at most 536,870,912 and
// still fits a 32-bit LONG.
LONG Tame(LONG v) {
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}
RECT Tame(const RECT& r) {
    return {Tame(r.left), Tame(r.top), Tame(r.right), Tame(r.bottom)};
}

// Only `by` is clamped here; `r` has to come through Tame already, as it does at each call below.
RECT Offset(const RECT& r, POINT by) {
    const LONG x = Tame(by.x);
    const LONG y = Tame(by.y);
    return {r.left + x, r.top + y, r.right + x, r.bottom + y};
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u < 0xDC00;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u < 0xE000;
}

// Underline and strike-out of a run `width` wide whose pen starts at `x` on `baseline`.
void PaintDecorations(gdi::Surface& surface, const std::vector<RECT>& clip, const TextStyle& style,
                      int x, int baseline, int width, COLORREF color) {
    const FontMetrics& m = style.font.Metrics();
    if (style.underline) {
        const int top = baseline + m.underlineOffset;
        FillClipped(surface, clip, {x, top, x + width, top + m.underlineThickness}, color);
    }
    if (style.strikeOut) {
        // y grows downwards, so the offset is subtracted to rise above the baseline: baseline 20
        // and offset 5 start the bar at row 15.
        const int top = baseline - m.strikeOutOffset;
        FillClipped(surface, clip, {x, top, x + width, top + m.strikeOutThickness}, color);
    }
}

// The underline of a '&'-marked character, as wide as the character.
void PaintPrefixMarks(gdi::Surface& surface, const std::vector<RECT>& clip, const FontMetrics& m,
                      const LaidLine& line, int x, int baseline, COLORREF color) {
    for (std::size_t index : line.underlined) {
        // The advances before the marked character add up to its left edge: with advances 7, 6, 8
        // and index 2 the mark starts at x + 13 and is 8 wide.
        const int left = x + std::accumulate(line.advances.begin(),
                                             line.advances.begin() + static_cast<long>(index), 0);
        const int top = baseline + m.underlineOffset;
        FillClipped(surface, clip,
                    {left, top, left + line.advances[index], top + m.underlineThickness}, color);
    }
}

}  // namespace

int DrawTextOn(gdi::DeviceContext& dc, const TextStyle& style, std::u16string_view text, RECT& rect,
               UINT format, bool& drew) {
    drew = false;
    const RECT area = Tame(rect);
    const TextLayout layout = LayOutText(style.font, text, area, format);
    // Measuring needs no surface, so it answers before that test. Only right and bottom are
    // replaced: left 10 and a layout 50 wide give right 60.
    if (format & DT_CALCRECT) {
        rect.right = area.left + layout.width;
        rect.bottom = area.top + layout.height;
        return layout.result;
    }
    if (!dc.surface || layout.lines.empty()) {
        return layout.result;
    }
    const RECT bound = Offset(area, dc.origin);
    const std::vector<RECT> clip =
        EffectiveClip(dc.clip, *dc.surface, (format & DT_NOCLIP) ? nullptr : &bound);
    if (clip.empty()) {
        return layout.result;
    }
    const FontMetrics& m = style.font.Metrics();
    for (const LaidLine& line : layout.lines) {
        const int x = line.x + Tame(dc.origin.x);
        const int top = line.y + Tame(dc.origin.y);
        if (dc.backgroundMode == kOpaque) {
            FillClipped(*dc.surface, clip, {x, top, x + line.width, top + layout.lineHeight},
                        dc.backgroundColor);
        }
        const int baseline = top + m.ascent;
        PaintGlyphs(*dc.surface, clip, style.font, line.text, line.advances.data(), x, baseline,
                    dc.textColor);
        PaintDecorations(*dc.surface, clip, style, x, baseline, line.width, dc.textColor);
        PaintPrefixMarks(*dc.surface, clip, m, line, x, baseline, dc.textColor);
    }
    drew = true;
    return layout.result;
}

void ExtTextOutOn(gdi::DeviceContext& dc, const TextStyle& style, int x, int y, UINT options,
                  const RECT* rect, std::u16string_view text, const INT* advances, bool& drew) {
    drew = false;
    if (!dc.surface) {
        return;
    }
    // The fill depends neither on the background mode nor on ETO_CLIPPED, and it comes before the
    // empty-text return, so empty text with ETO_OPAQUE still paints a plain rectangle.
    if ((options & ETO_OPAQUE) && rect) {
        FillClipped(*dc.surface, EffectiveClip(dc.clip, *dc.surface, nullptr),
                    Offset(Tame(*rect), dc.origin), dc.backgroundColor);
        drew = true;
    }
    if (text.empty()) {
        return;
    }
    // Code points with their advances; given advances count UTF-16 units, so a pair adds both.
    std::u32string points;
    std::vector<int> pointAdvances;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t first = i;
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
        }
        // The slice is one unit or one whole pair, decoded on its own so that its advance can be
        // stored beside it.
        const std::u32string point = core::DecodeUtf16(text.substr(first, i - first + 1));
        int advance = 0;
        if (advances) {
            // `i` already stands on the last unit of the code point, so a pair with advances 9 and
            // 0 gives 9.
            for (std::size_t k = first; k <= i; ++k) {
                advance += advances[k];
            }
        } else {
            advance = style.font.Advance(point[0]);
        }
        points += point;
        pointAdvances.push_back(advance);
    }
    const int width = std::accumulate(pointAdvances.begin(), pointAdvances.end(), 0);

    const RECT bound = rect ? Offset(Tame(*rect), dc.origin) : RECT{};
    const std::vector<RECT> clip =
        EffectiveClip(dc.clip, *dc.surface, ((options & ETO_CLIPPED) && rect) ? &bound : nullptr);
    const FontMetrics& m = style.font.Metrics();
    const int left = Tame(x) + Tame(dc.origin.x);
    const int top = Tame(y) + Tame(dc.origin.y);
    if (dc.backgroundMode == kOpaque) {
        FillClipped(*dc.surface, clip, {left, top, left + width, top + m.height},
                    dc.backgroundColor);
    }
    const int baseline = top + m.ascent;
    PaintGlyphs(*dc.surface, clip, style.font, points, pointAdvances.data(), left, baseline,
                dc.textColor);
    PaintDecorations(*dc.surface, clip, style, left, baseline, width, dc.textColor);
    // An opaque fill keeps its answer even when the text itself is clipped away.
    drew = drew || !clip.empty();
}

std::vector<int> UnitAdvances(FontInstance& font, std::u16string_view text) {
    std::vector<int> advances(text.size(), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The second unit keeps its initial 0, so the sum over the units is the width of the
            // text, and ExtTextOutOn, which adds both units of a pair, gets the full advance from
            // this result.
            advances[i] = font.Advance(core::DecodeUtf16(text.substr(i, 2))[0]);
            ++i;
        } else {
            advances[i] = font.Advance(core::DecodeUtf16(text.substr(i, 1))[0]);
        }
    }
    return advances;
}

}  // namespace ce::text
