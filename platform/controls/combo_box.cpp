// The drop-down list combo box: a box showing the chosen item and an arrow button. Tapping it
// opens a list in a pop-up window below the box (above it when there is no room below) that
// holds the stylus until it closes: a tap on an item chooses it, a tap anywhere else, Escape or
// losing the focus closes it without a change.
#include <algorithm>

#include "controls/classes.h"
#include "controls/list_box.h"
#include "device/device.h"

namespace ce::controls {
namespace {

constexpr LPCWSTR kPopupClass = u"ComboLBox";
// Private messages between the box and its list.
constexpr UINT kPopupAttach = WM_USER + 0x100;  // wParam: the combo box
constexpr UINT kPopupDone = WM_USER + 0x101;    // wParam: TRUE to take the list's selection
// Upper bound on the rows shown at once; a longer list has to be scrolled.
constexpr int kMostRows = 8;

// The SHORT casts keep the sign. While the list holds the stylus, points left of or above it
// arrive as negative numbers: a low word of 0xFFFB has to become -5, not 65531, for the tests
// against the client area to work.
POINT PointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// The list of an open combo box. It selects as the stylus moves over it and reports to the box
// when the user chose or dismissed.
class PopupList final : public ListBox {
  public:
    using ListBox::ListBox;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            // A null wParam detaches the list. From then on Done reports nothing, which the box
            // relies on while it closes or destroys the list.
            case kPopupAttach:
                combo_ = reinterpret_cast<HWND>(wParam);
                return 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                const POINT p = PointOf(lParam);
                const RECT client = Client();
                // With the capture held, presses outside the list come here too. Such a press
                // dismisses the list and is used up by doing so; the window under the stylus does
                // not get it.
                if (!PtInRect(&client, p)) {
                    Done(false);
                    return 0;
                }
                // A press that the scroll bar takes returns before tracking_ is set, so lifting
                // the stylus afterwards does not count as choosing a row.
                if (PressBar(p)) {
                    return 0;
                }
                tracking_ = true;
                if (const int row = RowAt(p); row >= 0) {
                    SetSelection(row, false);
                }
                return 0;
            }
            case WM_MOUSEMOVE: {
                const POINT p = PointOf(lParam);
                if (draggingThumb_) {
                    return ListBox::Handle(message, wParam, lParam);
                }
                const int row = RowAt(p);
                if ((wParam & MK_LBUTTON) && row >= 0) {
                    // A press that started on the box may slide into the list.
                    tracking_ = true;
                    SetSelection(row, false);
                }
                return 0;
            }
            case WM_LBUTTONUP: {
                const POINT p = PointOf(lParam);
                if (draggingThumb_) {
                    draggingThumb_ = false;
                    return 0;
                }
                // Lifting chooses only after a press or slide inside the list. The tap that opened
                // the list on the box ends here as well, since the list has the capture by then;
                // tracking_ is still false, so the list stays open.
                const bool chose = tracking_ && RowAt(p) >= 0;
                tracking_ = false;
                if (chose) {
                    Done(true);
                }
                return 0;
            }
            // lParam names the window that gains the capture. The test on combo_ matters because
            // Close detaches the list before releasing the capture, and without it that release
            // would come back as a second request to close.
            case WM_CAPTURECHANGED:
                // Something else took the stylus: the list closes.
                if (combo_ && IsWindowVisible(Window()) &&
                    reinterpret_cast<HWND>(lParam) != Window()) {
                    Done(false);
                }
                return 0;
            default:
                return ListBox::Handle(message, wParam, lParam);
        }
    }

  protected:
    bool WantsBar() const override { return true; }
    // Empty because moving through the open list is not yet a choice. The box reads the selection
    // with LB_GETCURSEL when the list closes.
    void UserSelected(bool) override {}

  private:
    void Done(bool take) {
        // The box answers kPopupDone by closing, which sends kPopupAttach back and clears combo_
        // before this call returns; hence the local copy.
        if (HWND combo = combo_) {
            SendMessageW(combo, kPopupDone, take ? TRUE : FALSE, 0);
        }
    }

    // Set while the list is open, null otherwise. The handle is not owned.
    HWND combo_ = nullptr;
};

// The box holds the items and the chosen index; the pop-up gets a fresh copy of the texts at each
// opening and is asked for its selection at closing. Choices by the user go through Choose, which
// notifies the parent, while the CB_ messages that change items or selection set the members
// directly and send no CBN_SELCHANGE.
class ComboBox final : public Control {
  public:
    using Control::Control;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        const int count = static_cast<int>(items_.size());
        // Narrowing to LONG first turns a WPARAM of -1 into a negative index, which the messages
        // below treat as "none" or "at the end".
        const auto index = static_cast<int>(static_cast<LONG>(wParam));
        const bool valid = index >= 0 && index < count;
        switch (message) {
            case WM_CREATE: {
                const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
                dropHeight_ = create ? create->cy : 0;
                return 0;
            }
            case WM_SIZE: {
                // As on the handheld, the height given is that of the box with its open list;
                // the window itself is as high as the box.
                const int height = HIWORD(static_cast<std::uintptr_t>(lParam));
                // With a box height of 20, a requested height of 120 is kept in dropHeight_ and
                // the window shrinks to 20. SetWindowPos sends WM_SIZE again from inside this
                // call; resizing_ keeps that nested message from replacing the 120.
                if (!resizing_ && height != BoxHeight()) {
                    dropHeight_ = height;
                    resizing_ = true;
                    SetWindowPos(Window(), nullptr, 0, 0,
                                 LOWORD(static_cast<std::uintptr_t>(lParam)), BoxHeight(),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                    resizing_ = false;
                }
                Redraw();
                return 0;
            }
            case WM_SETFONT: {
                // The box follows the height of its font.
                const LRESULT result = Control::Handle(message, wParam, lParam);
                const RECT client = Client();
                // The base has to store the font first, because BoxHeight measures it. The flag
                // marks the size change as the box's own, so dropHeight_ keeps the height that was
                // asked for.
                resizing_ = true;
                SetWindowPos(Window(), nullptr, 0, 0, client.right, BoxHeight(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                resizing_ = false;
                return result;
            }
            case CB_ADDSTRING: {
                int at = count;
                if (Style() & CBS_SORT) {
                    const std::u16string text(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
                    at = 0;
                    // Passing over equal texts puts a duplicate after the ones already there:
                    // adding "b" to a, b, c gives position 2. The comparison goes by character
                    // code, so "Zoo" sorts before "apple".
                    while (at < count && items_[static_cast<std::size_t>(at)].text <= text) {
                        ++at;
                    }
                }
                return Insert(at, reinterpret_cast<LPCWSTR>(lParam));
            }
            case CB_INSERTSTRING:
                // An index equal to the count is accepted and appends, as does a negative one;
                // anything larger is refused.
                if (index > count) {
                    return CB_ERR;
                }
                return Insert(index < 0 ? count : index, reinterpret_cast<LPCWSTR>(lParam));
            case CB_DELETESTRING:
                if (!valid) {
                    return CB_ERR;
                }
                items_.erase(items_.begin() + index);
                // The selection stays with its item: with item 3 chosen, deleting item 1 makes it
                // 2. Deleting the chosen item itself leaves nothing selected.
                if (selected_ == index) {
                    selected_ = -1;
                } else if (selected_ > index) {
                    --selected_;
                }
                Redraw();
                return static_cast<LRESULT>(items_.size());
            case CB_RESETCONTENT:
                // Closing comes first, so the parent gets CBN_CLOSEUP while the items and the
                // selection are still in place.
                Close(false);
                items_.clear();
                selected_ = -1;
                Redraw();
                return CB_OKAY;
            case CB_GETCOUNT:
                return count;
            case CB_SETCURSEL:
                // An index out of range, -1 included, clears the selection and answers CB_ERR. The
                // parent is not notified, unlike after Choose.
                selected_ = valid ? index : -1;
                Redraw();
                return valid ? index : CB_ERR;
            case CB_GETCURSEL:
                return selected_;
            case CB_GETLBTEXT: {
                if (!valid) {
                    return CB_ERR;
                }
                const std::u16string& text = items_[static_cast<std::size_t>(index)].text;
                // The caller's buffer must have room for the text and its terminating zero;
                // CB_GETLBTEXTLEN gives the length without the zero. A null buffer yields just the
                // length.
                if (auto* out = reinterpret_cast<LPWSTR>(lParam)) {
                    std::copy(text.begin(), text.end(), out);
                    out[text.size()] = 0;
                }
                return static_cast<LRESULT>(text.size());
            }
            case CB_GETLBTEXTLEN:
                return valid ? static_cast<LRESULT>(
                                   items_[static_cast<std::size_t>(index)].text.size())
                             : CB_ERR;
            case CB_GETITEMDATA:
                // Data of -1 looks the same as CB_ERR to the caller.
                return valid ? items_[static_cast<std::size_t>(index)].data : CB_ERR;
            case CB_SETITEMDATA:
                if (!valid) {
                    return CB_ERR;
                }
                items_[static_cast<std::size_t>(index)].data = lParam;
                return CB_OKAY;
            case CB_SHOWDROPDOWN:
                if (wParam) {
                    Open();
                } else {
                    Close(false);
                }
                return TRUE;
            case CB_GETDROPPEDSTATE:
                return Dropped() ? TRUE : FALSE;
            case WM_GETTEXT: {
                auto* out = reinterpret_cast<LPWSTR>(lParam);
                if (!out || wParam == 0) {
                    return 0;
                }
                const std::u16string text = SelectedText();
                // wParam counts the terminating zero: a buffer of 4 for "Green" receives "Gre" and
                // the zero, and the answer is 3.
                const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
                std::copy_n(text.begin(), n, out);
                out[n] = 0;
                return static_cast<LRESULT>(n);
            }
            case WM_GETTEXTLENGTH:
                return static_cast<LRESULT>(SelectedText().size());
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS | DLGC_WANTCHARS;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                if (GetFocus() != Window()) {
                    SetFocus(Window());
                }
                // Focus is asked for again because SetFocus sends messages, and a handler may have
                // moved it elsewhere. Opening without the focus would leave no WM_KILLFOCUS to
                // close the list.
                if (GetFocus() == Window()) {
                    if (Dropped()) {
                        Close(false);
                    } else {
                        Open();
                    }
                }
                return 0;
            case WM_KEYDOWN:
                Key(static_cast<WORD>(wParam));
                return 0;
            case WM_CHAR:
                // Space and control characters are ignored. A letter moves the selection inside an
                // open list, which is still undecided, but on a closed box it chooses the item
                // found at once and notifies the parent.
                if (wParam > 0x20) {
                    if (Dropped()) {
                        SendMessageW(popup_, WM_CHAR, wParam, lParam);
                    } else if (const int at = NextStartingWith(items_, selected_,
                                                               static_cast<char16_t>(wParam));
                               at >= 0) {
                        Choose(at);
                    }
                }
                return 0;
            case WM_SETFOCUS:
                Command(CBN_SETFOCUS);
                Redraw();
                return 0;
            case WM_KILLFOCUS:
                // The list closes before the parent hears of the lost focus, so CBN_CLOSEUP comes
                // ahead of CBN_KILLFOCUS.
                Close(false);
                Command(CBN_KILLFOCUS);
                Redraw();
                return 0;
            case WM_ENABLE:
                if (!wParam) {
                    Close(false);
                }
                Redraw();
                return 0;
            case kPopupDone:
                Close(wParam != 0);
                return 0;
            case WM_DESTROY:
                if (popup_) {
                    HWND popup = popup_;
                    // Clearing the member first makes Dropped answer false for messages arriving
                    // during the teardown. Detaching the list then stops it from reporting a lost
                    // capture to a box that is going away.
                    popup_ = nullptr;
                    SendMessageW(popup, kPopupAttach, 0, 0);
                    DestroyWindow(popup);
                }
                return 0;
            default:
                return Control::Handle(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc, const RECT& client) override {
        HBRUSH brush = ParentBrush(dc, WM_CTLCOLORLISTBOX);
        FillRect(dc, &client, brush);
        const COLORREF ink = GetSysColor(Enabled() ? COLOR_WINDOWFRAME : COLOR_GRAYTEXT);
        const RECT button = ButtonRect(client);
        Outline(dc, client, ink);
        // The arrow button: a rule to its left and a small triangle pointing down.
        const RECT rule{button.left, client.top, button.left + 1, client.bottom};
        FillSolid(dc, rule, ink);
        // A button 13 pixels wide gives half = 4, so the rows below are 7, 5, 3 and 1 pixels wide:
        // each spans 2 * w + 1 pixels around cx, with w running from 3 to 0.
        const int half = std::max(3, static_cast<int>(button.right - button.left) / 3);
        const int cx = (button.left + 1 + button.right) / 2;
        const int top = (client.top + client.bottom - half) / 2;
        for (int row = 0; row < half; ++row) {
            const int w = half - 1 - row;
            FillSolid(dc, {cx - w - 1, top + row, cx + w, top + row + 1}, ink);
        }
        RECT text{client.left + 1, client.top + 1, button.left, client.bottom - 1};
        // The highlight is left out while the list is open, since the list then shows the
        // selection itself. This is why Open and Close both ask for a redraw.
        if (Focused() && !Dropped() && Enabled()) {
            RECT mark = text;
            InflateRect(&mark, -1, -1);
            FillSolid(dc, mark, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        text.left += Scale(3);
        const std::u16string s = SelectedText();
        DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

  private:
    // Depends on the font and the device density, so it is computed afresh at each use. A line
    // height of 14 at 96 dpi gives 20.
    int BoxHeight() const { return LineHeight(Font()) + Scale(6); }
    static RECT ButtonRect(const RECT& client) {
        // The lower bound keeps the button inside a client area narrower than the button.
        return {std::max(client.left, client.right - Scale(13)), client.top, client.right,
                client.bottom};
    }

    std::u16string SelectedText() const {
        return (selected_ >= 0 && selected_ < static_cast<int>(items_.size()))
                   ? items_[static_cast<std::size_t>(selected_)].text
                   : std::u16string();
    }

    LRESULT Insert(int at, LPCWSTR text) {
        // `at` must lie between 0 and the count. A null text is stored as an empty one, and the
        // item data starts at 0.
        items_.insert(items_.begin() + at, {text ? std::u16string(text) : std::u16string(), 0});
        // Inserting at or before the chosen item moves it down by one: with item 2 chosen, an
        // insertion at 0 makes it 3. A selection of -1 is left alone, as `at` is not negative.
        if (selected_ >= at) {
            ++selected_;
        }
        Redraw();
        return at;
    }

    // The list window is kept after closing, so its visibility, not its existence, tells whether
    // the box is open.
    bool Dropped() const { return popup_ && IsWindowVisible(popup_); }

    void Choose(int index) {
        // Choosing the same item again sends nothing. The index is stored before the notification
        // so that a parent asking CB_GETCURSEL in its handler gets the new one.
        if (index != selected_) {
            selected_ = index;
            Redraw();
            Command(CBN_SELCHANGE);
        }
    }

    void Key(WORD key) {
        if (Dropped()) {
            switch (key) {
                case VK_RETURN:
                    Close(true);
                    return;
                case VK_ESCAPE:
                    Close(false);
                    return;
                default:
                    // Other keys move the selection within the list alone; selected_ changes when
                    // Return closes it with Close(true), and Escape drops the movement.
                    SendMessageW(popup_, WM_KEYDOWN, key, 0);
                    return;
            }
        }
        const int count = static_cast<int>(items_.size());
        if (count == 0) {
            return;
        }
        switch (key) {
            case VK_UP:
                // On a closed box each key chooses immediately. With nothing selected, both Up and
                // Down land on the first item, and at either end they stop without wrapping round.
                Choose(std::max(0, selected_ - 1));
                break;
            case VK_DOWN:
                Choose(selected_ < 0 ? 0 : std::min(count - 1, selected_ + 1));
                break;
            case VK_HOME:
                Choose(0);
                break;
            case VK_END:
                Choose(count - 1);
                break;
            default:
                break;
        }
    }

    void Open() {
        if (Dropped() || !Enabled()) {
            return;
        }
        // Sent before the items are copied, so a parent may fill the box in its handler and have
        // the new items shown in this same opening.
        Command(CBN_DROPDOWN);
        if (!popup_) {
            popup_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, u"",
                                     WS_POPUP | WS_BORDER, 0, 0, 10, 10, Window(), nullptr, nullptr,
                                     nullptr);
            if (!popup_) {
                return;
            }
        }
        SendMessageW(popup_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), 0);
        SendMessageW(popup_, LB_RESETCONTENT, 0, 0);
        for (const ListBox::Item& item : items_) {
            // The list is created without LBS_SORT, so its row numbers are the indices of items_,
            // and Close can use the row it reads directly.
            SendMessageW(popup_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
        }
        // Rows: what the height given at creation leaves below the box, within limits.
        const int rowHeight = static_cast<int>(SendMessageW(popup_, LB_GETITEMHEIGHT, 0, 0));
        const int count = static_cast<int>(items_.size());
        // Half a row is added to round to the nearest whole row. With dropHeight_ 120, a box of 20
        // and rows of 16, (100 + 8) / 16 gives 6; the next line cuts that to 3 if there are three
        // items. An empty box still shows one blank row.
        int rows =
            std::max(1, (dropHeight_ - BoxHeight() + rowHeight / 2) / std::max(rowHeight, 1));
        rows = std::clamp(std::min(rows, kMostRows), 1, std::max(count, 1));
        const int height = rows * rowHeight + 2;  // and the border
        RECT box{};
        GetWindowRect(Window(), &box);
        const int screen = device::CurrentProfile().height;
        int y = box.bottom;
        // The list goes above only if it fits there entirely. On a screen 320 high, a box from 280
        // to 300 with a list of 82 would reach 382, so the list starts at 198.
        if (y + height > screen && box.top - height >= 0) {
            y = box.top - height;
        }
        SetWindowPos(popup_, HWND_TOPMOST, box.left, y, box.right - box.left, height,
                     SWP_NOACTIVATE);
        // The list learns its box before it is shown and given the capture, so its first report
        // already has somewhere to go. A selected_ of -1 clears the list's selection.
        SendMessageW(popup_, kPopupAttach, reinterpret_cast<WPARAM>(Window()), 0);
        SendMessageW(popup_, LB_SETCURSEL, static_cast<WPARAM>(selected_), 0);
        // Shown without activation, so the focus and the keys stay with the box, which passes them
        // on. The capture makes taps outside the list arrive at it.
        ShowWindow(popup_, SW_SHOWNA);
        SetCapture(popup_);
        Redraw();
    }

    void Close(bool take) {
        if (!Dropped()) {
            return;
        }
        // Read before anything is sent to the parent, whose handlers could change the selection.
        const int chosen = static_cast<int>(SendMessageW(popup_, LB_GETCURSEL, 0, 0));
        HWND popup = popup_;
        SendMessageW(popup, kPopupAttach, 0, 0);  // no report of the capture going
        if (GetCapture() == popup) {
            ReleaseCapture();
        }
        // Hidden before CBN_CLOSEUP, so a parent that asks finds the box closed, and a nested
        // Close returns at its first test.
        ShowWindow(popup, SW_HIDE);
        Redraw();
        Command(CBN_CLOSEUP);
        // CBN_SELCHANGE follows CBN_CLOSEUP, and only if the chosen item differs from the old one.
        // Accepting with no row selected changes nothing.
        if (take && chosen >= 0) {
            Choose(chosen);
        }
    }

    std::vector<ListBox::Item> items_;
    // Index into items_, or -1 for none; inserting and deleting items must keep it in step.
    int selected_ = -1;
    // Height of the box together with its open list, as last asked for; Open derives the number of
    // rows from it.
    int dropHeight_ = 0;
    bool resizing_ = false;
    HWND popup_ = nullptr;  // the list, made when first opened, kept hidden while closed
};

}  // namespace

// The box needs both classes, since Open creates its list by the second name.
bool RegisterComboBox() {
    return RegisterControl(WC_COMBOBOXW, ControlProcedure<ComboBox>, 0) &&
           RegisterControl(kPopupClass, ControlProcedure<PopupList>, 0);
}

}  // namespace ce::controls
