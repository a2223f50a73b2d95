// Where windows are: rectangles, coordinate mapping, moving, sizing, showing, z-order and the
// screen area each one may draw on.
#include <algorithm>

#include "ce/errors.h"
#include "core/paint.h"
#include "core/window_area.h"
#include "core/window_events.h"
#include "core/window_tree.h"
#include "device/device.h"

namespace ce::core {
namespace {

bool Contains(const RECT& r, POINT p) {
    // Right and bottom edges lie outside, so adjacent rectangles share no point: 0 to 240 contains
    // x = 239 but not 240.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

POINT ClientOrigin(const Window& w) {
    const RECT r = ClientRectOnScreen(w);
    return {r.left, r.top};
}

// Gives the live list, first entry topmost, so changing it changes the z-order. A window whose
// parent is not found counts as top-level here.
std::vector<HWND>& SiblingsOf(const Window& w) {
    if (Window* parent = FindWindow(w.parent)) {
        return parent->children;
    }
    return TopLevelWindows();
}

// Moves a window in its sibling list; answers whether its place changed.
bool PlaceInZOrder(HWND h, HWND insertAfter) {
    Window* w = FindWindow(h);
    std::vector<HWND>& siblings = SiblingsOf(*w);
    // A copy of the order, compared at the end to tell whether anything really moved.
    const std::vector<HWND> before = siblings;
    const bool topLevel = IsTopLevel(*w);
    if (topLevel && insertAfter == HWND_TOPMOST) {
        w->exStyle |= WS_EX_TOPMOST;
        insertAfter = HWND_TOP;
    } else if (topLevel && insertAfter == HWND_NOTOPMOST) {
        w->exStyle &= ~WS_EX_TOPMOST;
        insertAfter = HWND_TOP;
    }
    // Taking the window out first avoids a second entry, and `at` is found afterwards because
    // erasing invalidates iterators.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), h), siblings.end());
    auto at = siblings.begin();
    if (insertAfter == HWND_BOTTOM) {
        at = siblings.end();
    } else if (insertAfter == HWND_TOP) {
        // Top-level windows that are not topmost stay below the topmost ones.
        while (topLevel && !(w->exStyle & WS_EX_TOPMOST) && at != siblings.end()) {
            const Window* other = FindWindow(*at);
            if (!other || !(other->exStyle & WS_EX_TOPMOST)) {
                break;
            }
            ++at;
        }
    } else {
        // The window goes directly below `insertAfter`: with A, B, C, moving C after A gives A, C,
        // B. An unknown handle puts it at the front.
        at = std::find(siblings.begin(), siblings.end(), insertAfter);
        at = (at == siblings.end()) ? siblings.begin() : at + 1;
    }
    siblings.insert(at, h);
    if (topLevel && insertAfter == HWND_TOP) {
        // Owned windows stay above their owner.
        std::vector<HWND> owned;
        // Collected first, because each recursive call reorders the list being walked. The
        // recursion also carries along pop-ups owned by pop-ups.
        for (HWND other : siblings) {
            const Window* o = FindWindow(other);
            if (o && o->owner == h) {
                owned.push_back(other);
            }
        }
        for (HWND other : owned) {
            PlaceInZOrder(other, HWND_TOP);
        }
    }
    return before != siblings;
}

// The window under a point: the topmost shown top-level window there, then the topmost shown
// child under it at each level, passing over disabled children. A disabled top-level window
// takes no input: the answer is then nullptr.
HWND HitTest(POINT p, bool forInput) {
    HWND found = nullptr;
    for (HWND h : TopLevelWindows()) {
        const Window* w = FindWindow(h);
        if (w && (w->style & WS_VISIBLE) && Contains(w->rect, p)) {
            found = h;
            break;
        }
    }
    if (!found || (forInput && (FindWindow(found)->style & WS_DISABLED))) {
        return nullptr;
    }
    // Each pass goes one level down. A point on the frame ends the search, since children lie
    // inside the client area.
    for (;;) {
        const Window* w = FindWindow(found);
        if (!Contains(ClientRectOnScreen(*w), p)) {
            return found;
        }
        HWND deeper = nullptr;
        for (HWND child : w->children) {
            const Window* c = FindWindow(child);
            if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) &&
                Contains(WindowRectOnScreen(*c), p)) {
                deeper = child;
                break;
            }
        }
        if (!deeper) {
            return found;
        }
        found = deeper;
    }
}

}  // namespace

RECT ScreenRect() {
    const device::Profile& p = device::CurrentProfile();
    return {0, 0, p.width, p.height};
}

RECT WindowRectOnScreen(const Window& w) {
    // A child's rectangle is relative to its parent's client area, so this recurses up to the
    // top-level window, whose rectangle is in screen coordinates. A child at 10 in a parent at 20
    // with a frame of 1 lies at 31.
    if (const Window* parent = FindWindow(w.parent)) {
        const POINT o = ClientOrigin(*parent);
        return Offset(w.rect, o.x, o.y);
    }
    return w.rect;
}

RECT ClientRectOnScreen(const Window& w) {
    const RECT r = WindowRectOnScreen(w);
    // A frame wider than the window must not turn the area inside out: a window 4 wide at 0 with 3
    // on each side gives left 3 and right 3, an empty area.
    return {r.left + w.frame.left, r.top + w.frame.top,
            std::max(r.left + w.frame.left, r.right - w.frame.right),
            std::max(r.top + w.frame.top, r.bottom - w.frame.bottom)};
}

HWND InputTarget(POINT screenPoint) {
    return HitTest(screenPoint, true);
}

void RecalculateFrame(HWND h) {
    Window* w = FindWindow(h);
    if (!w) {
        return;
    }
    RECT client = w->rect;
    // The window procedure receives the window rectangle and shrinks it to the client area. It may
    // also destroy the window, hence the second lookup.
    Deliver(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if ((w = FindWindow(h))) {
        const RECT r = w->rect;
        // Forces the answer inside the window, with left <= right and top <= bottom. std::clamp
        // needs ordered bounds, so each far edge is clamped against the near edge already
        // corrected.
        client.left = std::clamp(client.left, r.left, r.right);
        client.right = std::clamp(client.right, client.left, r.right);
        client.top = std::clamp(client.top, r.top, r.bottom);
        client.bottom = std::clamp(client.bottom, client.top, r.bottom);
        // Stored as widths, so moving the window needs no new calculation: a window from 0 to 100
        // with a client area from 2 to 97 has 2 on the left and 3 on the right.
        w->frame = {client.left - r.left, client.top - r.top, r.right - client.right,
                    r.bottom - client.bottom};
        w->frameInvalid = w->frame.left || w->frame.top || w->frame.right || w->frame.bottom;
    }
}

// Starts with the window clipped to the screen and climbs to the top level. At each step it
// removes what higher siblings cover and keeps what lies in the parent's client area. A hidden or
// unknown window gives an empty set.
RectSet VisibleArea(HWND h, bool wholeWindow) {
    RectSet area;
    const Window* w = FindWindow(h);
    if (!w || !IsVisibleOnScreen(h)) {
        return area;
    }
    area.Add(
        Intersection(wholeWindow ? WindowRectOnScreen(*w) : ClientRectOnScreen(*w), ScreenRect()));
    for (HWND cur = h; cur && !area.Empty();) {
        const Window* c = FindWindow(cur);
        // Siblings above this level cover it.
        for (HWND sibling : SiblingsOf(*c)) {
            // Siblings after this one lie below it and cover nothing of it, so the walk stops
            // here.
            if (sibling == cur) {
                break;
            }
            const Window* s = FindWindow(sibling);
            if (s && (s->style & WS_VISIBLE)) {
                area.Subtract(WindowRectOnScreen(*s));
            }
        }
        if (const Window* parent = FindWindow(c->parent)) {
            area.Intersect(ClientRectOnScreen(*parent));
        }
        cur = c->parent;
    }
    // Children are cut out just for windows that ask for it; otherwise a window may draw over its
    // own children.
    if (w->style & WS_CLIPCHILDREN) {
        for (HWND child : w->children) {
            const Window* c = FindWindow(child);
            if (c && (c->style & WS_VISIBLE)) {
                area.Subtract(WindowRectOnScreen(*c));
            }
        }
    }
    return area;
}

// False means that the window is gone. A hidden or fully covered window still gives true, with an
// empty clip.
bool WindowDrawArea(HWND window, bool wholeWindow, POINT& origin, std::vector<RECT>& clip) {
    const Window* w = FindWindow(window);
    if (!w) {
        return false;
    }
    const RECT r = wholeWindow ? WindowRectOnScreen(*w) : ClientRectOnScreen(*w);
    origin = {r.left, r.top};
    clip = VisibleArea(window, wholeWindow).Rects();
    return true;
}

}  // namespace ce::core

using namespace ce::core;

BOOL GetWindowRect(HWND window, LPRECT rect) {
    const Window* w = FindWindow(window);
    if (!w || !rect) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = WindowRectOnScreen(*w);
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    const Window* w = FindWindow(window);
    if (!w || !rect) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Client coordinates start at the client corner, so just the size is taken from the screen
    // rectangle.
    const RECT r = ClientRectOnScreen(*w);
    *rect = {0, 0, r.right - r.left, r.bottom - r.top};
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    const Window* w = FindWindow(window);
    if (!w || !point) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const RECT r = ClientRectOnScreen(*w);
    point->x -= r.left;
    point->y -= r.top;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
    const Window* w = FindWindow(window);
    if (!w || !point) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const RECT r = ClientRectOnScreen(*w);
    point->x += r.left;
    point->y += r.top;
    return TRUE;
}

// A null window stands for the screen, whose origin stays 0, 0. With client areas at x = 50 and x
// = 20 the shift is 30, so point 5 becomes 35.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT origin{0, 0};
    POINT target{0, 0};
    if ((from && !ClientToScreen(from, &origin)) || (to && !ClientToScreen(to, &target))) {
        return 0;
    }
    const int dx = origin.x - target.x;
    const int dy = origin.y - target.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Two windows with the same origin also give 0, like a failure; clearing the last error lets
    // callers tell them apart.
    SetLastError(0);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT point) {
    // Unlike InputTarget, this also reports a disabled top-level window.
    return HitTest(point, false);
}

BOOL IsWindowVisible(HWND window) {
    return IsVisibleOnScreen(window) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    // SWP_NOZORDER makes the null insertAfter meaningless; without it, null would mean the top.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Must be taken before the rectangle changes, as it later tells which screen area was
    // uncovered.
    const RectSet before = VisibleArea(window, true);
    const RECT old = w->rect;
    RECT next = old;
    if (!(flags & SWP_NOMOVE)) {
        next = Offset(next, x - old.left, y - old.top);
    }
    if (!(flags & SWP_NOSIZE)) {
        // Negative sizes become 0, which keeps the rectangle ordered as RecalculateFrame's
        // clamping needs.
        next.right = next.left + std::max(width, 0);
        next.bottom = next.top + std::max(height, 0);
    }
    const bool moved = next.left != old.left || next.top != old.top;
    const bool sized = (next.right - next.left) != (old.right - old.left) ||
                       (next.bottom - next.top) != (old.bottom - old.top);
    w->rect = next;
    bool restacked = false;
    if (!(flags & SWP_NOZORDER)) {
        restacked = PlaceInZOrder(window, insertAfter);
    }
    // Done before the messages, so that WM_SIZE and WM_MOVE report the new client area.
    if (sized || (flags & SWP_FRAMECHANGED)) {
        RecalculateFrame(window);
    }
    // Hiding wins when both flags are given.
    if (flags & SWP_HIDEWINDOW) {
        ShowWindow(window, SW_HIDE);
    } else if (flags & SWP_SHOWWINDOW) {
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    }
    if (sized) {
        // Handlers run above may have destroyed the window; GetClientRect then fails and leaves
        // these zeros.
        RECT client{};
        GetClientRect(window, &client);
        Deliver(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    if (moved && FindWindow(window)) {
        w = FindWindow(window);
        // WM_MOVE carries the client corner, not the window corner, relative to the parent's
        // client area for a child.
        POINT origin{w->rect.left + w->frame.left, w->rect.top + w->frame.top};
        Deliver(window, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    if (!FindWindow(window)) {
        return TRUE;
    }
    if ((moved || sized || restacked || (flags & SWP_FRAMECHANGED)) && !(flags & SWP_NOREDRAW) &&
        IsVisibleOnScreen(window)) {
        InvalidateWhole(window);
        // What the window showed before and no longer covers; after a change of stacking,
        // windows now above it show their part of its old place again.
        RectSet exposed = before;
        // Without restacking, the window still covers its new place, so just the rest is exposed:
        // moving from 0..100 to 30..130 exposes 0..30.
        if (!restacked) {
            exposed.Subtract(WindowRectOnScreen(*FindWindow(window)));
        }
        InvalidateScreenArea(exposed, window);
    }
    // Moving a child activates nothing, and a hidden top-level window is not activated either.
    if (!(flags & SWP_NOACTIVATE) && IsTopLevel(*FindWindow(window)) && IsVisibleOnScreen(window)) {
        SetActiveWindow(window);
    }
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool wasVisible = w->style & WS_VISIBLE;
    // Minimizing is treated as hiding.
    const bool show = command != SW_HIDE && command != SW_MINIMIZE;
    const bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                          command != SW_HIDE && command != SW_MINIMIZE;
    if (show != wasVisible) {
        // Sent while the style still has its old value. The handler may destroy the window, so it
        // is looked up again before the style is touched.
        Deliver(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = FindWindow(window))) {
            return wasVisible;
        }
        if (show) {
            w->style |= WS_VISIBLE;
            InvalidateWhole(window);
        } else {
            // Measured while the window still counts as visible; afterwards VisibleArea would give
            // an empty set and nothing behind it would be repainted.
            const RectSet exposed = VisibleArea(window, true);
            w->style &= ~WS_VISIBLE;
            // Moves focus, capture and activation away, with the style already cleared so that
            // handlers see the window as hidden.
            WindowHidden(window);
            InvalidateScreenArea(exposed, window);
        }
        NotifyWindowEvent(window, show ? WindowEvent::Shown : WindowEvent::Hidden);
    }
    w = FindWindow(window);
    // This applies to a window that was already visible too, so showing it again brings it to
    // activation.
    if (w && show && activate && IsTopLevel(*w) && !(w->exStyle & WS_EX_NOACTIVATE) &&
        !(w->style & WS_DISABLED)) {
        SetActiveWindow(window);
    }
    // Answers whether the window was visible before, not whether the call worked.
    return wasVisible ? TRUE : FALSE;
}
