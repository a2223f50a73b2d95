// Puts glyphs and text decorations on a pixel surface, blending grey coverage in the text colour
// and leaving every pixel outside the clip rectangles untouched.
#pragma once

#include <string_view>
#include <vector>

#include "ce/types.h"
#include "gdi/surface.h"
#include "text/font_instance.h"

namespace ce::text {

// `clip` cut to the surface and, when given, to `bound`; all in surface coordinates.
std::vector<RECT> EffectiveClip(const std::vector<RECT>& clip, const gdi::Surface& surface,
                                const RECT* bound);

void FillClipped(gdi::Surface& surface, const std::vector<RECT>& clip, const RECT& area,
                 COLORREF color);

// Draws `text` with the pen starting at `x` on the baseline row `baseline` (the first row below
// the glyphs' bodies); `advances` gives the distance from each pen position to the next.
void PaintGlyphs(gdi::Surface& surface, const std::vector<RECT>& clip, FontInstance& font,
                 std::u32string_view text, const int* advances, int x, int baseline,
                 COLORREF color);

}  // namespace ce::text
