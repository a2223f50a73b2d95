/*
 * Scrolls a dialog by moving its child windows, with the position of the window's own scroll bar
 * recording how far they have moved. Layout first undoes that shift, then measures the children,
 * sets the bar and brings the focused child into view. Bar messages and focus handling both end in
 * ScrollTo, which keeps bar and children in step.
 */
#include "dialogs/vertical_scroll.h"

#include <algorithm>

#include "ce/shell.h"
#include "ce/window.h"
#include "framework/display_metrics.h"

namespace dialogs {
namespace {

// Moves the bar to `position` (the system clamps it) and the children along.
void ScrollTo(HWND window, int position) {
    const int old = GetScrollPos(window, SB_VERT);
    SetScrollPos(window, SB_VERT, position, TRUE);
    // Read back because the children must move by the distance the bar really travelled after
    // clamping. From 20 to 50 they move by -30, which is up.
    const int now = GetScrollPos(window, SB_VERT);
    if (now != old) {
        ScrollWindowEx(window, 0, old - now, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    }
}

RECT ClientRectOf(HWND window, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    ScreenToClient(window, &topLeft);
    ScreenToClient(window, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace

int LowestChildBottom(HWND window) {
    int bottom = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) {
            bottom = std::max(bottom, static_cast<int>(ClientRectOf(window, child).bottom));
        }
    }
    return bottom;
}

void LayOutScrolling(HWND window, bool wantsScrolling) {
    // The children still sit shifted up by the bar position; measured like that, their bottoms
    // would come out too small.
    const int position = GetScrollPos(window, SB_VERT);
    if (position > 0) {
        ScrollWindowEx(window, 0, position, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    }
    if (!wantsScrolling) {
        return;
    }
    const int bottom = LowestChildBottom(window);
    RECT client{};
    GetClientRect(window, &client);
    const int height = client.bottom - client.top;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // If ScaleY changed nothing, a bottom of 300 and a height of 200 would give a maximum of 308
    // and a page of 201, so the last position is 108 and the lowest control ends 8 above the edge.
    // When everything fits, the zero range leaves nothing to scroll.
    if (height < bottom) {
        info.nMax = bottom + ScaleY(8);
        info.nPage = static_cast<UINT>(height + ScaleY(1));
    }
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    // The bar may have narrowed the client area; measure again for the focused control.
    GetClientRect(window, &client);

    HWND focus = GetFocus();
    if (!IsWindowVisible(window) || !focus || !IsChild(window, focus)) {
        return;
    }
    const RECT control = ClientRectOf(window, focus);
    const int now = GetScrollPos(window, SB_VERT);
    if (control.top < client.top) {
        // The control's coordinates already include the current scroll, hence the sum with now: at
        // position 40, a top of -10 and a margin of 8 give 22.
        ScrollTo(window, now + control.top - client.top - ScaleY(8));
    } else if (control.bottom > client.bottom) {
        ScrollTo(window, now + control.bottom - client.bottom + ScaleY(8));
    }
}

void HandleVerticalScroll(HWND window, WORD code, int thumbPosition) {
    int position = GetScrollPos(window, SB_VERT);
    switch (code) {
        case SB_LINEUP:
            position -= ScaleY(5);
            break;
        case SB_LINEDOWN:
            position += ScaleY(5);
            break;
        case SB_PAGEDOWN:
        case SB_BOTTOM:
            // Relies on the clamp in ScrollTo to stop at the last position when that is nearer.
            position = GetSystemMetrics(SM_CYSCREEN);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            position = thumbPosition;
            break;
        case SB_PAGEUP:
        case SB_TOP:
            position = 0;
            break;
        default:
            return;
    }
    ScrollTo(window, position);
}

}  // namespace dialogs
