// MessageBoxW: a full-width box over its owner with a blue title band, an icon, the text and
// its buttons, run modally; a tap on a button or the keys answer it.
#include <string>

#include "ce/dialog.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "core/window_tree.h"
#include "dialog/box_paint.h"
#include "dialog/dialog_units.h"
#include "dialog/message_box_layout.h"
#include "dialog/modal_loop.h"

namespace ce::dialog {
namespace {

constexpr char16_t kBoxClass[] = u"MessageBox";
// The layout measures the text with these same flags plus DT_CALCRECT. The two sets must match, or
// the drawn lines would wrap differently from the space reserved for them.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// The state of one open box. It lives on the stack of MessageBoxW, and the window reaches it
// through a pointer in GWL_USERDATA, so the pointer must be cleared before that function returns.
struct Box {
    UINT type = 0;
    std::u16string caption;
    std::u16string text;
    HFONT textFont = nullptr;
    HFONT titleFont = nullptr;
    MessageBoxLayout layout;
    int focus = 0;           // the button Enter presses
    int pressed = -1;        // the button the stylus went down on
    bool pressedIn = false;  // and the stylus is still on it
    // Stays 0 while the box is open; a button id here is what ends the modal loop.
    int answer = 0;
};

// Null until MessageBoxW stores the pointer, and again once it has cleared it.
Box* BoxOf(HWND window) {
    return reinterpret_cast<Box*>(GetWindowLongW(window, GWL_USERDATA));
}

// Draws with the font and transparent background mode already set on the DC, so Paint has to
// select the text font before calling it. The button looks pressed only while the stylus is still
// on it.
void PaintButton(HDC dc, const Box& box, int index) {
    const MessageBoxButton& button = box.layout.buttons[static_cast<std::size_t>(index)];
    const bool down = box.pressed == index && box.pressedIn;
    const int line = box.layout.border;
    const COLORREF face = down ? GetSysColor(COLOR_HIGHLIGHT) : RGB(0xFF, 0xFF, 0xFF);
    Fill(dc, button.rect, face);
    // The button Enter presses has the heavier frame.
    Frame(dc, button.rect, index == box.focus ? 2 * line : line, RGB(0, 0, 0));
    RECT label = button.rect;
    SetTextColor(dc, down ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    DrawTextW(dc, button.label.c_str(), -1, &label,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Paints from back to front: the white ground and frame, the title band, then icon, text and
// buttons. WM_ERASEBKGND does nothing, so the opening fill is what removes the previous picture.
void Paint(HWND window, Box& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc) {
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    Fill(dc, client, RGB(0xFF, 0xFF, 0xFF));
    Frame(dc, client, box.layout.border, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);

    Fill(dc, box.layout.title, GetSysColor(COLOR_ACTIVECAPTION));
    HGDIOBJ oldFont = SelectObject(dc, box.titleFont);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT title = box.layout.title;
    // Keeps the caption off the ends of the band, by 6 pixels at 96 dpi; a caption too long for
    // the rest ends in an ellipsis.
    InflateRect(&title, -Scale96(6), 0);
    DrawTextW(dc, box.caption.c_str(), -1, &title,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);

    if (!IsRectEmpty(&box.layout.icon)) {
        DrawMessageBoxIcon(dc, box.layout.icon, box.type & MB_ICONMASK);
    }
    SelectObject(dc, box.textFont);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT text = box.layout.text;
    DrawTextW(dc, box.text.c_str(), static_cast<int>(box.text.size()), &text, kTextFormat);
    for (std::size_t i = 0; i < box.layout.buttons.size(); ++i) {
        PaintButton(dc, box, static_cast<int>(i));
    }
    // Takes the box's own fonts out of the DC, because MessageBoxW deletes them later.
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// The first answer wins: a key or tap handled before the loop notices cannot replace it.
void Answer(Box& box, int id) {
    if (!box.answer) {
        box.answer = id;
    }
}

POINT ClientPoint(LPARAM lParam) {
    // Positions left of or above the box (with the capture) arrive as large 16-bit values.
    return POINT{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

void MoveFocus(HWND window, Box& box, int step) {
    const int n = static_cast<int>(box.layout.buttons.size());
    // The remainder of a negative number is negative in C++, so n is added before a second
    // remainder. With three buttons, stepping back from 0 gives (-1 + 3) % 3 = 2, the last one.
    box.focus = ((box.focus + step) % n + n) % n;
    InvalidateRect(window, nullptr, FALSE);
}

LRESULT CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Box* box = BoxOf(window);
    // Messages sent during creation and destruction find no box and get default handling.
    if (!box) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // painting covers everything
        case WM_PAINT:
            Paint(window, *box);
            return 0;
        case WM_LBUTTONDOWN:
            // A press outside the buttons stores -1, which makes the move and release cases below
            // do nothing.
            box->pressed = ButtonAt(box->layout, ClientPoint(lParam));
            box->pressedIn = box->pressed >= 0;
            if (box->pressedIn) {
                box->focus = box->pressed;
                // With the capture, moves and the release still arrive after the stylus slides off
                // the box.
                SetCapture(window);
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (box->pressed >= 0) {
                const bool in = ButtonAt(box->layout, ClientPoint(lParam)) == box->pressed;
                // Repaints only when the stylus crosses the button's edge, not for each move.
                if (in != box->pressedIn) {
                    box->pressedIn = in;
                    InvalidateRect(window, nullptr, FALSE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (box->pressed >= 0) {
                // The index is copied and the press cleared before ReleaseCapture, which sends
                // WM_CAPTURECHANGED at once; that case then sees no press and leaves things alone.
                const int pressed = box->pressed;
                const bool in = ButtonAt(box->layout, ClientPoint(lParam)) == pressed;
                box->pressed = -1;
                box->pressedIn = false;
                ReleaseCapture();
                InvalidateRect(window, nullptr, FALSE);
                // Sliding off the button before lifting cancels the tap, though the focus stays on
                // that button.
                if (in) {
                    Answer(*box, box->layout.buttons[static_cast<std::size_t>(pressed)].id);
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the capture, so no release will come here; the press is dropped
            // without an answer.
            if (box->pressed >= 0 && reinterpret_cast<HWND>(lParam) != window) {
                box->pressed = -1;
                box->pressedIn = false;
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_LEFT:
                case VK_UP:
                    MoveFocus(window, *box, -1);
                    break;
                case VK_RIGHT:
                case VK_DOWN:
                    MoveFocus(window, *box, 1);
                    break;
                case VK_TAB:
                    // GetKeyState is negative while the key is down, so Shift+Tab steps backwards.
                    MoveFocus(window, *box, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
                    break;
                case VK_RETURN:
                case VK_SPACE:
                    Answer(*box, box->layout.buttons[static_cast<std::size_t>(box->focus)].id);
                    break;
                case VK_ESCAPE:
                    Answer(*box, box->layout.escapeId);
                    break;
                default:
                    break;
            }
            return 0;
        // Only records the answer. Default handling would destroy the window here, but MessageBoxW
        // does that itself after the loop.
        case WM_CLOSE:
            Answer(*box, box->layout.escapeId);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Looks the class up first because registering an existing class fails, and that would make a
// second box fail too.
bool EnsureBoxClass() {
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, kBoxClass, &existing)) {
        return true;
    }
    WNDCLASSW wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = BoxProcedure;
    wc.lpszClassName = kBoxClass;
    return RegisterClassW(&wc) != 0;
}

}  // namespace
}  // namespace ce::dialog

using namespace ce::dialog;

// Lays out, creates, runs and destroys the box within one call, returning the chosen button's id,
// or 0 if the class or window cannot be made. It owns both fonts on each path out.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if (!EnsureBoxClass()) {
        return 0;
    }
    Box box;
    box.type = type;
    box.caption = caption ? caption : u"Error";
    box.text = text ? text : u"";
    box.textFont = CreateDialogFont(8, FW_NORMAL, {});
    box.titleFont = CreateDialogFont(8, FW_BOLD, {});
    // The layout comes before the window, whose position and size are taken from it.
    box.layout =
        LayOutMessageBox(type, box.text, box.textFont, box.titleFont, ce::core::ScreenRect());
    box.focus = box.layout.defaultButton;

    // A stale owner still gets its message shown, with no owner.
    const HWND top = TopLevelWindowOf(owner);
    const RECT& r = box.layout.window;
    // Created without WS_VISIBLE, so it is not shown before its state is attached below.
    const HWND window = CreateWindowExW(
        (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0, kBoxClass, box.caption.c_str(), WS_POPUP, r.left,
        r.top, r.right - r.left, r.bottom - r.top, top, nullptr, nullptr, nullptr);
    if (!window) {
        DeleteObject(box.textFont);
        DeleteObject(box.titleFont);
        return 0;
    }
    SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&box));
    // Must precede SetFocus: when the owner is a dialog, its focused control can be saved only
    // while it still has the focus.
    ModalOwner disabled = DisableOwner(top);
    ShowWindow(window, SW_SHOW);
    if (type & MB_SETFOREGROUND) {
        SetForegroundWindow(window);
    }
    SetFocus(window);
    if (type & MB_ICONMASK) {
        MessageBeep(type & MB_ICONMASK);
    }
    // The loop gets no dialog, so Tab, Enter and the arrows reach BoxProcedure as plain key
    // messages instead of being taken as dialog navigation.
    const LoopEnd end = RunModalLoop(
        window, [&box] { return box.answer != 0; }, nullptr);

    // The owner is enabled before the box goes away, since a disabled window could not be
    // activated in its place and another program's window might come forward.
    ReenableOwner(disabled);
    if (IsWindow(window)) {
        // Detaches the state first, so messages sent by hiding and destroying get default
        // handling.
        SetWindowLongW(window, GWL_USERDATA, 0);
        ShowWindow(window, SW_HIDE);
        DestroyWindow(window);
    }
    // Activates the owner only if nothing is active, so a window that has already taken over keeps
    // the activation.
    if (top && IsWindow(top) && IsWindowVisible(top) && IsWindowEnabled(top) &&
        !GetActiveWindow()) {
        SetActiveWindow(top);
    }
    DeleteObject(box.textFont);
    DeleteObject(box.titleFont);
    // Ended by the program quitting or the owner going, the box answers as Escape would.
    return end == LoopEnd::Finished ? box.answer : box.layout.escapeId;
}
