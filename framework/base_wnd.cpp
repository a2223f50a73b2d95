#include "framework/base_wnd.h"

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
