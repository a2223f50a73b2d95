// Window scroll bars: a WS_VSCROLL window's vertical bar, kept in the window's non-client area
// at its right edge. The shell puts its own procedure in front of the window's to give the bar
// its room (WM_NCCALCSIZE), draw it (WM_NCPAINT) and turn taps on it into WM_VSCROLL.
#include <algorithm>
#include <map>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "ce/shell.h"
#include "ce/window.h"
#include "controls/scroll_bar.h"

namespace {

// Gives a window a vertical scroll bar by subclassing it: the first SetScrollInfo stores a
// BarState under its handle and installs BarProc, which passes messages on to the saved `next`.
// Setters change the state, then Update shows, hides or redraws the bar. Press, Drag and Release
// turn the stylus into WM_VSCROLL codes, but `pos` moves only when the program answers by setting
// it. Handlers run on the way can destroy the window and its state, so values needed later are
// copied first or looked up again.
struct BarState {
    WNDPROC next = nullptr;
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool keepWhenEmpty = false;  // SIF_DISABLENOSCROLL
    bool shown = false;
    bool dragging = false;   // the thumb
    int grabOffset = 0;      // from the thumb's top to where the stylus took it
    bool repeating = false;  // an arrow or a page area is held
    WORD repeatCode = 0;
};

// Held arrows and page areas repeat, first after a pause, then quickly. The timer is the
// window's own, with an id its program does not use.
constexpr UINT_PTR kRepeatTimer = 0x7E51;
// A held arrow scrolls at once, again after 400 ms and then every 100 ms, so a short tap moves a
// single step.
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatPeriodMs = 100;

// A std::map leaves its other entries in place when one is added or erased, so a BarState pointer
// stays good until its own window's entry is erased.
std::map<HWND, BarState>& States() {
    static std::map<HWND, BarState> states;
    return states;
}

BarState* Find(HWND window) {
    const auto it = States().find(window);
    return it != States().end() ? &it->second : nullptr;
}

// The last position that still fills a page: 0 to 99 with a page of 10 gives 90, and a page of 0
// or 1 gives 99. It does not go below `min`.
int MaxPos(const BarState& s) {
    return std::max(s.min, s.max - std::max(static_cast<int>(s.page) - 1, 0));
}

// A range the page does not cover shows the bar, whether or not the window was made with one.
bool Wanted(const BarState& s) {
    // The range 0 to 99 holds 100 positions, so a page of 99 still needs the bar and a page of 100
    // does not. A page of 0 means no page size was given.
    const bool range = s.max > s.min && (s.page == 0 || s.page <= static_cast<UINT>(s.max - s.min));
    return range || s.keepWhenEmpty;
}

// The bar in the window's own coordinates (those of GetWindowDC) and in client coordinates.
RECT BarInWindow(HWND window) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // The client area has already been narrowed, so the bar begins where it ends. A window at x =
    // 10 whose client origin is at 11, with a client width of 200, has its bar at 201.
    const int left = origin.x - outer.left + client.right;
    const int top = origin.y - outer.top;
    return {left, top, left + GetSystemMetrics(SM_CXVSCROLL), top + client.bottom};
}

RECT BarInClient(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // Lies just outside the client area. It serves for hit tests, because stylus messages carry
    // client coordinates.
    return {client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
}

ce::controls::ScrollBar Model(const BarState& s) {
    ce::controls::ScrollBar bar;
    const int total = s.max - s.min + 1;
    const int visible = s.page ? static_cast<int>(s.page) : 1;
    // The model counts from 0, so a position of 25 in a range starting at 10 becomes 15. During a
    // drag the thumb follows `trackPos`, even if the program has not moved `pos`.
    bar.Set(std::max(total, visible), visible, (s.dragging ? s.trackPos : s.pos) - s.min);
    return bar;
}

void Paint(HWND window, const BarState& s) {
    if (!s.shown) {
        return;
    }
    HDC dc = GetWindowDC(window);
    const RECT area = BarInWindow(window);
    Model(s).Paint(dc, area);
    ReleaseDC(window, dc);
}

// The message is sent, so the program's handler has finished when this returns and the caller's
// BarState may be gone. Just the low 16 bits of the position fit; SIF_TRACKPOS in GetScrollInfo
// gives the full value during a drag.
void Notify(HWND window, WORD code, int position = 0) {
    SendMessageW(window, WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)), 0);
}

// Signed, because a captured stylus can be left of or above the window.
POINT PointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// A tap on the bar: answers true when it was one, and tells the window what was asked.
bool Press(HWND window, BarState& s, POINT p) {
    const RECT area = BarInClient(window);
    using Part = ce::controls::ScrollBar::Part;
    // Stays at this value for the thumb, which marks below that there is no code to send or
    // repeat.
    WORD code = SB_ENDSCROLL;
    switch (Model(s).HitTest(area, p)) {
        case Part::None:
            return false;
        case Part::LineUp:
            code = SB_LINEUP;
            break;
        case Part::LineDown:
            code = SB_LINEDOWN;
            break;
        case Part::PageUp:
            code = SB_PAGEUP;
            break;
        case Part::PageDown:
            code = SB_PAGEDOWN;
            break;
        case Part::Thumb: {
            const RECT thumb = Model(s).Thumb(area);
            s.dragging = true;
            s.trackPos = s.pos;
            // Keeps the thumb from jumping under the stylus: taken at y = 52 with its top at 40,
            // it keeps 12, and a move to 60 puts the top at 48.
            s.grabOffset = p.y - thumb.top;
            break;
        }
    }
    // Moves and the lift must arrive even when the stylus slides off the bar.
    SetCapture(window);
    if (code != SB_ENDSCROLL) {
        // Written before Notify, since the handler may destroy the window and this state with it;
        // what follows uses the handle alone.
        s.repeating = true;
        s.repeatCode = code;
        Notify(window, code);
        SetTimer(window, kRepeatTimer, kRepeatDelayMs, nullptr);
    }
    return true;
}

void Drag(HWND window, BarState& s, POINT p) {
    const RECT area = BarInClient(window);
    const int top = Model(s).TopForThumb(area, p.y - s.grabOffset);
    // The model's answer counts from 0, so `min` is added back before the limits are applied.
    const int position = std::clamp(s.min + top, s.min, MaxPos(s));
    // Several pixels can map to one position, so the program hears only of real changes.
    if (position != s.trackPos) {
        s.trackPos = position;
        Notify(window, SB_THUMBTRACK, position);
    }
}

void Release(HWND window, BarState& s) {
    // Copied and cleared first: ReleaseCapture sends WM_CAPTURECHANGED back to this window, and
    // the handlers behind Notify may erase the state.
    const bool dragged = s.dragging;
    const int position = s.trackPos;
    s.dragging = false;
    s.repeating = false;
    KillTimer(window, kRepeatTimer);
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    if (dragged) {
        Notify(window, SB_THUMBPOSITION, position);
    }
    Notify(window, SB_ENDSCROLL);
    // Looked up again after the handlers have run; the repaint moves the thumb from the dragged
    // place to the position the program accepted.
    if (BarState* still = Find(window)) {
        Paint(window, *still);
    }
}

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    BarState* s = Find(window);
    // A window whose entry is already erased can still reach this procedure if another one kept a
    // pointer to it, and then gets the default handling.
    const WNDPROC next = s ? s->next : DefWindowProcW;
    if (!s) {
        return CallWindowProcW(next, window, message, wParam, lParam);
    }
    switch (message) {
        case WM_NCCALCSIZE: {
            const LRESULT result = CallWindowProcW(next, window, message, wParam, lParam);
            if ((s = Find(window)) && s->shown && lParam) {
                // lParam is either a RECT or an NCCALCSIZE_PARAMS, whose first member is the
                // proposed rectangle, so one cast serves both.
                auto* r = reinterpret_cast<RECT*>(lParam);
                // A window narrower than the bar ends with an empty client area, not an inverted
                // one.
                r->right = std::max(r->left, r->right - GetSystemMetrics(SM_CXVSCROLL));
            }
            return result;
        }
        case WM_NCPAINT: {
            const LRESULT result = CallWindowProcW(next, window, message, wParam, lParam);
            if ((s = Find(window))) {
                Paint(window, *s);
            }
            return result;
        }
        case WM_LBUTTONDOWN:
        // The second of two quick taps arrives as a double click and must scroll like the first.
        case WM_LBUTTONDBLCLK:
            if (s->shown && Press(window, *s, PointOf(lParam))) {
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            if (s->dragging) {
                Drag(window, *s, PointOf(lParam));
                return 0;
            }
            // Moves made while an arrow or page area is held are kept from the program, which
            // would take them for a drag in its client area.
            if (s->repeating) {
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (s->dragging || s->repeating) {
                Release(window, *s);
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam != kRepeatTimer) {
                break;
            }
            if (s->repeating) {
                // The same id replaces the running timer, so the long first delay gives way to the
                // short period.
                SetTimer(window, kRepeatTimer, kRepeatPeriodMs, nullptr);
                Notify(window, s->repeatCode);
            } else {
                KillTimer(window, kRepeatTimer);
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Something else took the stylus, so the lift will not arrive here and the hold must
            // end now, or the timer would go on scrolling.
            if ((s->dragging || s->repeating) && reinterpret_cast<HWND>(lParam) != window) {
                s->dragging = false;
                s->repeating = false;
                KillTimer(window, kRepeatTimer);
            }
            break;
        case WM_DESTROY: {
            // Put back only while BarProc is still the front procedure; otherwise this would cut
            // off one installed later.
            if (reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC)) == BarProc) {
                SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(next));
            }
            // `s` is dead from here on, but `next` was copied at the top, so the final call still
            // works.
            States().erase(window);
            break;
        }
        default:
            break;
    }
    return CallWindowProcW(next, window, message, wParam, lParam);
}

BarState* StateFor(HWND window, int bar, bool make) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (bar != SB_VERT) {
        SetLastError(ERROR_INVALID_PARAMETER);  // the device has vertical window bars only
        return nullptr;
    }
    // Drops entries of windows that are gone, so that a handle used again does not inherit an old
    // bar.
    std::erase_if(States(), [](const auto& entry) { return !IsWindow(entry.first); });
    BarState* s = Find(window);
    if (!s && make) {
        const auto current = reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC));
        s = &States()[window];
        // `next` must be stored before BarProc is installed, because BarProc finds it through the
        // map from its first message.
        s->next = current;
        SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(BarProc));
    }
    return s;
}

// After a change: the bar comes or goes (and the client area with it), or is drawn again.
void Update(HWND window, bool redraw) {
    BarState* s = Find(window);
    const bool wanted = Wanted(*s);
    if (wanted != s->shown) {
        // Must be set before SetWindowPos, whose SWP_FRAMECHANGED brings the WM_NCCALCSIZE that
        // reads it. It also lets a SetScrollInfo made inside the WM_SIZE handler pass through
        // without repeating this step, unless the bar's need has changed again.
        s->shown = wanted;
        const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        SetWindowLongW(
            window, GWL_STYLE,
            static_cast<LONG_PTR>(wanted ? (style | WS_VSCROLL) : (style & ~WS_VSCROLL)));
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        RECT client;
        GetClientRect(window, &client);
        // The outer size is unchanged, so the program is told directly that its client area has a
        // new width.
        SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    } else if (redraw && s->shown) {
        Paint(window, *s);
    }
}

}  // namespace

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info || info->cbSize != sizeof(SCROLLINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BarState* s = StateFor(window, bar, true);
    if (!s) {
        return 0;
    }
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        // A maximum below the minimum is raised to it, giving a range of one position.
        s->max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) {
        // Limited to the number of positions, 100 for 0 to 99. It comes after the range because it
        // depends on it.
        s->page = std::min<UINT>(info->nPage, static_cast<UINT>(s->max - s->min + 1));
    }
    if (info->fMask & SIF_POS) {
        s->pos = info->nPos;
    }
    s->keepWhenEmpty = info->fMask & SIF_DISABLENOSCROLL;
    // Applied on every call, since a new range or page can leave the old position too far down: 95
    // in 0 to 99 with a page of 10 becomes 90.
    s->pos = std::clamp(s->pos, s->min, MaxPos(*s));
    // Copied because Update can run program code that destroys the window and its state.
    const int position = s->pos;
    Update(window, redraw);
    return position;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    if (!info || info->cbSize != sizeof(SCROLLINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BarState* s = StateFor(window, bar, false);
    // Asking does not create a bar, so a window that was never given one is answered from its
    // style alone.
    if (!s) {
        if (IsWindow(window) && bar == SB_VERT &&
            (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL)) {
            // A bar never set: an empty range.
            info->nMin = info->nMax = info->nPos = info->nTrackPos = 0;
            info->nPage = 0;
            return TRUE;
        }
        SetLastError(IsWindow(window) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) {
        info->nPage = s->page;
    }
    if (info->fMask & SIF_POS) {
        info->nPos = s->pos;
    }
    if (info->fMask & SIF_TRACKPOS) {
        // Outside a drag `trackPos` may be left over from an earlier one, so the current position
        // is given.
        info->nTrackPos = s->dragging ? s->trackPos : s->pos;
    }
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    const BarState* s = StateFor(window, bar, false);
    // Read before SetScrollInfo overwrites it; a window without a bar yet reports 0.
    const int old = s ? s->pos : 0;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    if (s && s->keepWhenEmpty) {
        // SetScrollInfo takes this flag afresh on every call, so leaving it out would hide a bar
        // that was to stay.
        info.fMask |= SIF_DISABLENOSCROLL;
    }
    if (!IsWindow(window) || bar != SB_VERT) {
        SetLastError(IsWindow(window) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    SetScrollInfo(window, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND window, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

// Moves children but no pixels: the area is marked for painting, and the program's next WM_PAINT
// draws the content at its new offset.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT*, HRGN,
                   LPRECT updateRect, UINT flags) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return ERROR_REGION;
    }
    RECT area;
    GetClientRect(window, &area);
    if (scroll) {
        IntersectRect(&area, &area, scroll);
    }
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND child = GetWindow(window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r;
            GetWindowRect(child, &r);
            POINT p{r.left, r.top};
            ScreenToClient(window, &p);
            // Moved without redrawing, one after another; the loop further down marks the children
            // for painting once all are in place.
            SetWindowPos(child, nullptr, p.x + dx, p.y + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    if (updateRect) {
        *updateRect = area;
    }
    // Without movement what is on the screen is still right, so nothing is marked for painting.
    if (dx == 0 && dy == 0) {
        return NULLREGION;
    }
    // What the area showed is drawn again at its new place.
    InvalidateRect(window, &area, (flags & SW_ERASE) ? TRUE : FALSE);
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND child = GetWindow(window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            InvalidateRect(child, nullptr, TRUE);
        }
    }
    return SIMPLEREGION;
}
