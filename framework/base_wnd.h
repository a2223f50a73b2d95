// A window handle with the platform's window calls as members.
#pragma once

#include "ce/dialog.h"
#include "ce/gdi.h"
#include "ce/shell.h"
#include "ce/window.h"

// Owns the window it holds: a handle still here at destruction is destroyed with the object. Most
// members only forward to the platform call of the same name, and the leading :: is what reaches
// that call, since the member's name hides it inside the class.
class CeBaseWnd {
  public:
    CeBaseWnd() = default;
    // Takes ownership at once, unlike Attach, which can refuse.
    explicit CeBaseWnd(HWND window) : hwnd_(window) {}
    // Two copies would both destroy the same window.
    CeBaseWnd(const CeBaseWnd&) = delete;
    CeBaseWnd& operator=(const CeBaseWnd&) = delete;
    // Destroys the window when it still exists.
    virtual ~CeBaseWnd();

    HWND Hwnd() const { return hwnd_; }
    // Lets the object stand where a platform call wants a handle; ownership stays here.
    operator HWND() const { return hwnd_; }

    // Succeeds only while no window is held.
    bool Attach(HWND window);
    // Gives up ownership without destroying the window.
    HWND Detach();

    // Clears the handle when the window was destroyed.
    BOOL DestroyWindow();
    // Takes the stylus unless this window has it already (then answers nullptr).
    HWND SetCapture();

    // The position of a scroll bar; 0 when it cannot be read.
    int GetScrollPos(int bar) const;

    // Centres this window over `over` (nullptr: the screen), kept on the screen.
    BOOL CenterWindow(HWND over);

    // The top-level window that contains `window`.
    static HWND GetTopLevelWindow(HWND window);

    // Asks the system, because a handle held here can outlast its window.
    BOOL IsWindow() const { return ::IsWindow(hwnd_); }
    BOOL GetClientRect(LPRECT rect) const { return ::GetClientRect(hwnd_, rect); }
    BOOL GetWindowRect(LPRECT rect) const { return ::GetWindowRect(hwnd_, rect); }
    // Converts the point in place, as does ClientToScreen.
    BOOL ScreenToClient(LPPOINT point) const { return ::ScreenToClient(hwnd_, point); }
    BOOL ClientToScreen(LPPOINT point) const { return ::ClientToScreen(hwnd_, point); }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        return ::MoveWindow(hwnd_, x, y, width, height, repaint);
    }
    BOOL ShowWindow(int command) { return ::ShowWindow(hwnd_, command); }
    // A null rect marks the whole client area; painting waits for WM_PAINT.
    BOOL InvalidateRect(const RECT* rect, BOOL erase) {
        return ::InvalidateRect(hwnd_, rect, erase);
    }
    // Paints at once if part of the window is marked, without waiting for the message queue.
    BOOL UpdateWindow() { return ::UpdateWindow(hwnd_); }
    LONG_PTR GetWindowLongW(int index) const { return ::GetWindowLongW(hwnd_, index); }
    LONG_PTR SetWindowLongW(int index, LONG_PTR value) {
        return ::SetWindowLongW(hwnd_, index, value);
    }
    int GetWindowTextW(LPWSTR buffer, int length) const {
        return ::GetWindowTextW(hwnd_, buffer, length);
    }
    BOOL SetWindowTextW(LPCWSTR text) { return ::SetWindowTextW(hwnd_, text); }
    // Returns only after the window has handled the message, whereas PostMessageW queues it and
    // returns immediately, so pointers in a posted message must stay valid until then.
    LRESULT SendMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(hwnd_, message, wParam, lParam);
    }
    BOOL PostMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageW(hwnd_, message, wParam, lParam);
    }
    LRESULT SendDlgItemMessageW(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendDlgItemMessageW(hwnd_, id, message, wParam, lParam);
    }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(hwnd_, id); }
    HWND GetWindow(UINT relation) const { return ::GetWindow(hwnd_, relation); }
    HWND GetParent() const { return ::GetParent(hwnd_); }
    BOOL IsChild(HWND window) const { return ::IsChild(hwnd_, window); }
    HWND SetFocus() { return ::SetFocus(hwnd_); }
    // Belongs in WM_PAINT handling and must be paired with EndPaint on the same structure, which
    // ends the painting that this call started.
    HDC BeginPaint(LPPAINTSTRUCT paint) { return ::BeginPaint(hwnd_, paint); }
    BOOL EndPaint(const PAINTSTRUCT* paint) { return ::EndPaint(hwnd_, paint); }
    // Each context obtained here must go back through ReleaseDC.
    HDC GetDC() { return ::GetDC(hwnd_); }
    int ReleaseDC(HDC dc) { return ::ReleaseDC(hwnd_, dc); }
    // With no callback given, the ticks arrive as WM_TIMER messages; setting an id already in use
    // replaces that timer.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(hwnd_, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(hwnd_, id); }
    int SetScrollPos(int bar, int position, BOOL redraw = TRUE) {
        return ::SetScrollPos(hwnd_, bar, position, redraw);
    }
    int SetScrollInfo(int bar, LPCSCROLLINFO info, BOOL redraw = TRUE) {
        return ::SetScrollInfo(hwnd_, bar, info, redraw);
    }
    int ScrollWindowEx(int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                       LPRECT updateRect, UINT flags) {
        return ::ScrollWindowEx(hwnd_, dx, dy, scroll, clip, update, updateRect, flags);
    }
    BOOL SHSipPreference(SIPSTATE state) { return ::SHSipPreference(hwnd_, state); }
    BOOL SHFullScreen(DWORD state) { return ::SHFullScreen(hwnd_, state); }

  protected:
    // Derived classes write this directly: CeBaseDialog::DlgProc sets it at WM_INITDIALOG and
    // clears it at WM_DESTROY.
    HWND hwnd_ = nullptr;
};
