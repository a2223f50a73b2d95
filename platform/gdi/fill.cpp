// Filling and inverting rectangles.
#include <algorithm>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "gdi/clip.h"
#include "gdi/objects.h"

namespace ce::gdi {

// Right and bottom are exclusive. Nothing is checked against the surface here, so the box must
// already lie inside it, as the boxes from ForEachVisible do.
void FillBox(Surface& surface, const Box& box, std::uint32_t pixel) {
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint32_t* row = surface.Row(y);
        std::fill(row + box.left, row + box.right, pixel);
    }
}

}  // namespace ce::gdi

using namespace ce::gdi;

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = FindDC(handle);
    const Brush* brush = ResolveBrush(brushHandle);
    if (!dc || !brush) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A null brush paints nothing and reports no change, yet the call still succeeds.
    if (!brush->null) {
        ForEachVisible(*dc, rect->left, rect->top, rect->right, rect->bottom,
                       [&](const Box& box) { FillBox(*dc->surface, box, brush->color); });
        NoteDrawn(*dc, rect->left, rect->top, rect->right, rect->bottom);
    }
    return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Relies on the clip rectangles being disjoint: a pixel covered by two of them would be
    // inverted twice and come out unchanged.
    ForEachVisible(*dc, rect->left, rect->top, rect->right, rect->bottom, [&](const Box& box) {
        for (int y = box.top; y < box.bottom; ++y) {
            std::uint32_t* row = dc->surface->Row(y);
            for (int x = box.left; x < box.right; ++x) {
                // Flips the 24 colour bits and leaves the top byte alone: 0x123456 becomes
                // 0xEDCBA9, and a second call restores it.
                row[x] ^= 0xFFFFFF;
            }
        }
    });
    // Must follow the pixel changes, because for a separate DIB it copies the surface back to the
    // rows.
    NoteDrawn(*dc, rect->left, rect->top, rect->right, rect->bottom);
    return TRUE;
}
