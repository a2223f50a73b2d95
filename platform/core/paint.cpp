// Update regions: invalidation, validation and which window paints next.
#include "core/paint.h"
#include "ce/errors.h"
#include "ce/gdi.h"
#include "core/backend.h"
#include "core/window_tree.h"

namespace ce::core {
namespace {

bool HasFrame(const Window& w) {
    return w.frame.left || w.frame.top || w.frame.right || w.frame.bottom;
}

// The client rectangle moved to its own origin: a client at {10,20,110,80} on screen gives
// {0,0,100,60}. Update regions are kept in these coordinates.
RECT ClientBounds(const Window& w) {
    const RECT r = ClientRectOnScreen(w);
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

bool NeedsPaint(const Window& w) {
    return !w.update.Empty() || w.frameInvalid;
}

// Adds a client-coordinate rectangle to a window's update region, and to its children's when
// the parent's drawing can reach them.
void AddUpdate(HWND h, const RECT& rect, bool erase) {
    Window* w = FindWindow(h);
    if (!w) {
        return;
    }
    // Clipping first keeps the region inside the client area, and an empty result ends the
    // recursion, so children outside the rectangle cost nothing more.
    const RECT r = Intersection(rect, ClientBounds(*w));
    if (IsEmptyRect(r)) {
        return;
    }
    w->update.Add(r);
    // Erasing is sticky: a later request without it does not cancel one still pending.
    w->erase = w->erase || erase;
    if (w->style & WS_CLIPCHILDREN) {
        return;
    }
    const RECT clientOnScreen = ClientRectOnScreen(*w);
    for (HWND child : w->children) {
        const Window* c = FindWindow(child);
        if (!c || !(c->style & WS_VISIBLE)) {
            continue;
        }
        const RECT childClient = ClientRectOnScreen(*c);
        const RECT onScreen = Offset(r, clientOnScreen.left, clientOnScreen.top);
        if (HasFrame(*c) && !IsEmptyRect(Intersection(onScreen, WindowRectOnScreen(*c)))) {
            FindWindow(child)->frameInvalid = true;
        }
        // Goes through screen coordinates into the child's own. With the parent's client at
        // (10,20) and the child's at (30,40), {0,0,50,50} becomes {10,20,60,70} on screen, then
        // {-20,-20,30,30}, which the recursive call clips to {0,0,30,30}.
        AddUpdate(child, Offset(onScreen, -childClient.left, -childClient.top), erase);
    }
}

// `area` is in screen coordinates throughout the recursion. A hidden window or `skip` ends its
// branch, so its children are left alone too. WS_CLIPCHILDREN plays no part here, since each
// window is measured by its own visible area.
void InvalidateArea(HWND h, const RectSet& area, HWND skip) {
    Window* w = FindWindow(h);
    if (!w || h == skip || !(w->style & WS_VISIBLE)) {
        return;
    }
    RectSet client = VisibleArea(h, false);
    client.Intersect(area);
    if (!client.Empty()) {
        const RECT origin = ClientRectOnScreen(*w);
        client.Translate(-origin.left, -origin.top);
        for (const RECT& r : client.Rects()) {
            w->update.Add(r);
        }
        w->erase = true;
    }
    if (HasFrame(*w)) {
        RectSet whole = VisibleArea(h, true);
        whole.Intersect(area);
        // Only adds to the flag, because a frame still waiting to be painted must survive an
        // invalidation that misses it.
        w->frameInvalid = w->frameInvalid || !whole.Empty();
    }
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        InvalidateArea(child, area, skip);
    }
}

// Depth first, a parent before its children and the children from last to first. A hidden window
// hides its whole branch, whose pending updates stay recorded.
HWND FindPaintTarget(HWND h) {
    const Window* w = FindWindow(h);
    if (!w || !(w->style & WS_VISIBLE)) {
        return nullptr;
    }
    if (NeedsPaint(*w)) {
        return h;
    }
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        if (HWND found = FindPaintTarget(*it)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void InvalidateScreenArea(const RectSet& area, HWND skip) {
    if (area.Empty()) {
        return;
    }
    const std::vector<HWND> tops = TopLevelWindows();
    RectSet desktop = area;
    for (HWND h : tops) {
        InvalidateArea(h, area, skip);
        const Window* w = FindWindow(h);
        if (w && (w->style & WS_VISIBLE)) {
            // What no visible top-level window covers is left for the desktop fill: {0,0,100,100}
            // minus a window at {0,0,100,60} leaves {0,60,100,100}. The skipped window is
            // subtracted as well while it is visible.
            desktop.Subtract(w->rect);
        }
    }
    if (const auto fill = CurrentWindowDrawing().fillDesktop) {
        fill(desktop);
    }
}

// Hidden windows are marked too; FindPaintTarget passes over them until they are visible.
void InvalidateWhole(HWND h) {
    Window* w = FindWindow(h);
    if (!w) {
        return;
    }
    const RECT bounds = ClientBounds(*w);
    if (!IsEmptyRect(bounds)) {
        w->update.Add(bounds);
    }
    w->erase = true;
    w->frameInvalid = HasFrame(*w);
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        InvalidateWhole(child);
    }
}

HWND NextWindowToPaint() {
    const std::vector<HWND>& tops = TopLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if (HWND found = FindPaintTarget(*it)) {
            return found;
        }
    }
    return nullptr;
}

namespace {
WindowDrawing& Drawing() {
    // Constructed on first use, so a call during static initialisation already finds it built.
    static WindowDrawing drawing;
    return drawing;
}
}  // namespace

void SetWindowDrawing(const WindowDrawing& drawing) {
    Drawing() = drawing;
}

const WindowDrawing& CurrentWindowDrawing() {
    return Drawing();
}

}  // namespace ce::core

using namespace ce::core;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (!window) {
        // Without a window, everything is invalidated with erasing, whatever `rect` and `erase`
        // say.
        const std::vector<HWND> tops = TopLevelWindows();
        for (HWND h : tops) {
            InvalidateWhole(h);
        }
        return TRUE;
    }
    Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // AddUpdate clips to the client area and so cannot reach this window's frame; only a request
    // for the whole window marks it.
    if (!rect && HasFrame(*w)) {
        w->frameInvalid = true;
    }
    AddUpdate(window, rect ? *rect : ClientBounds(*w), erase);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect) {
        // A partial validation leaves the frame flag alone, so the window can still be due for
        // painting with an empty region.
        w->update.Subtract(*rect);
    } else {
        w->update.Clear();
        w->frameInvalid = false;
    }
    if (w->update.Empty()) {
        w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    const Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect) {
        *rect = w->update.Bounds();
    }
    // Reports the client region only; a window with just its frame pending answers FALSE.
    return w->update.Empty() ? FALSE : TRUE;
}

BOOL GdiFlush() {
    ce::core::CurrentBackend().Present();
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    const Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!IsVisibleOnScreen(window)) {
        return TRUE;
    }
    // The window first, then its children, each at most once.
    if (NeedsPaint(*w)) {
        Deliver(window, WM_PAINT, 0, 0);
    }
    // Looked up again because handling WM_PAINT may have destroyed the window, leaving the old
    // pointer dangling.
    if ((w = FindWindow(window))) {
        // Iterates over a copy, since painting a child can run code that changes the list.
        const std::vector<HWND> children = w->children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            UpdateWindow(*it);
        }
    }
    return TRUE;
}
