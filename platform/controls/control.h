// What every standard control shares: its state object bound to the window, the font it
// draws with, the colours its parent chooses, notifications to the parent and device scaling.
#pragma once

#include <string>

#include "ce/controls.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "ce/window.h"

namespace ce::controls {

// Lengths designed for a 96-dpi screen, in pixels of this device.
int Scale(int pixels96);

// Tahoma 8 pt at the device's density: the font a control draws with until WM_SETFONT.
HFONT DefaultFont();

// Line height of `font` (TEXTMETRICW::tmHeight).
int LineHeight(HFONT font);

// A one-pixel outline just inside `r`.
void Outline(HDC dc, const RECT& r, COLORREF colour);
// A dotted one-pixel outline, the focus mark.
void DottedOutline(HDC dc, const RECT& r, COLORREF colour);
void FillSolid(HDC dc, const RECT& r, COLORREF colour);

class Control {
  public:
    explicit Control(HWND window) : window_(window) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Handles a message; the base answers fonts, enabling, painting scaffolding and text, and
    // leaves the rest to DefWindowProcW.
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // Hands a message to `control`; deletes it after WM_NCDESTROY once no message of it is in
    // progress any more.
    static LRESULT Dispatch(Control* control, UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    // Paints the whole client area. `dc` draws on the window with the control's font selected.
    virtual void Paint(HDC dc, const RECT& client) = 0;

    HWND Window() const { return window_; }
    DWORD Style() const;
    bool Enabled() const;
    bool Focused() const;
    int Id() const;
    HWND Parent() const;
    HFONT Font() const;
    RECT Client() const;
    void Redraw() const;

    // WM_COMMAND with `code` to the parent.
    void Command(WORD code) const;
    // WM_NOTIFY to the parent; `header` is filled in (window, id, code) and may head a larger
    // structure. Answers the parent's result.
    LRESULT Notify(UINT code, NMHDR* header = nullptr) const;

    // Asks the parent for the brush and colours (`ctlColor` is one of WM_CTLCOLOR*), with the
    // window's colours and text colour preset; disabled controls keep the grey text. Answers
    // the brush to fill the background with.
    HBRUSH ParentBrush(HDC dc, UINT ctlColor, int backgroundColour = COLOR_WINDOW) const;

  private:
    void PaintNow();

    HWND window_;
    HFONT font_ = nullptr;
    int busy_ = 0;          // messages in progress
    bool retired_ = false;  // WM_NCDESTROY arrived
};

// The window procedure of a control class: each window gets a T(HWND) on WM_NCCREATE. The
// object outlives WM_NCDESTROY until the last of its messages in progress returns, so a parent
// that destroys the control while handling its notification leaves it nothing dangling.
template <class T>
LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<Control*>(GetWindowLongW(window, 0));
    if (message == WM_NCCREATE && !control) {
        control = new T(window);
        SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(control));
    }
    if (!control) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongW(window, 0, 0);
    }
    return Control::Dispatch(control, message, wParam, lParam);
}

bool RegisterControl(LPCWSTR name, WNDPROC procedure, UINT classStyle);

}  // namespace ce::controls
