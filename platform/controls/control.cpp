/*
 * Carries messages from a control's window to its state object and supplies the drawing and parent
 * calls the controls share. Dispatch passes each message to the virtual Handle; what a derived
 * control leaves over reaches the base Handle and then DefWindowProcW. WM_PAINT goes through
 * PaintNow, which prepares the device context for the derived Paint. Dispatch also ends the
 * object's life, so a handler may go on using its members even after its window is destroyed.
 */
#include "controls/control.h"

#include <algorithm>

#include "device/device.h"

namespace ce::controls {

int Scale(int pixels96) {
    const int dpi = std::max(device::CurrentProfile().dpi, 1);
    // Adding 48, half of 96, rounds to the nearest pixel: at 131 dpi a length of 3 becomes (393 +
    // 48) / 96 = 4.
    return (pixels96 * dpi + 48) / 96;
}

HFONT DefaultFont() {
    static HFONT font = nullptr;
    static int fontDpi = 0;
    const int dpi = device::CurrentProfile().dpi;
    // One font is shared by all callers, so none of them may delete it. It is made anew when the
    // density changes or the handle no longer names a font.
    if (!font || fontDpi != dpi || GetObjectType(font) != OBJ_FONT) {
        LOGFONTW lf{};
        // A negative height asks for the height of the characters without the internal leading.
        lf.lfHeight = -Scale(11);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        // Seven characters are the six letters and the terminating zero.
        std::char_traits<char16_t>::copy(lf.lfFaceName, u"Tahoma", 7);
        font = CreateFontIndirectW(&lf);
        fontDpi = dpi;
    }
    return font;
}

int LineHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : DefaultFont());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    // At least 1, even if the metrics could not be read.
    return std::max<int>(tm.tmHeight, 1);
}

LRESULT Control::Dispatch(Control* control, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages nest: if a notification sent at depth 1 makes the parent destroy the window,
    // WM_NCDESTROY runs at depth 2. Returning to 1 keeps the object, and the outer return to 0
    // deletes it.
    ++control->busy_;
    control->retired_ = control->retired_ || message == WM_NCDESTROY;
    const LRESULT result = control->Handle(message, wParam, lParam);
    if (--control->busy_ == 0 && control->retired_) {
        delete control;
    }
    return result;
}

LRESULT Control::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintNow();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // Paint covers the whole client area
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) {
                Redraw();
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
            Redraw();
            return result;
        }
        case WM_ENABLE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_SIZE:
            Redraw();
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void Control::PaintNow() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (!dc) {
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, Font());
    Paint(dc, Client());
    SelectObject(dc, oldFont);
    EndPaint(window_, &ps);
}

DWORD Control::Style() const {
    return static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
}
bool Control::Enabled() const {
    return IsWindowEnabled(window_);
}
bool Control::Focused() const {
    return GetFocus() == window_;
}
int Control::Id() const {
    return GetDlgCtrlID(window_);
}
HWND Control::Parent() const {
    return GetParent(window_);
}
HFONT Control::Font() const {
    // The font belongs to whoever sent WM_SETFONT and may have been deleted since; the default
    // then takes its place.
    return (font_ && GetObjectType(font_) == OBJ_FONT) ? font_ : DefaultFont();
}
RECT Control::Client() const {
    RECT r{};
    GetClientRect(window_, &r);
    return r;
}
void Control::Redraw() const {
    InvalidateRect(window_, nullptr, FALSE);
}

void Control::Command(WORD code) const {
    if (HWND parent = Parent()) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code),
                     reinterpret_cast<LPARAM>(window_));
    }
}

LRESULT Control::Notify(UINT code, NMHDR* header) const {
    // A header on the stack is enough, because SendMessageW returns after the parent has handled
    // it.
    NMHDR local{};
    NMHDR* h = header ? header : &local;
    h->hwndFrom = window_;
    h->idFrom = static_cast<UINT_PTR>(Id());
    h->code = code;
    HWND parent = Parent();
    return parent ? SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(Id()),
                                 reinterpret_cast<LPARAM>(h))
                  : 0;
}

HBRUSH Control::ParentBrush(HDC dc, UINT ctlColor, int backgroundColour) const {
    const bool enabled = Enabled();
    // The colours are set before the parent is asked, so its handler can override them. Grey is
    // set again afterwards, so a disabled control stays grey whatever the parent chose.
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(backgroundColour));
    HBRUSH brush = nullptr;
    if (HWND parent = Parent()) {
        brush = reinterpret_cast<HBRUSH>(SendMessageW(
            parent, ctlColor, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)));
    }
    if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    return brush ? brush : GetSysColorBrush(backgroundColour);
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void Outline(HDC dc, const RECT& r, COLORREF colour) {
    // An empty rectangle would otherwise get edges drawn outside its bounds.
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT edges[] = {{r.left, r.top, r.right, r.top + 1},
                          {r.left, r.bottom - 1, r.right, r.bottom},
                          {r.left, r.top, r.left + 1, r.bottom},
                          {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& e : edges) {
        FillRect(dc, &e, brush);
    }
    DeleteObject(brush);
}

void DottedOutline(HDC dc, const RECT& r, COLORREF colour) {
    for (LONG x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, colour);
        SetPixel(dc, x, r.bottom - 1, colour);
    }
    for (LONG y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, colour);
        SetPixel(dc, r.right - 1, y, colour);
    }
}

bool RegisterControl(LPCWSTR name, WNDPROC procedure, UINT classStyle) {
    WNDCLASSW existing{};
    // An existing class counts as success, which makes repeated registration possible.
    if (GetClassInfoW(nullptr, name, &existing)) {
        return true;
    }
    WNDCLASSW wc{};
    wc.style = classStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = 4;  // the control's state object
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

}  // namespace ce::controls
