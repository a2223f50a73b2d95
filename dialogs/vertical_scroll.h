// Vertical scrolling of a dialog whose controls reach below its window: the children move, the
// dialog's own scroll bar shows where.
#pragma once

#include "ce/types.h"

namespace dialogs {

// On every size change: scrolls back to the top, then (when `wantsScrolling`) sets the bar for
// the lowest visible child and brings the focused child into view.
void LayOutScrolling(HWND window, bool wantsScrolling);

// WM_VSCROLL of the dialog's own bar.
void HandleVerticalScroll(HWND window, WORD code, int thumbPosition);

// The lowest bottom edge of the visible children, in client coordinates; 0 without any.
int LowestChildBottom(HWND window);

}  // namespace dialogs
