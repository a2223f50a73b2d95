/*
 * Keeps the rows, the selected index and the first visible row, and turns window messages into
 * changes of those three. Keys, typed characters and the stylus end in SetSelection, which scrolls
 * through EnsureVisible and SetTop before it reports a choice made by the user. SetTop clamps the
 * first visible row, so code that shortens the list or resizes the window calls it again with the
 * current value. A press starts either row tracking or a thumb drag under mouse capture, and
 * release or loss of capture ends both. The scroll bar is given the current count, page and top
 * before it is hit-tested, dragged or painted.
 */
#include "controls/list_box.h"

#include <algorithm>

#include "controls/classes.h"

namespace ce::controls {
namespace {

// The casts to SHORT keep the sign: a captured drag above or left of the window gives negative
// coordinates, so a low word of 0xFFFB must become -5, not 65531. StylusAt depends on this to see
// that y is below zero.
POINT PointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// Orders by UTF-16 code unit after folding a to z to capitals; other letters are compared as they
// are. Sorted insertion and the exact search share it, so "Abc" and "aBC" count as equal in both.
int Compare(const std::u16string& a, const std::u16string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? c - 32 : c; };
        if (fold(a[i]) != fold(b[i])) {
            return fold(a[i]) < fold(b[i]) ? -1 : 1;
        }
    }
    // With equal beginnings the shorter string comes first: "Ab" against "abc" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int ListBox::RowHeight() const {
    return LineHeight(Font()) + Scale(2);
}

int ListBox::VisibleRows() const {
    // A partly visible row is not counted: 100 pixels with rows of 18 give 5. The minimum of 1
    // keeps paging and the scroll limit meaningful in a window lower than one row.
    return std::max(1, static_cast<int>(Client().bottom) / RowHeight());
}

bool ListBox::WantsBar() const {
    return (Style() & WS_VSCROLL) != 0;
}

// With LBS_DISABLENOSCROLL the bar stays even when all rows fit, but WantsBar must agree in either
// case.
bool ListBox::BarShown() const {
    return WantsBar() &&
           (static_cast<int>(items_.size()) > VisibleRows() || (Style() & LBS_DISABLENOSCROLL));
}

RECT ListBox::ItemArea() const {
    RECT r = Client();
    if (BarShown()) {
        r.right = ScrollBar::Area(r).left;
    }
    return r;
}

// The right and bottom edges are outside. With top_ at 3 and rows of 18, y = 40 gives 3 + 2 = 5;
// blank space below the last row gives -1.
int ListBox::RowAt(POINT p) const {
    const RECT area = ItemArea();
    if (p.x < area.left || p.x >= area.right || p.y < 0 || p.y >= area.bottom) {
        return -1;
    }
    const int row = top_ + p.y / RowHeight();
    return row < static_cast<int>(items_.size()) ? row : -1;
}

void ListBox::SetTop(int top) {
    const int count = static_cast<int>(items_.size());
    // The last page stays full: 10 rows with 4 visible allow a top of at most 6. When everything
    // fits the upper limit is 0, so callers may pass values out of range.
    top = std::clamp(top, 0, std::max(0, count - VisibleRows()));
    if (top != top_) {
        top_ = top;
        Redraw();
    }
}

void ListBox::EnsureVisible(int index) {
    if (index < 0) {
        return;
    }
    if (index < top_) {
        SetTop(index);
    } else if (index >= top_ + VisibleRows()) {
        // Scrolls just far enough to make the row the last whole one: with 4 visible rows, index 6
        // gives top 3, showing rows 3 to 6.
        SetTop(index - VisibleRows() + 1);
    }
}

void ListBox::SetSelection(int index, bool user) {
    const bool changed = index != selected_;
    selected_ = index;
    EnsureVisible(index);
    if (changed) {
        Redraw();
    }
    // UserSelected is called even when the same row was chosen again, with `changed` false, so an
    // override can react to that. LB_SETCURSEL passes `user` as false and sends no notification.
    if (user) {
        UserSelected(changed);
    }
}

void ListBox::UserSelected(bool changed) {
    if (changed && (Style() & LBS_NOTIFY)) {
        Command(LBN_SELCHANGE);
    }
}

// Returns false for an empty list or a key it does not use. The early return also keeps the clamp
// at the end valid, since count - 1 would be below its lower limit.
bool ListBox::HandleKey(WORD key) {
    const int count = static_cast<int>(items_.size());
    if (count == 0) {
        return false;
    }
    // A page is one row less than what is visible, so one row of context remains after a jump.
    const int page = std::max(1, VisibleRows() - 1);
    int to = selected_;
    switch (key) {
        case VK_UP:
            to = selected_ < 0 ? 0 : selected_ - 1;
            break;
        case VK_DOWN:
            to = selected_ < 0 ? 0 : selected_ + 1;
            break;
        case VK_PRIOR:
            // No test for a missing selection is needed: -1 minus a page is negative and the clamp
            // below turns it into row 0.
            to = selected_ - page;
            break;
        case VK_NEXT:
            to = selected_ < 0 ? page : selected_ + page;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = count - 1;
            break;
        default:
            return false;
    }
    SetSelection(std::clamp(to, 0, count - 1), true);
    return true;
}

int NextStartingWith(const std::vector<ListBox::Item>& items, int after, char16_t c) {
    auto fold = [](char16_t x) {
        return (x >= u'a' && x <= u'z') ? static_cast<char16_t>(x - 32) : x;
    };
    const int count = static_cast<int>(items.size());
    for (int i = 1; i <= count; ++i) {
        // The search visits `after` itself last: with 5 items and `after` 3 the order is 4, 0, 1,
        // 2, 3, and -1 starts at 0. Thus a sole match that is already selected is found again. An
        // empty list skips the loop, so there is no division by zero.
        const int at = (std::max(after, -1) + i + count) % count;
        const std::u16string& text = items[static_cast<std::size_t>(at)].text;
        if (!text.empty() && fold(text[0]) == fold(c)) {
            return at;
        }
    }
    return -1;
}

void ListBox::TypeAhead(char16_t c) {
    if (const int at = NextStartingWith(items_, selected_, c); at >= 0) {
        SetSelection(at, true);
    }
}

bool ListBox::PressBar(POINT p) {
    if (!BarShown()) {
        return false;
    }
    const RECT area = ScrollBar::Area(Client());
    bar_.Set(static_cast<int>(items_.size()), VisibleRows(), top_);
    const ScrollBar::Part part = bar_.HitTest(area, p);
    if (part == ScrollBar::Part::None) {
        return false;
    }
    if (part == ScrollBar::Part::Thumb) {
        draggingThumb_ = true;
        // Remembering where the thumb was gripped stops it from jumping to the stylus: a press at
        // y = 37 on a thumb starting at 30 stores 7, which each later move subtracts.
        thumbGrab_ = p.y - bar_.Thumb(area).top;
        SetCapture(Window());
    } else {
        SetTop(bar_.TopAfterStep(part));
    }
    return true;
}

void ListBox::StylusAt(POINT p, bool first) {
    const RECT area = ItemArea();
    const int count = static_cast<int>(items_.size());
    if (count == 0) {
        return;
    }
    int row = -1;
    if (p.y < 0 && !first) {
        row = std::max(0, top_ - 1);  // dragged above: scroll up a row at a time
    } else if (p.y >= area.bottom && !first) {
        // The row after the whole visible ones is selected, and EnsureVisible then scrolls down by
        // one. Each further move message below the list advances another row, up to the last.
        row = std::min(count - 1, top_ + VisibleRows());
    } else {
        // Clamping x lets a drag drift sideways without losing its row. The inner max keeps the
        // clamp's limits in order when the area has no width.
        row = RowAt({std::clamp<LONG>(p.x, area.left, std::max(area.left, area.right - 1)), p.y});
    }
    if (row >= 0) {
        SetSelection(row, true);
    }
}

LRESULT ListBox::Insert(int at, LPCWSTR text) {
    const int count = static_cast<int>(items_.size());
    Item item{text ? std::u16string(text) : std::u16string(), 0};
    // A position out of range appends, which is how LB_INSERTSTRING with -1 adds at the end.
    if (at < 0 || at > count) {
        at = count;
    }
    items_.insert(items_.begin() + at, std::move(item));
    // Keeps the selection on the same item: with row 2 selected, an insertion at 1 moves it to 3.
    if (selected_ >= at) {
        ++selected_;
    }
    Redraw();
    return at;
}

LRESULT ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const int count = static_cast<int>(items_.size());
    // Going through LONG keeps -1 negative. Messages whose wParam is no index simply leave `index`
    // and `valid` unused.
    const auto index = static_cast<int>(static_cast<LONG>(wParam));
    const bool valid = index >= 0 && index < count;
    switch (message) {
        case LB_ADDSTRING: {
            int at = count;
            if (Style() & LBS_SORT) {
                const std::u16string text(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
                at = 0;
                // Walking past equal texts puts a new duplicate after the existing ones: "b" added
                // to "A", "B", "C" lands at 2.
                while (at < count &&
                       Compare(items_[static_cast<std::size_t>(at)].text, text) <= 0) {
                    ++at;
                }
            }
            return Insert(at, reinterpret_cast<LPCWSTR>(lParam));
        }
        case LB_INSERTSTRING:
            if (index > count) {
                return LB_ERR;
            }
            return Insert(index, reinterpret_cast<LPCWSTR>(lParam));
        case LB_DELETESTRING:
            if (!valid) {
                return LB_ERR;
            }
            items_.erase(items_.begin() + index);
            if (selected_ == index) {
                selected_ = -1;
            } else if (selected_ > index) {
                --selected_;
            }
            // A shorter list may leave top_ too large: 10 rows with 4 visible and top 6 must go to
            // top 5 once a row is deleted.
            SetTop(top_);
            Redraw();
            return static_cast<LRESULT>(items_.size());
        case LB_RESETCONTENT:
            items_.clear();
            selected_ = -1;
            top_ = 0;
            Redraw();
            return 0;
        case LB_GETCOUNT:
            return count;
        case LB_SETCURSEL:
            // Any invalid index, -1 included, clears the selection and returns LB_ERR, so that
            // result is also what a deliberate clear gives.
            if (!valid) {
                if (selected_ != -1) {
                    selected_ = -1;
                    Redraw();
                }
                return LB_ERR;
            }
            SetSelection(index, false);
            return index;
        case LB_GETCURSEL:
            return selected_;
        case LB_GETTEXT: {
            if (!valid) {
                return LB_ERR;
            }
            const std::u16string& text = items_[static_cast<std::size_t>(index)].text;
            // The message carries no buffer size: the caller must provide the length from
            // LB_GETTEXTLEN plus one for the terminator. A null buffer just yields the length.
            if (auto* out = reinterpret_cast<LPWSTR>(lParam)) {
                std::copy(text.begin(), text.end(), out);
                out[text.size()] = 0;
            }
            return static_cast<LRESULT>(text.size());
        }
        case LB_GETTEXTLEN:
            return valid ? static_cast<LRESULT>(items_[static_cast<std::size_t>(index)].text.size())
                         : LB_ERR;
        case LB_GETITEMDATA:
            return valid ? items_[static_cast<std::size_t>(index)].data : LB_ERR;
        case LB_SETITEMDATA:
            if (!valid) {
                return LB_ERR;
            }
            items_[static_cast<std::size_t>(index)].data = lParam;
            return LB_OKAY;
        case LB_GETTOPINDEX:
            return top_;
        case LB_SETTOPINDEX:
            if (!valid && !(index == 0 && count == 0)) {
                return LB_ERR;
            }
            SetTop(index);
            return LB_OKAY;
        case LB_GETITEMHEIGHT:
            return RowHeight();
        case LB_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!valid || !out) {
                return LB_ERR;
            }
            const RECT area = ItemArea();
            // Rows scrolled out of view get coordinates outside the window: index 1 with top 3 and
            // rows of 18 starts at -36.
            const int y = (index - top_) * RowHeight();
            *out = {area.left, y, area.right, y + RowHeight()};
            return LB_OKAY;
        }
        case LB_FINDSTRINGEXACT: {
            const std::u16string text(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
            for (int i = 0; i < count; ++i) {
                // Starts after `index` and wraps, trying `index` itself last; -1 starts at the
                // first row.
                const int at = (std::max(index, -1) + 1 + i) % count;
                if (Compare(items_[static_cast<std::size_t>(at)].text, text) == 0) {
                    return at;
                }
            }
            return LB_ERR;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            HandleKey(static_cast<WORD>(wParam));
            return 0;
        case WM_CHAR:
            if (wParam > 0x20) {
                TypeAhead(static_cast<char16_t>(wParam));
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (GetFocus() != Window()) {
                SetFocus(Window());
            }
            const POINT p = PointOf(lParam);
            if (PressBar(p)) {
                return 0;
            }
            tracking_ = true;
            SetCapture(Window());
            StylusAt(p, true);
            if (message == WM_LBUTTONDBLCLK && RowAt(p) >= 0 && (Style() & LBS_NOTIFY)) {
                Command(LBN_DBLCLK);
            }
            return 0;
        }
        case WM_MOUSEMOVE: {
            const POINT p = PointOf(lParam);
            if (draggingThumb_) {
                const RECT area = ScrollBar::Area(Client());
                bar_.Set(count, VisibleRows(), top_);
                SetTop(bar_.TopForThumb(area, p.y - thumbGrab_));
            } else if (tracking_) {
                StylusAt(p, false);
            }
            return 0;
        }
        case WM_LBUTTONUP:
            if (tracking_ || draggingThumb_) {
                // ReleaseCapture sends WM_CAPTURECHANGED, which clears the flags as well, so the
                // state is saved first. Released runs after capture is gone, and not for a thumb
                // drag.
                const bool wasTracking = tracking_;
                tracking_ = false;
                draggingThumb_ = false;
                ReleaseCapture();
                if (wasTracking) {
                    Released();
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            tracking_ = false;
            draggingThumb_ = false;
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (Style() & LBS_NOTIFY) {
                Command(message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
            }
            Redraw();
            return 0;
        case WM_SIZE:
            SetTop(top_);
            Redraw();
            return 0;
        default:
            return Control::Handle(message, wParam, lParam);
    }
}

void ListBox::Paint(HDC dc, const RECT& client) {
    HBRUSH brush = ParentBrush(dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &client, brush);
    const COLORREF text = GetTextColor(dc);
    const RECT area = ItemArea();
    const int row = RowHeight();
    const int margin = Scale(3);
    // With LBS_NOINTEGRALHEIGHT one more row is drawn, cut off by the window's edge; otherwise the
    // remaining strip stays background.
    const int rows = (Style() & LBS_NOINTEGRALHEIGHT) ? VisibleRows() + 1 : VisibleRows();
    for (int i = top_; i < static_cast<int>(items_.size()) && i < top_ + rows; ++i) {
        const int y = (i - top_) * row;
        RECT r{area.left, y, area.right, y + row};
        if (i == selected_) {
            FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            // The selected row changes the DC's text colour, so the rows after it need the
            // original one put back.
            SetTextColor(dc, text);
        }
        RECT t{r.left + margin, r.top, r.right - margin, r.bottom};
        const std::u16string& s = items_[static_cast<std::size_t>(i)].text;
        DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &t,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (i == selected_ && Focused() && Enabled()) {
            DottedOutline(dc, r, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
    }
    if (BarShown()) {
        bar_.Set(static_cast<int>(items_.size()), VisibleRows(), top_);
        bar_.Paint(dc, ScrollBar::Area(client));
    }
}

bool RegisterListBox() {
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and LBN_DBLCLK would not be
    // sent.
    return RegisterControl(WC_LISTBOXW, ControlProcedure<ListBox>, CS_DBLCLKS);
}

}  // namespace ce::controls
