// The state of a device context, shared by the drawing and the text parts.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/types.h"
#include "gdi/surface.h"

namespace ce::gdi {

struct DeviceContext {
    Surface* surface = nullptr;  // the screen, or the bitmap selected into a memory DC
    POINT origin{0, 0};          // surface position of logical (0, 0)
    std::vector<RECT> clip;      // surface coordinates, disjoint; output outside them is dropped
    HFONT font = nullptr;        // nullptr: the device's default font
    COLORREF textColor = 0x000000;
    COLORREF backgroundColor = 0xFFFFFF;
    int backgroundMode = 2;  // OPAQUE (2) or TRANSPARENT (1)

    bool memory = false;       // a memory DC (else it draws on the screen for `window`)
    HWND window = nullptr;     // the window of a screen DC
    HBITMAP bitmap = nullptr;  // the bitmap selected into a memory DC
    HBRUSH brush = nullptr;    // nullptr: the white stock brush
    HPEN pen = nullptr;        // nullptr: the black stock pen
    POINT penPosition{0, 0};   // logical coordinates, moved by MoveToEx and LineTo
};

// The state behind a DC handle, or nullptr for a handle that is none.
DeviceContext* FindDC(HDC dc);

// Records that `dc` has drawn, so the screen is presented when it was the target: anywhere
// inside its clipping, or only where it meets the logical rectangle [left, right) x [top, bottom).
void NoteDrawn(const DeviceContext& dc);
void NoteDrawn(const DeviceContext& dc, std::int64_t left, std::int64_t top, std::int64_t right,
               std::int64_t bottom);

}  // namespace ce::gdi
