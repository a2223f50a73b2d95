#include "text/text_draw.h"

#include <numeric>

#include "ce/font.h"
#include "text/glyph_painter.h"
#include "text/text_layout.h"
#include "text/utf16.h"

namespace ce::text {
namespace {

constexpr int kOpaque = 2;  // background mode OPAQUE

RECT Offset(const RECT& r, POINT by) {
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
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
        const int top = baseline - m.strikeOutOffset;
        FillClipped(surface, clip, {x, top, x + width, top + m.strikeOutThickness}, color);
    }
}

// The underline of a '&'-marked character, as wide as the character.
void PaintPrefixMarks(gdi::Surface& surface, const std::vector<RECT>& clip, const FontMetrics& m,
                      const LaidLine& line, int x, int baseline, COLORREF color) {
    for (std::size_t index : line.underlined) {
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
    const TextLayout layout = LayOutText(style.font, text, rect, format);
    if (format & DT_CALCRECT) {
        rect.right = rect.left + layout.width;
        rect.bottom = rect.top + layout.height;
        return layout.result;
    }
    if (!dc.surface || layout.lines.empty()) {
        return layout.result;
    }
    const RECT bound = Offset(rect, dc.origin);
    const std::vector<RECT> clip =
        EffectiveClip(dc.clip, *dc.surface, (format & DT_NOCLIP) ? nullptr : &bound);
    if (clip.empty()) {
        return layout.result;
    }
    const FontMetrics& m = style.font.Metrics();
    for (const LaidLine& line : layout.lines) {
        const int x = line.x + dc.origin.x;
        const int top = line.y + dc.origin.y;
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
    if ((options & ETO_OPAQUE) && rect) {
        FillClipped(*dc.surface, EffectiveClip(dc.clip, *dc.surface, nullptr),
                    Offset(*rect, dc.origin), dc.backgroundColor);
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
        const std::u32string point = DecodeUtf16(text.substr(first, i - first + 1));
        int advance = 0;
        if (advances) {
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

    const RECT bound = rect ? Offset(*rect, dc.origin) : RECT{};
    const std::vector<RECT> clip =
        EffectiveClip(dc.clip, *dc.surface, ((options & ETO_CLIPPED) && rect) ? &bound : nullptr);
    const FontMetrics& m = style.font.Metrics();
    const int left = x + dc.origin.x;
    const int top = y + dc.origin.y;
    if (dc.backgroundMode == kOpaque) {
        FillClipped(*dc.surface, clip, {left, top, left + width, top + m.height},
                    dc.backgroundColor);
    }
    const int baseline = top + m.ascent;
    PaintGlyphs(*dc.surface, clip, style.font, points, pointAdvances.data(), left, baseline,
                dc.textColor);
    PaintDecorations(*dc.surface, clip, style, left, baseline, width, dc.textColor);
    drew = drew || !clip.empty();
}

std::vector<int> UnitAdvances(FontInstance& font, std::u16string_view text) {
    std::vector<int> advances(text.size(), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            advances[i] = font.Advance(DecodeUtf16(text.substr(i, 2))[0]);
            ++i;
        } else {
            advances[i] = font.Advance(DecodeUtf16(text.substr(i, 1))[0]);
        }
    }
    return advances;
}

}  // namespace ce::text
