// Lays out text for DrawTextW: prefix marks, line breaks, word wrapping, ellipsis, alignment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ce/types.h"
#include "text/font_instance.h"

namespace ce::text {

struct LaidLine {
    std::u32string text;
    std::vector<int> advances;            // one per character
    std::vector<std::size_t> underlined;  // characters marked by a '&' prefix
    int x = 0;                            // left of the line (logical coordinates)
    int y = 0;                            // top of the line's cell
    int width = 0;
};

struct TextLayout {
    std::vector<LaidLine> lines;
    int lineHeight = 0;
    int top = 0;     // top of the first line
    int height = 0;  // all lines
    int width = 0;   // the widest line
    int result = 0;  // what DrawTextW answers
};

// `format` is a set of DT_ flags; the rectangle is in logical coordinates.
TextLayout LayOutText(FontInstance& font, std::u16string_view text, const RECT& rect, UINT format);

// Advances of a run without line breaks or prefixes (ExtTextOutW, GetTextExtent...).
std::vector<int> RunAdvances(FontInstance& font, std::u32string_view text);

}  // namespace ce::text
