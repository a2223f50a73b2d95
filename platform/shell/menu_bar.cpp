// Menu bars: the strip at the bottom of the screen that belongs to a program window, in the
// softkey form (text keys, left and right) or the icon form (image buttons from a bitmap strip,
// separators, a drop-down button). A key sends its command to the bar's parent or opens its
// popup above the bar; image buttons show their tool tip on a long press or while hovered. The
// handheld's two softkeys press the shown bar's left and right key.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ce/errors.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "core/key_hook.h"
#include "res/menu.h"
#include "res/menubar_resource.h"
#include "shell/state.h"

namespace ce::shell {
namespace {

constexpr char16_t kBarClass[] = u"ShellMenuBar";
constexpr char16_t kTipClass[] = u"ShellToolTip";
constexpr UINT kReconsider = WM_USER + 1;  // posted to itself after the program showed or hid it
constexpr UINT kSoftkey = WM_USER + 2;     // a softkey's press: wParam 0 left, 1 right
constexpr UINT_PTR kTipTimer = 1;
constexpr UINT_PTR kTipHideTimer = 2;
// A tip appears after this long a hover or press, and kTipShownMs later it goes away by itself.
constexpr UINT kTipDelayMs = 500;
constexpr UINT kTipShownMs = 3000;
// A cbSize that SHCreateMenuBar accepts besides the full size of SHMENUBARINFO.
constexpr DWORD kHandheldBarSize = 36;

// One key, image button or separator. Its place in Bar::buttons is the index that pressed, open
// and tipButton refer to.
struct Button {
    res::MenuBarButton button{};
    std::u16string text;  // caption of a text button, tool tip of an image button
    RECT rect{};          // in the bar's client area
    bool IsSeparator() const { return button.style & res::kMenuBarStyleSeparator; }
    bool IsEnabled() const { return button.state & res::kMenuBarStateEnabled; }
    bool HasImage() const { return button.image != res::kMenuBarNoImage; }
};

// All the state of one menu bar. SHCreateMenuBar fills it before the window exists, and afterwards
// Bars() owns it until WM_DESTROY. The menu and the strip belong to it and are freed by Release
// when creation fails, or by WM_DESTROY once the record is stored.
struct Bar {
    HWND window = nullptr;
    HWND parent = nullptr;  // gets the commands
    HWND owner = nullptr;   // the parent's top-level window: the bar comes and goes with it
    HMENU menu = nullptr;   // the popups, owned
    HBITMAP strip = nullptr;
    // Divides the strip into pictures of equal width; Paint draws no picture with an index at or
    // beyond it.
    int imageCount = 0;
    SIZE image{};
    // True for the softkey form; ReadImages decides it from the buttons.
    bool softkeys = true;
    std::vector<Button> buttons;
    COLORREF background = RGB(0xEE, 0xEE, 0xEE);
    bool wanted = true;      // what the program asked with ShowWindow
    bool adjusting = false;  // the shell itself shows or hides it
    // The button the mouse went down on, or -1. It stays set while the pointer is dragged off the
    // button, when only pressedInside turns false.
    int pressed = -1;
    bool pressedInside = false;
    int open = -1;  // the button whose popup is open
    // The button whose tip is waiting or shown, or -1.
    int tipButton = -1;
    HWND tip = nullptr;
    bool tipShown = false;
};

// Each record is held by pointer, so its address stays the same while other bars come and go.
std::map<HWND, std::unique_ptr<Bar>>& Bars() {
    static std::map<HWND, std::unique_ptr<Bar>> bars;
    return bars;
}

// Null when the window has no record: before SHCreateMenuBar stores it, and after WM_DESTROY
// erases it.
Bar* BarOf(HWND window) {
    const auto it = Bars().find(window);
    return it != Bars().end() ? it->second.get() : nullptr;
}

// Drops records whose window no longer exists, so that UpdateMenuBars decides among live bars
// only.
void ForgetGoneBars() {
    std::erase_if(Bars(), [](const auto& entry) { return !IsWindow(entry.first); });
}

// The halves are signed, because with the mouse captured the pointer may be left of or above the
// bar: 0xFFFB must read as -5, not 65531.
POINT PointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

std::u16string StringOf(HINSTANCE instance, UINT id) {
    if (!id) {
        return {};
    }
    const WCHAR* text = nullptr;
    // A buffer size of 0 makes LoadStringW store a pointer to the string in the resource table
    // instead of copying, so no length limit applies. The text is then copied by its length.
    const int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return (text && length > 0) ? std::u16string(text, static_cast<std::size_t>(length))
                                : std::u16string{};
}

// Measures in a memory DC, so no window is needed. The font must match the one the text is later
// drawn with: bold for captions in Paint, plain for tips in TipProc.
int TextWidth(const std::u16string& text, bool bold) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFont(12, bold);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The font must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size.cx;
}

// Places the buttons from the screen width and the taskbar height alone, so it can run before the
// bar's window exists. It must run after ReadImages, which sets the form and the picture size it
// uses.
void Layout(Bar& bar) {
    const int width = Screen().right;
    const int height = TaskbarHeight();
    std::vector<Button*> keys;
    for (Button& b : bar.buttons) {
        b.rect = {};
        if (!b.IsSeparator()) {
            keys.push_back(&b);
        }
    }
    if (bar.softkeys) {
        // Two halves, the first key on the left; more keys share the width.
        const int slots = std::max<int>(2, static_cast<int>(keys.size()));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Multiplying before dividing makes neighbours share an edge exactly. On a width of
            // 240, two keys get 0 to 120 and 120 to 240, three get 80 each, and a single key gets
            // only the left half.
            const int left = width * static_cast<int>(i) / slots;
            const int right = width * static_cast<int>(i + 1) / slots;
            keys[i]->rect = {left, 0, right, height};
        }
        return;
    }
    // In the icon form each button takes the width its content needs, from left to right. The
    // right edge stops at the screen's, so a button starting beyond it has no area that ButtonAt
    // could hit.
    int x = 0;
    for (Button& b : bar.buttons) {
        int w = 0;
        if (b.IsSeparator()) {
            w = ScaleX(6);
        } else if (b.HasImage()) {
            w = bar.image.cx + ScaleX(8);
        } else {
            w = TextWidth(b.text, true) + ScaleX(12);
        }
        b.rect = {x, 0, std::min(x + w, width), height};
        x += w;
    }
}

// Gives -1 for a point on a separator or outside all buttons. Disabled buttons are found too, so
// callers check IsEnabled themselves before pressing.
int ButtonAt(const Bar& bar, POINT p) {
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        const Button& b = bar.buttons[i];
        if (!b.IsSeparator() && PtInRect(&b.rect, p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void FillColour(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Fills the whole client area first, which is why BarProc can answer WM_ERASEBKGND without
// erasing.
void Paint(Bar& bar) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar.window, &ps);
    RECT client;
    GetClientRect(bar.window, &client);
    FillColour(dc, client, bar.background);
    FillColour(dc, {client.left, client.top, client.right, client.top + 1}, RGB(0x80, 0x80, 0x80));
    SetBkMode(dc, TRANSPARENT);
    HFONT font = MakeFont(12, true);
    HGDIOBJ oldFont = SelectObject(dc, font);
    // One memory DC holds the strip for all pictures; it stays null for a bar without images.
    HDC images = bar.strip ? CreateCompatibleDC(dc) : nullptr;
    HGDIOBJ oldImage = images ? SelectObject(images, bar.strip) : nullptr;
    const int inset = ScaleY(4);
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        const Button& b = bar.buttons[i];
        const RECT r = b.rect;
        if (b.IsSeparator()) {
            const int mid = (r.left + r.right) / 2;
            FillColour(dc, {mid, r.top + inset, mid + 1, r.bottom - inset}, RGB(0xA0, 0xA0, 0xA0));
            continue;
        }
        // A button looks pressed while the mouse holds it with the pointer inside, or while its
        // popup is open.
        const bool down = (static_cast<int>(i) == bar.pressed && bar.pressedInside) ||
                          static_cast<int>(i) == bar.open;
        if (down) {
            // Dark pictures stay readable on a pale press; captions turn white on the blue.
            FillColour(dc, {r.left, r.top + 1, r.right, r.bottom},
                       b.HasImage() ? RGB(0xB8, 0xCC, 0xE8) : GetSysColor(COLOR_HIGHLIGHT));
        }
        // Picture n starts at n times the picture width: with pictures 16 wide, picture 2 is
        // copied from x = 32. Pixels of pure magenta are left out, so the bar or the press colour
        // shows through.
        if (b.HasImage() && images && b.button.image < bar.imageCount) {
            const int x = (r.left + r.right - bar.image.cx) / 2;
            const int y = (r.top + 1 + r.bottom - bar.image.cy) / 2;
            TransparentImage(dc, x, y, bar.image.cx, bar.image.cy, images,
                             b.button.image * bar.image.cx, 0, bar.image.cx, bar.image.cy,
                             RGB(0xFF, 0x00, 0xFF));
        } else if (!b.HasImage()) {
            SetTextColor(dc, down            ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                             : b.IsEnabled() ? RGB(0, 0, 0)
                                             : GetSysColor(COLOR_GRAYTEXT));
            RECT text{r.left + ScaleX(4), r.top + 1, r.right - ScaleX(4), r.bottom};
            DrawTextW(dc, b.text.c_str(), static_cast<int>(b.text.size()), &text,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    if (bar.softkeys && bar.buttons.size() >= 2) {
        const int mid = client.right / 2;
        FillColour(dc, {mid, client.top + inset, mid + 1, client.bottom - inset},
                   RGB(0xA0, 0xA0, 0xA0));
    }
    // The strip goes back out of the DC before the DC is deleted; the strip itself lives on with
    // the bar.
    if (images) {
        SelectObject(images, oldImage);
        DeleteDC(images);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    EndPaint(bar.window, &ps);
}

// Tool tips.

LRESULT CALLBACK TipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        FillColour(dc, r, GetSysColor(COLOR_INFOBK));
        FillColour(dc, {r.left, r.top, r.right, r.top + 1}, RGB(0, 0, 0));
        FillColour(dc, {r.left, r.bottom - 1, r.right, r.bottom}, RGB(0, 0, 0));
        FillColour(dc, {r.left, r.top, r.left + 1, r.bottom}, RGB(0, 0, 0));
        FillColour(dc, {r.right - 1, r.top, r.right, r.bottom}, RGB(0, 0, 0));
        HFONT font = MakeFont(12, false);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        // The extra unit is room for the terminator. For "Save" the buffer has 5 units,
        // GetWindowTextW answers 4, and the text is cut to those 4.
        std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, 0);
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        DeleteObject(font);
        EndPaint(window, &ps);
        return 0;
    }
    // WM_PAINT fills the whole tip, so erasing first would only flicker.
    if (message == WM_ERASEBKGND) {
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Ends a tip in whatever stage it is, waiting or shown, and can be called when there is none.
// Clearing tipButton lets ArmTip start again for the same button.
void HideTip(Bar& bar) {
    KillTimer(bar.window, kTipTimer);
    KillTimer(bar.window, kTipHideTimer);
    if (bar.tip && IsWindow(bar.tip)) {
        DestroyWindow(bar.tip);
    }
    bar.tip = nullptr;
    bar.tipShown = false;
    bar.tipButton = -1;
}

void ArmTip(Bar& bar, int button) {
    // Mouse moves over one button call this again and again; restarting the timer each time would
    // keep the tip from appearing until the pointer rested.
    if (button == bar.tipButton) {
        return;
    }
    HideTip(bar);
    // Only image buttons with a text get a tip, since a text button already shows its caption. The
    // check for a negative index must come first, as it guards the access to the vector.
    if (button < 0 || !bar.buttons[static_cast<std::size_t>(button)].HasImage() ||
        bar.buttons[static_cast<std::size_t>(button)].text.empty()) {
        return;
    }
    bar.tipButton = button;
    SetTimer(bar.window, kTipTimer, kTipDelayMs, nullptr);
}

// Runs when the delay is over. The timer is killed first because window timers repeat until they
// are stopped.
void ShowTip(Bar& bar) {
    KillTimer(bar.window, kTipTimer);
    if (bar.tipButton < 0) {
        return;
    }
    const Button& b = bar.buttons[static_cast<std::size_t>(bar.tipButton)];
    WNDCLASSW known;
    // The class is registered on first use and shared by the tips of all bars.
    if (!GetClassInfoW(nullptr, kTipClass, &known)) {
        WNDCLASSW c{};
        c.lpfnWndProc = TipProc;
        c.lpszClassName = kTipClass;
        RegisterClassW(&c);
    }
    const int width = TextWidth(b.text, false) + ScaleX(10);
    const int height = ScaleY(18);
    RECT barRect;
    GetWindowRect(bar.window, &barRect);
    const int screenWidth = Screen().right;
    // Keeps the tip on the screen: a tip 60 wide for a button at 200 on a screen of 240 moves to
    // 180. The inner maximum keeps the upper bound from falling below 0 when the tip is wider than
    // the screen, as std::clamp requires.
    const int x = std::clamp<int>(barRect.left + b.rect.left, 0, std::max(0, screenWidth - width));
    const int y = barRect.top - height - ScaleY(2);
    bar.tip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTipClass, b.text.c_str(), WS_POPUP,
                              x, y, width, height, nullptr, nullptr, nullptr, nullptr);
    if (bar.tip) {
        // Shown without activation, so the program's window keeps the focus.
        ShowWindow(bar.tip, SW_SHOWNA);
        bar.tipShown = true;
        SetTimer(bar.window, kTipHideTimer, kTipShownMs, nullptr);
    }
}

// Keys and buttons.

void OpenPopup(Bar& bar, int index, HMENU popup) {
    // The index must be valid. This reference into the bar must not be used after the menu call
    // below, which may outlive the bar.
    const Button& b = bar.buttons[static_cast<std::size_t>(index)];
    RECT barRect;
    GetWindowRect(bar.window, &barRect);
    // A key on the right half opens its menu against the right edge of the key.
    const bool right = bar.softkeys && b.rect.left >= Screen().right / 2;
    const int x = barRect.left + (right ? b.rect.right : b.rect.left);
    // Set before the menu opens: Paint then draws the key pressed, a tap on the bar is ignored,
    // and a softkey closes the menu.
    bar.open = index;
    InvalidateRect(bar.window, nullptr, FALSE);
    // Paints at once, so that the key already looks pressed when the menu takes over the message
    // loop.
    UpdateWindow(bar.window);
    TPMPARAMS params{sizeof(TPMPARAMS), barRect};
    const HWND window = bar.window;
    const UINT flags = (right ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_BOTTOMALIGN | TPM_RETURNCMD;
    // Does not return until the menu closes, and messages are dispatched meanwhile. TPM_RETURNCMD
    // makes it answer the chosen command, or 0 for none, instead of sending it.
    const BOOL chosen = TrackPopupMenuEx(popup, flags, x, barRect.top, bar.parent, &params);
    // The program may have destroyed the bar while the menu was open, so the record is looked up
    // again by the window handle saved before.
    Bar* still = BarOf(window);
    if (!still) {
        return;
    }
    still->open = -1;
    InvalidateRect(window, nullptr, FALSE);
    if (chosen && IsWindow(still->parent)) {
        PostMessageW(still->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    }
}

// The button's popup number is a position in the bar's menu, not a command id. Null means the
// button sends a command instead.
HMENU PopupOf(const Bar& bar, const Button& b) {
    if (b.button.popup == res::kMenuBarNoPopup || !bar.menu) {
        return nullptr;
    }
    return GetSubMenu(bar.menu, b.button.popup);
}

// Callers must not touch the bar afterwards, because it may be destroyed while the popup is open.
// A command is posted rather than sent, so the program handles it after the bar has finished with
// the input.
void Press(Bar& bar, int index) {
    const Button& b = bar.buttons[static_cast<std::size_t>(index)];
    if (HMENU popup = PopupOf(bar, b)) {
        OpenPopup(bar, index, popup);
    } else if (IsWindow(bar.parent)) {
        PostMessageW(bar.parent, WM_COMMAND, MAKEWPARAM(b.button.command, 0), 0);
    }
}

// The button a softkey presses: the left or right key of the softkey form, the first or last
// button of the icon form; -1 when the bar has none there.
int SoftkeyButton(const Bar& bar, bool right) {
    // Indexes of the real buttons, so that separators do not count as first or last.
    std::vector<int> keys;
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        if (!bar.buttons[i].IsSeparator()) {
            keys.push_back(static_cast<int>(i));
        }
    }
    if (keys.empty()) {
        return -1;
    }
    if (!right) {
        return keys.front();
    }
    // With three keys, the right softkey presses the second in the softkey form but the third in
    // the icon form. A single button belongs to the left softkey only.
    if (bar.softkeys) {
        return keys.size() >= 2 ? keys[1] : -1;
    }
    return keys.size() >= 2 ? keys.back() : -1;
}

void PressSoftkey(Bar& bar, bool right) {
    // This must come before the other checks: the softkey message also arrives while OpenPopup is
    // still waiting for its menu.
    if (bar.open >= 0) {
        CancelPopupMenu();  // a softkey closes the open menu, as a tap outside it does
        return;
    }
    // Does nothing while a modal window has disabled the owner, while the mouse holds a button, or
    // when the bar was hidden after the message was posted.
    if (!IsWindowEnabled(bar.owner) || bar.pressed >= 0 || !IsWindowVisible(bar.window)) {
        return;
    }
    const int index = SoftkeyButton(bar, right);
    if (index >= 0 && bar.buttons[static_cast<std::size_t>(index)].IsEnabled()) {
        HideTip(bar);
        Press(bar, index);
    }
}

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Bar* bar = BarOf(window);
    // Messages during CreateWindowExW come before the record is stored and get the default
    // handling.
    if (!bar) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_PAINT:
            Paint(*bar);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        // Finds the popup by the button's command id in lParam; the first button with that id
        // decides, and 0 answers for no match or no popup.
        case SHCMBM_GETSUBMENU:
            for (const Button& b : bar->buttons) {
                if (!b.IsSeparator() && b.button.command == static_cast<WORD>(lParam)) {
                    return reinterpret_cast<LRESULT>(PopupOf(*bar, b));
                }
            }
            return 0;
        case SHCMBM_GETMENU:
            return reinterpret_cast<LRESULT>(bar->menu);
        case WM_SHOWWINDOW:
            // Only the program's own ShowWindow changes its wish; UpdateMenuBars sets adjusting
            // around its calls. The follow-up is posted, so that Refresh does not run in the
            // middle of the ShowWindow that caused this message.
            if (!bar->adjusting) {
                bar->wanted = wParam != FALSE;
                PostMessageW(window, kReconsider, 0, 0);
            }
            if (!wParam) {
                HideTip(*bar);
            }
            return 0;
        case kReconsider:
            Refresh();
            return 0;
        case kSoftkey:
            PressSoftkey(*bar, wParam != 0);
            return 0;
        case WM_LBUTTONDOWN: {
            HideTip(*bar);
            if (!IsWindowEnabled(bar->owner) || bar->open >= 0) {
                return 0;  // a modal window has the user
            }
            const int at = ButtonAt(*bar, PointOf(lParam));
            if (at < 0 || !bar->buttons[static_cast<std::size_t>(at)].IsEnabled()) {
                return 0;
            }
            bar->pressed = at;
            bar->pressedInside = true;
            // Capture brings the moves and the release here even when the pointer leaves the bar.
            SetCapture(window);
            ArmTip(*bar, at);
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case WM_MOUSEMOVE: {
            const int at = ButtonAt(*bar, PointOf(lParam));
            if (bar->pressed >= 0) {
                const bool inside = at == bar->pressed;
                if (inside != bar->pressedInside) {
                    bar->pressedInside = inside;
                    InvalidateRect(window, nullptr, FALSE);
                }
                // Leaving the button before its tip appears cancels the wait; a tip already shown
                // stays until its timer or the release.
                if (!inside && !bar->tipShown) {
                    HideTip(*bar);
                }
            } else if (!(wParam & MK_LBUTTON)) {
                ArmTip(*bar, at);  // hovering
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            if (bar->pressed < 0) {
                return 0;
            }
            const int index = bar->pressed;
            // Releasing outside the button cancels the press, and so does releasing while the tip
            // is shown, so a long press can read the tip without running the command.
            const bool activate = bar->pressedInside && !bar->tipShown;
            // The press is cleared before ReleaseCapture, whose WM_CAPTURECHANGED then finds
            // nothing to cancel.
            bar->pressed = -1;
            bar->pressedInside = false;
            HideTip(*bar);
            ReleaseCapture();
            InvalidateRect(window, nullptr, FALSE);
            if (activate) {
                // Comes last, with a saved index, because the bar may not survive it.
                Press(*bar, index);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the mouse, so the release will not come here; the press ends
            // without a command.
            if (bar->pressed >= 0 && reinterpret_cast<HWND>(lParam) != window) {
                bar->pressed = -1;
                bar->pressedInside = false;
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_TIMER:
            if (wParam == kTipTimer) {
                ShowTip(*bar);
            } else if (wParam == kTipHideTimer) {
                HideTip(*bar);
            }
            return 0;
        case WM_DESTROY: {
            HideTip(*bar);
            if (bar->menu) {
                DestroyMenu(bar->menu);
            }
            if (bar->strip) {
                DeleteObject(bar->strip);
            }
            // This deletes the record, so the tip, the menu and the strip have to be dealt with
            // before it and the bar pointer is dead after it. Refresh follows, when MenuBarOf no
            // longer finds this bar.
            Bars().erase(window);
            Refresh();
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Null when the window is null or a child has no parent; SHCreateMenuBar refuses that.
HWND TopLevelOf(HWND window) {
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
        window = GetParent(window);
    }
    return window;
}

// Lets a reader set its error and give up in one statement.
bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

// The keys of a menu-bar resource, or of a menu's top-level items (SHCMBF_HMENU).
bool ReadButtons(const SHMENUBARINFO& info, Bar& bar) {
    const HINSTANCE instance = info.hInstRes;
    if (info.dwFlags & SHCMBF_EMPTYBAR) {
        return true;
    }
    if (info.dwFlags & SHCMBF_HMENU) {
        // Stored in the bar at once, so that Release frees it if a later step fails.
        bar.menu = LoadMenuW(instance, MAKEINTRESOURCEW(info.nToolBarId));
        const res::Menu* menu = res::FindMenu(bar.menu);
        if (!menu) {
            return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        }
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            const res::MenuItem& item = menu->items[i];
            if (item.flags & MF_SEPARATOR) {
                continue;
            }
            Button b;
            // The popup number is the item's position in the whole menu, skipped separators
            // included, because GetSubMenu counts them. A menu of popup, separator, popup gives
            // two buttons with popups 0 and 2.
            b.button = {
                res::kMenuBarNoImage,
                static_cast<std::uint16_t>(item.id),
                static_cast<std::uint16_t>(
                    (item.flags & (MF_GRAYED | MF_DISABLED)) ? 0 : res::kMenuBarStateEnabled),
                res::kMenuBarStyleAutoSize,
                0,
                static_cast<std::uint16_t>((item.flags & MF_POPUP) ? i : res::kMenuBarNoPopup)};
            b.text = item.text;
            bar.buttons.push_back(std::move(b));
        }
        return true;
    }
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(info.nToolBarId), RT_RCDATA);
    if (!found) {
        return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(instance, found);
    const auto parsed =
        bytes ? res::ParseMenuBar(std::span<const unsigned char>(bytes, size)) : std::nullopt;
    if (!parsed) {
        return Fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    }
    // A menu id of 0 means the bar has no popups; PopupOf then answers null for its buttons.
    if (parsed->menuId) {
        bar.menu = LoadMenuW(instance, MAKEINTRESOURCEW(parsed->menuId));
        if (!bar.menu) {
            return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        }
    }
    for (const res::MenuBarButton& button : parsed->buttons) {
        Button b;
        b.button = button;
        if (!b.IsSeparator()) {
            b.text = StringOf(instance, button.stringId);
        }
        bar.buttons.push_back(std::move(b));
    }
    return true;
}

bool ReadImages(const SHMENUBARINFO& info, Bar& bar) {
    const bool images = std::any_of(bar.buttons.begin(), bar.buttons.end(), [](const Button& b) {
        return !b.IsSeparator() && b.HasImage();
    });
    // One separator or image is enough for the icon form. A bar without buttons counts as the
    // softkey form.
    bar.softkeys = std::none_of(bar.buttons.begin(), bar.buttons.end(),
                                [](const Button& b) { return b.IsSeparator() || b.HasImage(); });
    if (!images) {
        return true;
    }
    // Also keeps the division by cBmpImages below from dividing by zero.
    if (info.nBmpId <= 0 || info.cBmpImages <= 0) {
        return Fail(ERROR_INVALID_PARAMETER);  // image buttons need a strip
    }
    bar.strip = LoadBitmapW(info.hInstRes, MAKEINTRESOURCEW(static_cast<UINT>(info.nBmpId)));
    BITMAP bm{};
    if (!bar.strip || !GetObjectW(bar.strip, sizeof bm, &bm)) {
        return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    bar.imageCount = info.cBmpImages;
    // A strip 64 wide with 4 images gives pictures 16 wide. The height is taken without its sign.
    bar.image = {bm.bmWidth / info.cBmpImages, std::abs(bm.bmHeight)};
    return true;
}

// The bar the softkeys work on: the one shown, while its window has the user.
Bar* SoftkeyBar() {
    for (auto& [window, bar] : Bars()) {
        if (IsWindowVisible(window) && IsWindowEnabled(bar->owner)) {
            return bar.get();
        }
    }
    return nullptr;
}

// F1 and F2 are the handheld's softkeys. While a bar is shown they are its keys, press and
// release, and no window sees them; without a bar they reach the focused window as usual.
bool SoftkeyHook(WORD key, bool down, bool repeat, MSG& instead) {
    static std::array<bool, 2> taken{};  // presses the bar took, whose releases it takes too
    if (key != VK_F1 && key != VK_F2) {
        return false;
    }
    const bool right = key == VK_F2;
    bool& pressTaken = taken[right ? 1 : 0];
    if (!down) {
        // Takes the release only if the press was taken, and forgets the press in the same step,
        // so the next release starts afresh.
        return std::exchange(pressTaken, false);
    }
    Bar* bar = SoftkeyBar();
    if (!bar) {
        // The bar went away while the key was held: its repeats are still swallowed, but a new
        // press goes to the focused window.
        return pressTaken && repeat;
    }
    // The first press is replaced by a softkey message for the bar. Repeats are taken without one,
    // so holding the key presses only once.
    if (!repeat) {
        instead.hwnd = bar->window;
        instead.message = kSoftkey;
        instead.wParam = right ? 1 : 0;
    }
    pressTaken = true;
    return true;
}

// For a bar whose creation failed and which has no window; afterwards WM_DESTROY does this work,
// and doing both would free the handles twice.
void Release(Bar& bar) {
    if (bar.menu) {
        DestroyMenu(bar.menu);
    }
    if (bar.strip) {
        DeleteObject(bar.strip);
    }
}

}  // namespace

// Brings the visible bars in line with the active window. A bar is shown only when the program
// wants it and its owner is the window found here.
void UpdateMenuBars() {
    ForgetGoneBars();
    const HWND active = GetActiveWindow();
    if (!active) {
        return;  // nothing to follow: the bars stay as they are
    }
    // The bar shown is that of the active window, or of the nearest window that owns it.
    HWND holder = nullptr;
    // A dialog without a bar of its own keeps the bar of the window that owns it on the screen. A
    // bar the program has hidden does not count, so the search goes on to the next owner.
    for (HWND w = active; w && !holder; w = GetWindow(w, GW_OWNER)) {
        if (MenuBarOf(w)) {
            holder = w;
        }
    }
    // ShowWindow sends messages at once, so the bars are gathered first and the map is not being
    // walked while handlers run.
    std::vector<Bar*> bars;
    for (auto& [window, bar] : Bars()) {
        bars.push_back(bar.get());
    }
    for (Bar* bar : bars) {
        const bool show = bar->wanted && bar->owner == holder;
        if (show != static_cast<bool>(IsWindowVisible(bar->window))) {
            // Tells BarProc that this change is the shell's, so the program's wish stays as it
            // was.
            bar->adjusting = true;
            ShowWindow(bar->window, show ? SW_SHOWNA : SW_HIDE);
            bar->adjusting = false;
        }
    }
}

// Goes by what is on the screen now, unlike MenuBarOf, which goes by what the program wants.
bool AnyMenuBarShown() {
    for (const auto& [window, bar] : Bars()) {
        if (IsWindowVisible(window)) {
            return true;
        }
    }
    return false;
}

// Counts a bar the program wants even while it is off the screen because another window is active.
// If a window has several, the last in the map's order is given.
HWND MenuBarOf(HWND topLevel) {
    HWND found = nullptr;
    for (const auto& [window, bar] : Bars()) {
        if (bar->owner == topLevel && bar->wanted && IsWindow(window)) {
            found = window;
        }
    }
    return found;
}

}  // namespace ce::shell

using namespace ce::shell;

// Builds the whole bar first and creates its window last, so a bad resource fails before any
// window appears. The bar is owned by the parent's top-level window and is therefore destroyed
// along with it.
BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info || (info->cbSize != kHandheldBarSize && info->cbSize != sizeof(SHMENUBARINFO))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared early, so that a call failing after this point leaves no stale handle behind.
    info->hwndMB = nullptr;
    const HWND owner = TopLevelOf(info->hwndParent);
    if (!info->hwndParent || !IsWindow(info->hwndParent) || !owner) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto bar = std::make_unique<Bar>();
    bar->parent = info->hwndParent;
    bar->owner = owner;
    bar->wanted = !(info->dwFlags & SHCMBF_HIDDEN);
    if (info->dwFlags & SHCMBF_COLORBK) {
        bar->background = info->clrBk;
    }
    // ReadButtons must come first, since ReadImages looks at the buttons it made. The error is
    // saved around Release, whose calls could change it.
    if (!ReadButtons(*info, *bar) || !ReadImages(*info, *bar)) {
        const DWORD error = GetLastError();
        Release(*bar);
        SetLastError(error);
        return FALSE;
    }
    Layout(*bar);

    WNDCLASSW known;
    if (!GetClassInfoW(nullptr, kBarClass, &known)) {
        WNDCLASSW c{};
        c.lpfnWndProc = BarProc;
        c.lpszClassName = kBarClass;
        RegisterClassW(&c);
    }
    EnsureTaskbar();
    const RECT screen = Screen();
    const int height = TaskbarHeight();
    // Created hidden and without its record, so that it answers nothing before it is whole.
    const HWND window =
        CreateWindowExW(WS_EX_NOACTIVATE, kBarClass, u"", WS_POPUP, 0, screen.bottom - height,
                        screen.right, height, owner, nullptr, info->hInstRes, nullptr);
    if (!window) {
        const DWORD error = GetLastError();
        Release(*bar);
        SetLastError(error);
        return FALSE;
    }
    bar->window = window;
    // From here on BarProc handles the window's messages; the local pointer is empty afterwards.
    Bars()[window] = std::move(bar);
    static bool softkeys = false;
    // One hook serves all bars, so it is set only with the first one; SoftkeyHook picks the bar at
    // each press.
    if (!softkeys) {
        softkeys = true;
        ce::core::SetKeyHook(SoftkeyHook);
    }
    Refresh();
    info->hwndMB = window;
    return TRUE;
}
