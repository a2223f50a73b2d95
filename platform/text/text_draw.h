// Text output and measurement on a device context's state, with the font already chosen.
#pragma once

#include <string_view>
#include <vector>

#include "ce/types.h"
#include "gdi/dc.h"
#include "text/font_instance.h"

namespace ce::text {

struct TextStyle {
    FontInstance& font;
    bool underline = false;
    bool strikeOut = false;
};

// DrawTextW on `dc`: answers the text height (see DrawTextW); with DT_CALCRECT only updates
// `rect`. `drew` tells whether anything may have changed on the surface.
int DrawTextOn(gdi::DeviceContext& dc, const TextStyle& style, std::u16string_view text, RECT& rect,
               UINT format, bool& drew);

// ExtTextOutW on `dc`; `advances`, when not null, has one entry per UTF-16 unit of `text`.
void ExtTextOutOn(gdi::DeviceContext& dc, const TextStyle& style, int x, int y, UINT options,
                  const RECT* rect, std::u16string_view text, const INT* advances, bool& drew);

// The advance of each UTF-16 unit: a surrogate pair's advance goes to its first unit.
std::vector<int> UnitAdvances(FontInstance& font, std::u16string_view text);

}  // namespace ce::text
