/*
 * Carries out the window operations that need more than a forwarded call. Attach, Detach,
 * DestroyWindow and the destructor keep hwnd_ in step with who owns the window. The rest query or
 * place windows, and CenterWindow works in screen coordinates until its last step.
 */
#include "framework/base_wnd.h"

#include <algorithm>

CeBaseWnd::~CeBaseWnd() {
    if (hwnd_ && ::IsWindow(hwnd_)) {
        ::DestroyWindow(hwnd_);
    }
    hwnd_ = nullptr;
}

bool CeBaseWnd::Attach(HWND window) {
    if (hwnd_) {
        return false;
    }
    hwnd_ = window;
    return true;
}

// The caller takes over the window, which the destructor will no longer destroy.
HWND CeBaseWnd::Detach() {
    HWND window = hwnd_;
    hwnd_ = nullptr;
    return window;
}

BOOL CeBaseWnd::DestroyWindow() {
    if (!::DestroyWindow(hwnd_)) {
        return FALSE;
    }
    hwnd_ = nullptr;
    return TRUE;
}

// Otherwise answers the window that had the capture before, which may also be nullptr.
HWND CeBaseWnd::SetCapture() {
    if (::GetCapture() == hwnd_) {
        return nullptr;
    }
    return ::SetCapture(hwnd_);
}

HWND CeBaseWnd::GetTopLevelWindow(HWND window) {
    for (HWND parent = ::GetParent(window); parent; parent = ::GetParent(window)) {
        window = parent;
    }
    return window;
}

int CeBaseWnd::GetScrollPos(int bar) const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    return ::GetScrollInfo(hwnd_, bar, &info) ? info.nPos : 0;
}

BOOL CeBaseWnd::CenterWindow(HWND over) {
    HDC screenDc = ::GetDC(nullptr);
    const RECT screen{0, 0, ::GetDeviceCaps(screenDc, HORZRES), ::GetDeviceCaps(screenDc, VERTRES)};
    ::ReleaseDC(nullptr, screenDc);
    RECT area = screen;
    if (over && !::GetWindowRect(over, &area)) {
        area = screen;
    }
    RECT self{};
    if (!::GetWindowRect(hwnd_, &self)) {
        return FALSE;
    }
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    // The upper limit is applied first, so a window wider than the screen keeps its left edge
    // visible: 300 on a screen of 240 gives -60, then 0.
    x = std::max<int>(screen.left, std::min<int>(x, screen.right - width));
    y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - height));
    POINT origin{x, y};
    // SetWindowPos takes a child's position relative to its parent's client area.
    if (HWND parent = ::GetParent(hwnd_);
        parent && (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)) {
        ::ScreenToClient(parent, &origin);
    }
    return ::SetWindowPos(hwnd_, nullptr, origin.x, origin.y, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
