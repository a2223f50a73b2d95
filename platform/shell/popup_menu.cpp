// Popup menus: a menu of the res/menu.h model shown above the other windows and tracked in a
// loop of its own, closed by a choice, a tap outside or Escape. Submenus open beside their item.
#include <algorithm>
#include <string>
#include <vector>

#include "ce/errors.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "ce/shell.h"
#include "res/menu.h"
#include "shell/state.h"

namespace ce::shell {
namespace {

// Runs a popup menu as a modal loop: TrackPopupMenuEx keeps a Tracker on its stack, points
// `current` at it and pumps messages until `done` is set or the owner, the first window or the
// capture is lost. Open menus are stacked in `levels`, the root first and the deepest submenu
// last. Stylus messages reach PopupProc, become screen points and are tested against the levels by
// Stylus, while key presses go from the loop straight to Key. Either path may open or close levels
// or record a choice, which is handed to the owner after the windows are gone.
constexpr char16_t kClassName[] = u"ShellPopupMenu";

// One open menu and its window. `items` runs parallel to the items of the menu, so one index
// serves both, and a `hot` of -1 means that nothing is highlighted.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    std::vector<RECT> items;  // client coordinates, one per item
    int hot = -1;
};

// Both a choice and a dismissal set `done`; `chosen` tells them apart, with 0 for no choice, so an
// item whose id is 0 reads as none.
struct Tracker {
    HWND owner = nullptr;
    UINT flags = 0;
    std::vector<Level> levels;
    bool done = false;
    UINT chosen = 0;
};

// Points into the stack frame of TrackPopupMenuEx, which must set it back to null before it
// returns.
Tracker* current = nullptr;  // one menu is tracked at a time

int ItemHeight() {
    return ScaleY(20);
}
int SeparatorHeight() {
    return ScaleY(7);
}
// Kept free to the left of every caption, checked or not, so that the captions line up.
int CheckMargin() {
    return ScaleX(20);
}

// The caption without mnemonic marks, and the accelerator text after a tab.
void SplitText(const std::u16string& text, std::u16string& caption, std::u16string& keys) {
    caption.clear();
    keys.clear();
    std::u16string* out = &caption;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\t') {
            out = &keys;
        } else if (text[i] == u'&' && i + 1 < text.size()) {
            // The character after the mark is copied untested, so "&Open" gives "Open" and "&&"
            // gives one "&". A mark at the very end has nothing to mark and is kept by the branch
            // below.
            out->push_back(text[++i]);
        } else {
            out->push_back(text[i]);
        }
    }
}

// Looks the menu up by its handle on each call, so a menu that has gone or has fewer items gives
// null. An index of -1 gives null too, which lets callers pass `hot` without a test.
const res::MenuItem* ItemOf(const Level& level, int index) {
    const res::Menu* menu = res::FindMenu(level.menu);
    if (!menu || index < 0 || static_cast<std::size_t>(index) >= menu->items.size()) {
        return nullptr;
    }
    return &menu->items[static_cast<std::size_t>(index)];
}

// Items that open a submenu pass this test as well, so callers that choose an item must look at
// MF_POPUP themselves.
bool Selectable(const res::MenuItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

void FillColour(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void DrawCheck(HDC dc, const RECT& item, COLORREF colour) {
    // A tick: a short stroke down to the right, then a long one up.
    const int size = ScaleY(7);
    const int x = item.left + (CheckMargin() - size) / 2;
    const int y = (item.top + item.bottom) / 2 - size / 2;
    // At least one pixel, or the tick would vanish at a small scale.
    const int thick = std::max(1, ScaleX(2));
    for (int i = 0; i < size; ++i) {
        // For a size of 7 the columns go down by 0, 1, 2, 2, 1, 1, 0: one pixel a column on the
        // short stroke, then back up one pixel every two columns.
        const int down = i < size / 3 ? i : size / 3 - (i - size / 3) / 2;
        const RECT dot{x + i, y + size / 2 + down, x + i + 1, y + size / 2 + down + thick};
        FillColour(dc, dot, colour);
    }
}

void DrawArrow(HDC dc, const RECT& item, COLORREF colour) {
    const int half = ScaleY(4);
    const int x = item.right - ScaleX(10);
    const int cy = (item.top + item.bottom) / 2;
    // With a half height of 4 the columns are 8, 6, 4 and 2 pixels high, a triangle pointing
    // right.
    for (int col = 0; col < half; ++col) {
        FillColour(dc, {x + col, cy - (half - col), x + col + 1, cy + (half - col)}, colour);
    }
}

// Stacks the items from top to bottom and returns the window size they need. The memory DC is
// there just to measure text, and its font must match the one in Paint or captions would be cut
// short.
SIZE Measure(HMENU menu, std::vector<RECT>& items) {
    items.clear();
    const res::Menu* m = res::FindMenu(menu);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFont(12, false);
    HGDIOBJ old = SelectObject(dc, font);
    int width = ScaleX(80);
    int y = ScaleY(2);
    std::u16string caption, keys;
    for (const res::MenuItem& item : m->items) {
        const int h = (item.flags & MF_SEPARATOR) ? SeparatorHeight() : ItemHeight();
        // The left edge of 1 leaves room for the frame. The right edge stays 0 until the widest
        // item is known and the loop at the end fills it in.
        items.push_back({1, y, 0, y + h});
        y += h;
        SplitText(item.text, caption, keys);
        SIZE c{}, k{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &c);
        GetTextExtentPoint32W(dc, keys.c_str(), static_cast<int>(keys.size()), &k);
        // At a scale of one to one, a caption 60 wide with keys 30 wide needs 20 + 60 + (30 + 16)
        // + 22 = 148; without keys it needs 102. The widest item wins, and the starting width is
        // the minimum.
        width = std::max<int>(
            width, CheckMargin() + c.cx + (keys.empty() ? 0 : k.cx + ScaleX(16)) + ScaleX(22));
    }
    // The old font goes back first, since a font must not be deleted while a DC has it selected.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    for (RECT& r : items) {
        r.right = width - 1;
    }
    return {width, y + ScaleY(2)};
}

// Answers null for a popup window that is not in the list, as happens while it is being created or
// destroyed; Paint then draws the background and frame alone.
Level* LevelOf(HWND window) {
    if (!current) {
        return nullptr;
    }
    for (Level& l : current->levels) {
        if (l.window == window) {
            return &l;
        }
    }
    return nullptr;
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    // The whole background is filled here because WM_ERASEBKGND is answered without drawing, which
    // avoids a flash between erasing and painting.
    FillColour(dc, client, GetSysColor(COLOR_MENU));
    const COLORREF frame = RGB(0, 0, 0);
    FillColour(dc, {client.left, client.top, client.right, client.top + 1}, frame);
    FillColour(dc, {client.left, client.bottom - 1, client.right, client.bottom}, frame);
    FillColour(dc, {client.left, client.top, client.left + 1, client.bottom}, frame);
    FillColour(dc, {client.right - 1, client.top, client.right, client.bottom}, frame);
    if (const Level* level = LevelOf(window)) {
        HFONT font = MakeFont(12, false);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        std::u16string caption, keys;
        for (std::size_t i = 0; i < level->items.size(); ++i) {
            const res::MenuItem* item = ItemOf(*level, static_cast<int>(i));
            // The menu may have lost items since this level was measured, so the rectangles can
            // outnumber them.
            if (!item) {
                break;
            }
            const RECT r = level->items[i];
            if (item->flags & MF_SEPARATOR) {
                const int mid = (r.top + r.bottom) / 2;
                FillColour(dc, {r.left + ScaleX(4), mid, r.right - ScaleX(4), mid + 1},
                           RGB(0xA0, 0xA0, 0xA0));
                continue;
            }
            const bool hot = static_cast<int>(i) == level->hot;
            const bool grey = item->flags & (MF_GRAYED | MF_DISABLED);
            if (hot) {
                FillColour(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            }
            // Grey is tested first: a disabled item can be highlighted by the keys but keeps its
            // grey text on the highlight.
            const COLORREF ink = grey  ? GetSysColor(COLOR_GRAYTEXT)
                                 : hot ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(COLOR_MENUTEXT);
            SetTextColor(dc, ink);
            SplitText(item->text, caption, keys);
            // The right margin leaves room for the submenu arrow. The keys are drawn into this
            // same rectangle, aligned to its right side.
            RECT text{r.left + CheckMargin(), r.top, r.right - ScaleX(14), r.bottom};
            // DT_NOPREFIX is needed because SplitText has already removed the marks; without it an
            // "&" meant to be seen would be taken for another mark.
            DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            if (!keys.empty()) {
                DrawTextW(dc, keys.c_str(), static_cast<int>(keys.size()), &text,
                          DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            if (item->flags & MF_CHECKED) {
                DrawCheck(dc, r, ink);
            }
            if (item->flags & MF_POPUP) {
                DrawArrow(dc, r, ink);
            }
        }
        SelectObject(dc, old);
        DeleteObject(font);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void EnsureClass() {
    WNDCLASSW known;
    // Asking first makes the call repeatable: the class is registered for the first menu and found
    // again for later ones.
    if (!GetClassInfoW(nullptr, kClassName, &known)) {
        WNDCLASSW c{};
        c.lpfnWndProc = PopupProc;
        c.lpszClassName = kClassName;
        RegisterClassW(&c);
    }
}

// Where a menu of `size` goes for the point and alignment asked, kept on the screen and off
// the excluded area.
POINT Place(SIZE size, int x, int y, UINT flags, const RECT* exclude) {
    const RECT screen = Screen();
    if (flags & TPM_RIGHTALIGN) {
        x -= size.cx;
    } else if (flags & TPM_CENTERALIGN) {
        x -= size.cx / 2;
    }
    if (flags & TPM_BOTTOMALIGN) {
        y -= size.cy;
    } else if (flags & TPM_VCENTERALIGN) {
        y -= size.cy / 2;
    }
    // A menu 100 wide asked for at x = 230 on a screen 240 wide moves to 140. The inner max keeps
    // the upper bound from going below 0, which std::clamp does not allow, so a menu wider than
    // the screen starts at 0.
    x = std::clamp<int>(x, 0, std::max<int>(0, screen.right - size.cx));
    y = std::clamp<int>(y, 0, std::max<int>(0, screen.bottom - size.cy));
    if (exclude) {
        const RECT menu{x, y, x + size.cx, y + size.cy};
        RECT overlap;
        if (IntersectRect(&overlap, &menu, exclude)) {
            // Goes above the excluded area if it fits there, otherwise below. For a menu 80 high,
            // an area from 200 to 220 gives y = 120, and one from 50 to 70 gives y = 70.
            y = (exclude->top - size.cy >= 0) ? exclude->top - size.cy : exclude->bottom;
            // Staying on the screen comes first: with no room above or below, this can push the
            // menu back over the excluded area.
            y = std::clamp<int>(y, 0, std::max<int>(0, screen.bottom - size.cy));
        }
    }
    return {x, y};
}

bool OpenLevel(HMENU menu, POINT at, UINT flags, const RECT* exclude) {
    Level level;
    level.menu = menu;
    const SIZE size = Measure(menu, level.items);
    const POINT p = Place(size, at.x, at.y, flags, exclude);
    SendMessageW(current->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 static_cast<LPARAM>(current->levels.size()));
    // The owner's handler has just run and may have cancelled the menu, so the tracker is checked
    // again before a window is made.
    if (!current || current->done) {
        return false;
    }
    // WS_EX_NOACTIVATE, with SW_SHOWNA below, leaves the activation where it was while the menu is
    // open.
    level.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, u"", WS_POPUP, p.x,
                                   p.y, size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
    if (!level.window) {
        return false;
    }
    // Stored before the window is shown so that its first paint finds the level. The vector may
    // move its elements here, so a Level reference taken before this call must not be used
    // afterwards.
    current->levels.push_back(level);
    ShowWindow(level.window, SW_SHOWNA);
    return true;
}

// `keep` is the number of levels that stay: 1 leaves the root, 0 closes everything. The entry
// leaves the list before its window is destroyed, so messages sent during the destruction find no
// level for it.
void CloseLevelsAbove(std::size_t keep) {
    while (current->levels.size() > keep) {
        const HWND window = current->levels.back().window;
        current->levels.pop_back();
        DestroyWindow(window);
    }
}

void SetHot(Level& level, int hot) {
    // Repaints on a real change only, so dragging within one item causes no drawing.
    if (level.hot != hot) {
        level.hot = hot;
        InvalidateRect(level.window, nullptr, FALSE);
    }
}

// Opens the submenu of the hot item of the level at `depth` beside it.
void OpenSubmenu(std::size_t depth) {
    Level& level = current->levels[depth];
    const res::MenuItem* item = ItemOf(level, level.hot);
    if (!item || !(item->flags & MF_POPUP) || !Selectable(*item)) {
        return;
    }
    RECT r = level.items[static_cast<std::size_t>(level.hot)];
    POINT topRight{r.right, r.top};
    POINT topLeft{r.left, r.top};
    ClientToScreen(level.window, &topRight);
    ClientToScreen(level.window, &topLeft);
    // This first measurement is for the width, which decides the side; OpenLevel measures again
    // for the rectangles it keeps.
    std::vector<RECT> ignored;
    const SIZE size = Measure(item->popup, ignored);
    const bool fits = topRight.x + size.cx <= Screen().right;
    // With the item's right edge at 200, a submenu 90 wide and a screen 240 wide, 290 does not
    // fit, so it opens to the left. An item starting at 60 would give x = -30, which Place moves
    // to 0.
    const POINT at = fits ? topRight : POINT{topLeft.x - size.cx, topLeft.y};
    OpenLevel(item->popup, at, TPM_LEFTALIGN | TPM_TOPALIGN, nullptr);
}

// Closes nothing itself: the tracking loop sees `done` once the current message is handled and
// then takes the windows down.
void Choose(const res::MenuItem& item) {
    current->chosen = item.id;
    current->done = true;
}

// The level and item under a screen point; false when the point is on no menu.
bool HitTest(POINT screen, std::size_t& depth, int& item) {
    // Goes from the deepest level to the root, because a submenu can cover part of its parent and
    // must get the point first.
    for (std::size_t d = current->levels.size(); d-- > 0;) {
        const Level& level = current->levels[d];
        RECT bounds;
        GetWindowRect(level.window, &bounds);
        if (!PtInRect(&bounds, screen)) {
            continue;
        }
        POINT p = screen;
        ScreenToClient(level.window, &p);
        depth = d;
        // Stays -1 when the point is inside the window but on its frame or padding; the result is
        // still true, so such a tap does not close the menu.
        item = -1;
        for (std::size_t i = 0; i < level.items.size(); ++i) {
            if (PtInRect(&level.items[i], p)) {
                item = static_cast<int>(i);
            }
        }
        return true;
    }
    return false;
}

void Stylus(UINT message, POINT screen) {
    std::size_t depth = 0;
    int index = -1;
    const bool onMenu = HitTest(screen, depth, index);
    if (!onMenu) {
        // Only a press closes the menu. Moving or lifting outside is ignored, so the lift of the
        // tap that opened the menu does not dismiss it.
        if (message == WM_LBUTTONDOWN) {
            current->done = true;  // a tap outside closes the menu and is used up
        }
        return;
    }
    Level& level = current->levels[depth];
    const res::MenuItem* item = ItemOf(level, index);
    const bool separator = item && (item->flags & MF_SEPARATOR);
    if (message == WM_LBUTTONUP) {
        // The choice is made on lifting, by the item then under the stylus, so a user can slide to
        // another item first. Lifting on a grey item or one with a submenu leaves the menu open.
        if (item && !separator && Selectable(*item) && !(item->flags & MF_POPUP)) {
            Choose(*item);
        }
        return;
    }
    const int hot = (item && !separator) ? index : -1;
    if (hot != level.hot || current->levels.size() > depth + 1) {
        // Deeper levels belong to the item that was hot before and must go first, so that a new
        // submenu lands directly above its parent in the list.
        CloseLevelsAbove(depth + 1);
        SetHot(current->levels[depth], hot);
        OpenSubmenu(depth);
    }
}

// Moves the hot item of the deepest level by `step`, past separators.
void MoveHot(int step) {
    Level& level = current->levels.back();
    const int count = static_cast<int>(level.items.size());
    int at = level.hot;
    // At most one full round, so a menu made of separators alone ends the search with nothing
    // changed.
    for (int n = 0; n < count; ++n) {
        // Adding `count` keeps the remainder from going negative: of 5 items, 0 moves up to 4 and
        // 4 moves down to 0. With nothing hot, down starts at the first item and up at the last.
        at = (at < 0) ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        const res::MenuItem* item = ItemOf(level, at);
        if (item && !(item->flags & MF_SEPARATOR)) {
            SetHot(level, at);
            return;
        }
    }
}

void Key(WPARAM key) {
    Level& level = current->levels.back();
    switch (key) {
        case VK_UP:
            MoveHot(-1);
            break;
        case VK_DOWN:
            MoveHot(1);
            break;
        case VK_RIGHT:
            OpenSubmenu(current->levels.size() - 1);
            // The deepest level is looked up again because a submenu may just have been added. It
            // starts with nothing hot, so its first item is picked; if none opened, a highlight
            // already there stays.
            if (current->levels.back().hot < 0) {
                MoveHot(1);
            }
            break;
        case VK_LEFT:
            if (current->levels.size() > 1) {
                CloseLevelsAbove(current->levels.size() - 1);
            }
            break;
        case VK_ESCAPE:
            if (current->levels.size() > 1) {
                CloseLevelsAbove(current->levels.size() - 1);
            } else {
                current->done = true;
            }
            break;
        case VK_RETURN:
        case VK_SPACE:
            // Return on a grey item, or with nothing hot, does nothing and leaves the menu open.
            if (const res::MenuItem* item = ItemOf(level, level.hot); item && Selectable(*item)) {
                if (item->flags & MF_POPUP) {
                    OpenSubmenu(current->levels.size() - 1);
                    MoveHot(1);
                } else {
                    Choose(*item);
                }
            }
            break;
        default:
            break;
    }
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            if (current && !current->done) {
                // The casts to SHORT keep the sign: with the capture held, points left of or above
                // the window are negative, so 0xFFFB must read as -5.
                POINT p{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                        static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
                ClientToScreen(window, &p);
                // A move counts only while the stylus is down, so mere hovering does not change
                // the highlight.
                if (message != WM_MOUSEMOVE || (wParam & MK_LBUTTON)) {
                    Stylus(message, p);
                }
            }
            return 0;
        case WM_CANCELMODE:
            if (current) {
                current->done = true;
            }
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Key releases and characters are included so that the window with the focus does not receive half
// of a keystroke whose press the menu used.
bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
}

}  // namespace

// Only marks the menu as finished, and does nothing when none is open; the loop takes it down
// after the message in hand.
void CancelPopupMenu() {
    if (current) {
        current->done = true;
    }
}

}  // namespace ce::shell

using namespace ce::shell;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    const ce::res::Menu* m = ce::res::FindMenu(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!owner || !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (current || (params && params->cbSize != sizeof(TPMPARAMS))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Fails before any message is sent, so the owner sees no menu loop begin for an empty menu.
    if (m->items.empty()) {
        return FALSE;
    }
    EnsureClass();
    Tracker tracker;
    tracker.owner = owner;
    tracker.flags = flags;
    // Set before the owner is told, so that its handler can already cancel this menu and cannot
    // start a second one.
    current = &tracker;
    SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
    if (current && IsWindow(owner) &&
        OpenLevel(menu, {x, y}, flags, params ? &params->rcExclude : nullptr)) {
        const HWND first = tracker.levels.front().window;
        // Without the capture a tap outside would go to the window under it and the menu would
        // never learn that it should close.
        SetCapture(first);
        while (!tracker.done) {
            MSG msg;
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (!got || got == -1) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop ends too
                break;
            }
            if (IsKeyMessage(msg.message)) {
                if (msg.message == WM_KEYDOWN) {
                    Key(msg.wParam);
                }
                continue;  // the menu has the keys while it is open
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (!IsWindow(owner) || !IsWindow(first) || GetCapture() != first) {
                break;  // the owner went away or something else took the stylus
            }
        }
        if (GetCapture() == first) {
            ReleaseCapture();
        }
    }
    // Needs `current`, so it must come before the pointer is cleared. It runs as well when no
    // level could be opened and then finds nothing to close.
    CloseLevelsAbove(0);
    current = nullptr;
    // A loop broken off without `done` counts as no choice.
    const UINT chosen = tracker.done ? tracker.chosen : 0;
    if (IsWindow(owner)) {
        // Sent even when the menu failed to open, so that it pairs with the WM_ENTERMENULOOP
        // above.
        SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (flags & TPM_RETURNCMD) {
        return static_cast<BOOL>(chosen);
    }
    if (chosen && !(flags & TPM_NONOTIFY) && IsWindow(owner)) {
        // Posted rather than sent, so the owner handles the command after this call has returned.
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    }
    return chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
