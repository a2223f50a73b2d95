/*
 * Fills rectangles with a solid brush made and deleted on each call, and builds a frame from four
 * such fills.
 */
#include "dialog/box_paint.h"

namespace ce::dialog {

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void Frame(HDC dc, const RECT& r, int thickness, COLORREF colour) {
    // Top, bottom, left, right; the corners are filled twice, which a solid colour hides.
    const RECT edges[] = {{r.left, r.top, r.right, r.top + thickness},
                          {r.left, r.bottom - thickness, r.right, r.bottom},
                          {r.left, r.top, r.left + thickness, r.bottom},
                          {r.right - thickness, r.top, r.right, r.bottom}};
    for (const RECT& e : edges) {
        Fill(dc, e, colour);
    }
}

}  // namespace ce::dialog
