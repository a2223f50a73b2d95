/*
 * Computes the rectangles of a colour chooser for one client size and dpi, and turns a point back
 * into a cell number. LayOutChooser works from the top down, with each row of parts starting from
 * where the one above ended, so a change in height shifts what follows. CellAt reads only the
 * stored rectangles, so the layout must be computed again when the size or dpi changes.
 */
#include "dialog/color_layout.h"

#include <algorithm>

namespace ce::chooser {

const std::array<COLORREF, kBasicCount>& BasicColours() {
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid. RGB(64, 0, 64) stands at both 38 and 46, so a colour value does not identify a single
    // cell.
    static const std::array<COLORREF, kBasicCount> colours = {
        RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
        RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
        RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
        RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
        RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
        RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
        RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
        RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
        RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
        RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
        RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
        RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
    };
    return colours;
}

ChooserLayout LayOutChooser(int width, int height, int dpi) {
    dpi = std::max(dpi, 1);
    // Adding 48, half of 96, rounds to the nearest pixel: 5 at 144 dpi gives (720 + 48) / 96 = 8.
    auto scale = [dpi](int pixels96) { return (pixels96 * dpi + 48) / 96; };
    ChooserLayout l;
    l.line = std::max(1, scale(1));
    const int margin = scale(8);
    const int labelHeight = scale(16);

    l.title = RECT{margin, 0, width - margin, scale(26)};
    l.ruleY = l.title.bottom - l.line;

    // The cells share the width between the margins; each swatch leaves a gap to the next.
    const int pitchX = std::max(4, (width - 2 * margin) / kColumns);
    const int pitchY = std::max(4, scale(20));
    const int gapX = std::max(2, pitchX / 5);
    const int gapY = std::max(2, scale(4));
    // Half a gap on the left balances the gap after the last column. At 96 dpi and width 240 the
    // pitch is 28 and the gap 5, so the first swatch spans 10 to 33 and the last 206 to 229.
    const int gridLeft = (width - pitchX * kColumns) / 2 + gapX / 2;
    auto placeCells = [&](int first, int count, int top) {
        for (int i = 0; i < count; ++i) {
            const int x = gridLeft + (i % kColumns) * pitchX;
            const int y = top + (i / kColumns) * pitchY;
            l.cells[static_cast<std::size_t>(first + i)] =
                RECT{x, y, x + pitchX - gapX, y + pitchY - gapY};
        }
        // Counts full rows only, so both cell counts must stay multiples of kColumns or the next
        // part would overlap the last row.
        return top + (count / kColumns) * pitchY;
    };

    int y = l.title.bottom + scale(4);
    l.basicLabel = RECT{margin, y, width - margin, y + labelHeight};
    y = placeCells(0, kBasicCount, l.basicLabel.bottom);
    l.customLabel = RECT{margin, y + scale(2), width - margin, y + scale(2) + labelHeight};
    y = placeCells(kBasicCount, kCustomCount, l.customLabel.bottom);

    const int buttonWidth = scale(60);
    const int buttonHeight = scale(22);
    y += scale(6);
    l.previewLabel = RECT{margin, y, margin + scale(40), y + buttonHeight};
    l.preview = RECT{l.previewLabel.right, y, l.previewLabel.right + scale(48), y + buttonHeight};
    // The buttons sit at the bottom right, or right under the preview on a short screen.
    const int buttonTop = std::max(y, std::min(height - margin - buttonHeight, y + scale(40)));
    l.cancel =
        RECT{width - margin - buttonWidth, buttonTop, width - margin, buttonTop + buttonHeight};
    l.ok = RECT{l.cancel.left - scale(8) - buttonWidth, buttonTop, l.cancel.left - scale(8),
                buttonTop + buttonHeight};
    if (buttonTop == y) {
        // No room below: the preview keeps to the left of the buttons.
        l.preview.right = std::min<LONG>(l.preview.right, l.ok.left - scale(4));
    }
    return l;
}

int CellAt(const ChooserLayout& layout, POINT point) {
    for (int i = 0; i < kCellCount; ++i) {
        const RECT& r = layout.cells[static_cast<std::size_t>(i)];
        // A tap just beside a swatch still picks it.
        const RECT hit{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
        if (point.x >= hit.left && point.x < hit.right && point.y >= hit.top &&
            point.y < hit.bottom) {
            // With a gap under 4 pixels the widened areas of neighbours overlap, and the lower
            // index wins.
            return i;
        }
    }
    return -1;
}

}  // namespace ce::chooser
