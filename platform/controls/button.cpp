// The button: push buttons, check boxes and owner-drawn buttons. A stylus press captures the
// stylus and shows the pressed look; releasing inside clicks. Space (on release) and Enter
// click the focused button.
#include <algorithm>

#include "controls/classes.h"
#include "controls/control.h"

namespace ce::controls {
namespace {

// Keeps the checked, pressed and tracking state of one button, changes it in Handle and draws from
// it in Paint. Checked, pressed and focus changes go through Changed, which notes the kind of
// change and asks for a redraw; the next Paint consumes that note and chooses the drawing by the
// type bits of the style. Stylus, keyboard and BM_CLICK all end in Click, which reports
// BN_CLICKED. A stylus press lives as long as tracking_, which goes hand in hand with the capture;
// a Space press sets only pressed_.
class Button final : public Control {
  public:
    using Control::Control;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case BM_GETCHECK:
                return IsCheckBox() ? static_cast<LRESULT>(checked_) : 0;
            case BM_SETCHECK:
                // Values other than BST_CHECKED count as unchecked, and setting the state it
                // already has causes no redraw.
                if (IsCheckBox() && checked_ != (wParam == BST_CHECKED)) {
                    checked_ = wParam == BST_CHECKED;
                    Changed(ODA_SELECT);
                }
                return 0;
            case BM_GETSTATE:
                // The bits add up: checked, pressed and focused gives 1 | 4 | 8 = 13.
                return (checked_ ? static_cast<LRESULT>(BST_CHECKED) : 0) |
                       (pressed_ ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
            case BM_SETSTATE:
                SetPressed(wParam != 0);
                return 0;
            case BM_SETSTYLE: {
                // Only the type bits are replaced; the rest, such as BS_NOTIFY, stay as they were.
                const DWORD style =
                    (Style() & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
                SetWindowLongW(Window(), GWL_STYLE, static_cast<LONG_PTR>(style));
                if (LOWORD(static_cast<std::uintptr_t>(lParam))) {
                    Redraw();
                }
                return 0;
            }
            case BM_CLICK:
                Click();
                return 0;
            case WM_GETDLGCODE: {
                const DWORD type = Type();
                if (type == BS_DEFPUSHBUTTON) {
                    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                }
                if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) {
                    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                }
                return DLGC_BUTTON;
            }
            // With CS_DBLCLKS the second of two quick taps arrives as WM_LBUTTONDBLCLK instead of
            // WM_LBUTTONDOWN, so it must start a press as well or that tap would be lost.
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                if (GetFocus() != Window()) {
                    SetFocus(Window());
                }
                // The capture brings moves and the release here even when the stylus has left the
                // button.
                SetCapture(Window());
                tracking_ = true;
                SetPressed(true);
                if (message == WM_LBUTTONDBLCLK && (Style() & BS_NOTIFY)) {
                    Command(BN_DBLCLK);
                }
                return 0;
            case WM_MOUSEMOVE:
                // Sliding off shows the released look and sliding back the pressed one; tracking
                // goes on in between.
                if (tracking_) {
                    SetPressed(Inside(lParam));
                }
                return 0;
            case WM_LBUTTONUP:
                if (tracking_) {
                    const bool inside = Inside(lParam);
                    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: that handler
                    // would otherwise take the normal end of the press for a lost capture.
                    tracking_ = false;
                    ReleaseCapture();
                    SetPressed(false);
                    if (inside) {
                        Click();
                    }
                }
                return 0;
            case WM_CAPTURECHANGED:
                // Another window took the capture during the press: the press ends without a
                // click.
                if (tracking_) {
                    tracking_ = false;
                    SetPressed(false);
                }
                return 0;
            case WM_KEYDOWN:
                // Repeated key-downs of a held Space change nothing, as SetPressed ignores an
                // equal state. Enter has no pressed look and clicks at once.
                if (wParam == VK_SPACE) {
                    SetPressed(true);
                } else if (wParam == VK_RETURN) {
                    Click();
                }
                return 0;
            case WM_KEYUP:
                // A Space release without a press still showing, for example after the focus was
                // lost in between, does not click.
                if (wParam == VK_SPACE && pressed_) {
                    SetPressed(false);
                    Click();
                }
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                // The release of a held Space would go to the window that has the focus now, so
                // the pressed look ends here. A stylus press is left alone: the capture still
                // delivers its end.
                if (message == WM_KILLFOCUS && pressed_ && !tracking_) {
                    SetPressed(false);
                }
                if (Style() & BS_NOTIFY) {
                    Command(message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
                }
                Changed(ODA_FOCUS);
                return 0;
            default:
                return Control::Handle(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc, const RECT& client) override {
        // A single change is reported only if the button was painted before; a first paint, or one
        // with no change noted (an exposed window), draws everything.
        const UINT action = (painted_ && pendingAction_) ? pendingAction_ : ODA_DRAWENTIRE;
        // Reset before drawing, so that a change made while the parent draws the item is kept for
        // the next paint.
        pendingAction_ = 0;
        painted_ = true;
        switch (Type()) {
            case BS_OWNERDRAW:
                PaintOwnerDrawn(dc, client, action);
                break;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
                PaintCheckBox(dc, client);
                break;
            default:
                PaintPushButton(dc, client);
                break;
        }
    }

  private:
    DWORD Type() const { return Style() & BS_TYPEMASK; }
    bool IsCheckBox() const { return Type() == BS_CHECKBOX || Type() == BS_AUTOCHECKBOX; }

    bool Inside(LPARAM lParam) const {
        // The casts to SHORT keep the sign, as a captured stylus can be left of or above the
        // button: 0xFFFE is -2. PtInRect leaves out the right and bottom edges, so x = 80 is
        // outside a client 80 wide.
        const POINT p{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                      static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
        const RECT client = Client();
        return PtInRect(&client, p);
    }

    // Notes a change for the next paint. A tap on an unfocused button first brings ODA_FOCUS, then
    // ODA_SELECT; without a paint between them the two become ODA_DRAWENTIRE, which then stays
    // until Paint resets it.
    void Changed(UINT action) {
        // Two different changes before the next paint call for drawing it all.
        pendingAction_ = (!pendingAction_ || pendingAction_ == action) ? action : ODA_DRAWENTIRE;
        Redraw();
    }

    void SetPressed(bool pressed) {
        if (pressed_ != pressed) {
            pressed_ = pressed;
            Changed(ODA_SELECT);
        }
    }

    // Does nothing when disabled. An automatic check box toggles before the parent is told, so
    // BM_GETCHECK in the parent's handler gives the new state; a BS_CHECKBOX is not toggled here
    // and changes only by BM_SETCHECK.
    void Click() {
        if (!Enabled()) {
            return;
        }
        if (Type() == BS_AUTOCHECKBOX) {
            checked_ = !checked_;
            Changed(ODA_SELECT);
        }
        // Show the released look before the parent acts on the click (it may open a dialog).
        UpdateWindow(Window());
        Command(BN_CLICKED);
    }

    std::u16string Text() const {
        const int length = GetWindowTextLengthW(Window());
        // One unit more than the text for the terminating null, which the resize below cuts off
        // again.
        std::u16string text(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
        GetWindowTextW(Window(), text.data(), length + 1);
        text.resize(static_cast<std::size_t>(std::max(length, 0)));
        return text;
    }

    void PaintPushButton(HDC dc, const RECT& client) {
        HBRUSH brush = ParentBrush(dc, WM_CTLCOLORBTN);
        FillRect(dc, &client, brush);
        RECT face = client;
        if (pressed_) {
            FillSolid(dc, face, GetSysColor(COLOR_HIGHLIGHT));
            // Set after ParentBrush has had the dc, so that the highlight colour holds for the
            // text of a pressed button.
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        const COLORREF ink = GetSysColor(Enabled() ? COLOR_WINDOWFRAME : COLOR_GRAYTEXT);
        Outline(dc, face, ink);
        if (Type() == BS_DEFPUSHBUTTON) {
            RECT inner = face;
            InflateRect(&inner, -1, -1);
            Outline(dc, inner, ink);
        }
        const std::u16string text = Text();
        RECT r = face;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (Focused() && !pressed_) {
            RECT focus = face;
            InflateRect(&focus, -Scale(3), -Scale(3));
            DottedOutline(dc, focus, GetSysColor(COLOR_BTNSHADOW));
        }
    }

    void PaintCheckBox(HDC dc, const RECT& client) {
        HBRUSH brush = ParentBrush(dc, WM_CTLCOLORSTATIC, COLOR_STATIC);
        FillRect(dc, &client, brush);
        // The box is never taller than the client and is centred in it: side 13 in a height of 20
        // gives top (20 - 13) / 2 = 3 and bottom 16.
        const int side = std::min<int>(Scale(13), client.bottom);
        const RECT box{0, (client.bottom - side) / 2, side, (client.bottom - side) / 2 + side};
        RECT inside = box;
        InflateRect(&inside, -1, -1);
        FillSolid(dc, inside, GetSysColor(pressed_ ? COLOR_3DLIGHT : COLOR_WINDOW));
        const COLORREF ink = GetSysColor(Enabled() ? COLOR_WINDOWFRAME : COLOR_GRAYTEXT);
        Outline(dc, box, ink);
        if (checked_) {
            PaintCheckMark(dc, box, ink);
        }
        const std::u16string text = Text();
        RECT label{box.right + Scale(5), client.top, client.right, client.bottom};
        // DT_CALCRECT draws nothing and shrinks the rectangle to the text, so it works on a copy;
        // the label keeps the full height that DT_VCENTER needs.
        RECT measured = label;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                  DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (Focused() && !text.empty()) {
            const int h = measured.bottom - measured.top;
            // The frame stands one pixel above and below the centred text: height 15 in a client
            // of 20 gives 1 to 18. On the right it stops at the client's edge.
            RECT focus{label.left - Scale(2), (client.bottom - h) / 2 - 1,
                       std::min<LONG>(measured.right + Scale(2), client.right),
                       (client.bottom - h) / 2 + h + 1};
            DottedOutline(dc, focus, GetSysColor(COLOR_BTNSHADOW));
        }
    }

    // A tick from the left middle down to the bottom third and up to the top right, three
    // thirteenths of the box thick.
    static void PaintCheckMark(HDC dc, const RECT& box, COLORREF ink) {
        const int s = box.right - box.left;
        // Maps a 13 by 13 grid to the box, the + 6 rounding to the nearest pixel: in a box of 20,
        // at(3, 5) is offset by 66 / 13 = 5 and 106 / 13 = 8.
        auto at = [&](int x13, int y13) {
            return POINT{box.left + (x13 * s + 6) / 13, box.top + (y13 * s + 6) / 13};
        };
        const POINT points[] = {at(3, 5), at(5, 7), at(10, 2)};
        const int thickness = std::max(1, (3 * s + 6) / 13);
        HPEN pen = CreatePen(PS_SOLID, 1, ink);
        HGDIOBJ old = SelectObject(dc, pen);
        for (int t = 0; t < thickness; ++t) {
            MoveToEx(dc, points[0].x, points[0].y + t, nullptr);
            LineTo(dc, points[1].x, points[1].y + t);
            // LineTo leaves out its end pixel, so the rising stroke aims one pixel further right
            // and up to include the tip.
            LineTo(dc, points[2].x + 1, points[2].y + t - 1);
        }
        // The pen must leave the dc before it is deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    }

    void PaintOwnerDrawn(HDC dc, const RECT& client, UINT action) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(Id());
        item.itemAction = action;
        item.itemState = (pressed_ ? ODS_SELECTED : 0u) | (Focused() ? ODS_FOCUS : 0u) |
                         (Enabled() ? 0u : ODS_DISABLED);
        item.hwndItem = Window();
        item.hDC = dc;
        item.rcItem = client;
        if (HWND parent = Parent()) {
            // SendMessageW returns only after the parent has handled the message, so the item can
            // live on the stack. Without a parent nothing is drawn.
            SendMessageW(parent, WM_DRAWITEM, static_cast<WPARAM>(Id()),
                         reinterpret_cast<LPARAM>(&item));
        }
    }

    bool checked_ = false;
    bool pressed_ = false;
    bool tracking_ = false;   // the stylus went down on the button and is still down
    UINT pendingAction_ = 0;  // what changed since the last paint (ODA_*), 0: nothing
    bool painted_ = false;
};

}  // namespace

bool RegisterButton() {
    return RegisterControl(WC_BUTTONW, ControlProcedure<Button>, CS_DBLCLKS);
}

}  // namespace ce::controls
