// The non-client area beyond the one-pixel frame, for device parts that live there (the window
// scroll bars). The window manager calls these, when set, from its default handling.
#pragma once

#include "ce/window.h"

namespace ce::core {

struct NonClientArea {
    // WM_NCCALCSIZE: takes this part's room from `client` (after the frame; the coordinates of
    // the rectangle the message carries).
    void (*calcSize)(HWND window, RECT& client) = nullptr;
    // WM_NCPAINT: draws this part through a DC of the whole window, after the frame.
    void (*paint)(HWND window, HDC windowDC) = nullptr;
    // Every stylus event on its way to a window (`screen` in device coordinates): true when this
    // part took it, and the window gets nothing.
    bool (*stylus)(HWND window, UINT message, POINT screen) = nullptr;
};

void SetNonClientArea(const NonClientArea& area);
const NonClientArea& CurrentNonClientArea();

}  // namespace ce::core
