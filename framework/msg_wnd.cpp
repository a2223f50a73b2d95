/*
 * Unpacks each window message into typed arguments and calls the matching virtual handler. The
 * base handlers leave the handled flag alone, so a message that no override claims goes on to the
 * platform through Default(), which resends the stored current message. OnSize also compares the
 * screen's orientation with the last one seen and reports a turn through OnOrientationChange.
 */
#include "framework/msg_wnd.h"

#include "framework/display_metrics.h"

// Copies the square-screen flag, so ReadDisplayMetrics must run before the object is constructed;
// a later change of the flag is not picked up.
CeMsgWnd::CeMsgWnd() : orientation_(CurrentDisplayOrientation()), notSquare_(!g_bSquareScreen) {}

CeMsgWnd::~CeMsgWnd() = default;

// Takes no arguments and uses current_, so SetCurrentMessage must have stored the message first. A
// handler may call this itself to run the platform's processing early; it should then set its
// handled flag, or the window procedure will run it again.
LRESULT CeMsgWnd::Default() {
    return CallWindowProcW(defaultProcedure_ ? defaultProcedure_ : DefWindowProcW, current_.window,
                           current_.message, current_.wParam, current_.lParam);
}

// Only decodes and dispatches: it does not call Default() itself, but leaves that to the caller,
// which looks at the handled flag. Handlers without a result yield 0.
LRESULT CeMsgWnd::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    // Positions and sizes are the two 16-bit halves of lParam taken as unsigned: a point left of
    // a capturing window arrives as 65535, not -1.
    const int lo = LOWORD(static_cast<std::uintptr_t>(lParam));
    // The halves mean different things by message: x and y for moves and the mouse, width and
    // height for WM_SIZE, repeat count and flags for keys.
    const int hi = HIWORD(static_cast<std::uintptr_t>(lParam));
    const CePoint point(lo, hi);
    // Computed for every message but meaningful just for the mouse cases, where wParam holds the
    // key and button state.
    const UINT keys = static_cast<UINT>(wParam);
    switch (message) {
        case WM_CREATE:
            return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam), handled);
        case WM_DESTROY:
            OnDestroy(handled);
            return 0;
        case WM_MOVE:
            OnMove(lo, hi, handled);
            return 0;
        case WM_SIZE:
            OnSize(static_cast<UINT>(wParam), lo, hi, handled);
            return 0;
        case WM_ENABLE:
            OnEnable(static_cast<BOOL>(wParam), handled);
            return 0;
        case WM_PAINT:
            OnPaint(handled);
            return 0;
        case WM_CLOSE:
            OnClose(handled);
            return 0;
        case WM_ERASEBKGND:
            return OnEraseBkgnd(reinterpret_cast<HDC>(wParam), handled);
        case WM_SHOWWINDOW:
            OnShowWindow(static_cast<BOOL>(wParam), static_cast<int>(lParam), handled);
            return 0;
        case WM_SETTINGCHANGE:
            // The flag is cut to its low 16 bits to fit the handler's WORD.
            OnSettingChange(LOWORD(wParam), reinterpret_cast<LPCWSTR>(lParam), handled);
            return 0;
        case WM_NOTIFY:
            return OnNotify(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), handled);
        case WM_KEYDOWN:
            OnKeyDown(static_cast<UINT>(wParam), lo, hi, handled);
            return 0;
        case WM_KEYUP:
            OnKeyUp(static_cast<UINT>(wParam), lo, hi, handled);
            return 0;
        case WM_CHAR:
            OnChar(static_cast<UINT>(wParam), lo, hi, handled);
            return 0;
        case WM_COMMAND:
            return OnCommand(wParam, lParam, handled);
        case WM_TIMER:
            OnTimer(static_cast<UINT_PTR>(wParam), handled);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(keys, point, handled);
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(keys, point, handled);
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(keys, point, handled);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(keys, point, handled);
            return 0;
        // A message added to the switch above no longer reaches OnMessage, so overrides that catch
        // it there would stop seeing it.
        default:
            return OnMessage(message, wParam, lParam, handled);
    }
}

void CeMsgWnd::OnChar(UINT, UINT, UINT, bool&) {}
void CeMsgWnd::OnClose(bool&) {}
// The 1 returned here is not the message's result: with the handled flag still false, the window
// procedure replaces it with that of Default(). An override that sets the flag must return a real
// WM_CREATE result, where -1 stops the creation.
int CeMsgWnd::OnCreate(CREATESTRUCTW*, bool&) {
    return 1;
}
int CeMsgWnd::OnCommand(WPARAM, LPARAM, bool&) {
    return 1;
}
LRESULT CeMsgWnd::OnNotify(int, NMHDR*, bool&) {
    return 0;
}
void CeMsgWnd::OnDestroy(bool&) {}
void CeMsgWnd::OnEnable(BOOL, bool&) {}
// An override that paints the background should set the flag and return non-zero; otherwise the
// platform erases it again.
BOOL CeMsgWnd::OnEraseBkgnd(HDC, bool&) {
    return 0;
}
void CeMsgWnd::OnKeyDown(UINT, UINT, UINT, bool&) {}
void CeMsgWnd::OnKeyUp(UINT, UINT, UINT, bool&) {}
void CeMsgWnd::OnLButtonDblClk(UINT, CePoint, bool&) {}
void CeMsgWnd::OnLButtonDown(UINT, CePoint, bool&) {}
void CeMsgWnd::OnLButtonUp(UINT, CePoint, bool&) {}
void CeMsgWnd::OnMouseMove(UINT, CePoint, bool&) {}
void CeMsgWnd::OnMove(int, int, bool&) {}
void CeMsgWnd::OnPaint(bool&) {}
void CeMsgWnd::OnShowWindow(BOOL, int, bool&) {}

void CeMsgWnd::OnSize(UINT, int width, int height, bool& handled) {
    const DWORD orientation = CurrentDisplayOrientation();
    if (orientation != orientation_) {
        // Stored before the handler runs, so a WM_SIZE caused by the handler's own resizing does
        // not report the same turn twice.
        orientation_ = orientation;
        OnOrientationChange(width, height, handled);
    }
}

void CeMsgWnd::OnTimer(UINT_PTR, bool&) {}
void CeMsgWnd::OnSettingChange(WORD, LPCWSTR, bool&) {}
void CeMsgWnd::OnOrientationChange(int, int, bool&) {}
LRESULT CeMsgWnd::OnMessage(UINT, WPARAM, LPARAM, bool&) {
    return 0;
}
// These two get no handled flag: they announce binding and unbinding and are not messages.
void CeMsgWnd::OnFirstMessage(HWND) {}
void CeMsgWnd::OnFinalMessage(HWND) {}
