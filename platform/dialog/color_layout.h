// The colour chooser's palette and where its parts sit on the screen.
#pragma once

#include <array>

#include "ce/types.h"

namespace ce::chooser {

constexpr int kColumns = 8;
constexpr int kBasicCount = 48;
constexpr int kCustomCount = 16;
constexpr int kCellCount = kBasicCount + kCustomCount;  // basic cells first, then the custom ones

// The basic colours, row after row of kColumns.
const std::array<COLORREF, kBasicCount>& BasicColours();

struct ChooserLayout {
    int line = 1;  // width of frames and rules
    RECT title{};
    int ruleY = 0;  // the thin rule under the title
    RECT basicLabel{};
    RECT customLabel{};
    std::array<RECT, kCellCount> cells{};
    RECT previewLabel{};
    RECT preview{};
    RECT ok{};
    RECT cancel{};
};

// The parts in a client area of `width` × `height` pixels at `dpi`.
ChooserLayout LayOutChooser(int width, int height, int dpi);

// The cell at `point`, or -1.
int CellAt(const ChooserLayout& layout, POINT point);

}  // namespace ce::chooser
