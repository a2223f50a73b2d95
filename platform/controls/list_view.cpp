// The list view in report style: a header row of columns and rows of cells below it, one row
// selectable, scrolling vertically with its own bar.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "controls/classes.h"
#include "controls/control.h"
#include "controls/scroll_bar.h"

namespace ce::controls {
namespace {

// Sign-extends both halves, because a thumb drag under capture can leave the window: 0xFFF6 in the
// high word must be read as y = -10 for the thumb position to come out right.
POINT PointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// The place in columns_ sets the order on screen, while subItem says which cell of a row is shown
// there. The two can differ, and inserting a column does not renumber the others.
struct Column {
    int format = LVCFMT_LEFT;
    int width = 0;
    std::u16string text;
    int subItem = 0;
};

// A row may hold fewer cells than there are columns; Cell reads the missing ones as empty.
// Selection and focus live in `state`, so they move with the row when others are inserted or
// deleted.
struct Row {
    std::vector<std::u16string> cells;  // by sub-item
    LPARAM data = 0;
    UINT state = 0;
};

// Messages edit columns_ and rows_, and Paint reads both through the same geometry helpers that
// Press uses for hit-testing. Selection changes go through SetState, which notifies the parent,
// and scrolling goes through SetTop, which keeps top_ in range.
class ListView final : public Control {
  public:
    using Control::Control;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        const int count = static_cast<int>(rows_.size());
        // The cast through LONG preserves -1, which means "before the first row" to
        // LVM_GETNEXTITEM and "all rows" to LVM_SETITEMSTATE.
        const auto index = static_cast<int>(static_cast<LONG>(wParam));
        const bool validRow = index >= 0 && index < count;
        const bool validColumn = index >= 0 && index < static_cast<int>(columns_.size());
        switch (message) {
            case LVM_INSERTCOLUMNW: {
                const auto* in = reinterpret_cast<const LVCOLUMNW*>(lParam);
                if (!in || index < 0) {
                    return -1;
                }
                // A position beyond the end appends: index 9 with 3 columns inserts at 3, and that
                // is the value returned.
                const int at = std::min(index, static_cast<int>(columns_.size()));
                Column c;
                // The position is the default sub-item; a caller that sets LVCF_SUBITEM replaces
                // it below.
                c.subItem = at;
                if (in->mask & LVCF_FMT) {
                    // Other format flags are dropped because DrawCell compares the format for
                    // equality with the right and centre values.
                    c.format = in->fmt & LVCFMT_JUSTIFYMASK;
                }
                if (in->mask & LVCF_WIDTH) {
                    c.width = std::max(0, in->cx);
                }
                if ((in->mask & LVCF_TEXT) && in->pszText) {
                    c.text = in->pszText;
                }
                if (in->mask & LVCF_SUBITEM) {
                    c.subItem = std::max(0, in->iSubItem);
                }
                columns_.insert(columns_.begin() + at, std::move(c));
                Redraw();
                return at;
            }
            case LVM_GETCOLUMNWIDTH:
                return validColumn ? columns_[static_cast<std::size_t>(index)].width : 0;
            case LVM_SETCOLUMNWIDTH:
                if (!validColumn) {
                    return FALSE;
                }
                // The width is a signed 16-bit value, so 0xFFFF and 0xFFFE arrive as -1 and -2,
                // the two LVSCW_AUTOSIZE requests that SetColumnWidth recognises.
                SetColumnWidth(index,
                               static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
                return TRUE;
            case LVM_INSERTITEMW: {
                const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
                // A row is created through its first cell; further cells are filled later with
                // LVM_SETITEMTEXTW, so a non-zero sub-item is refused.
                if (!in || in->iSubItem != 0 || in->iItem < 0) {
                    return -1;
                }
                const int at = std::min(in->iItem, count);
                Row row;
                row.cells.resize(1);
                if ((in->mask & LVIF_TEXT) && in->pszText) {
                    row.cells[0] = in->pszText;
                }
                if (in->mask & LVIF_PARAM) {
                    row.data = in->lParam;
                }
                if (in->mask & LVIF_STATE) {
                    // The initial state is stored directly, without SetState: no LVN_ITEMCHANGED
                    // is sent and other rows keep their selection.
                    row.state = in->state & in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED);
                }
                rows_.insert(rows_.begin() + at, std::move(row));
                Redraw();
                return at;
            }
            case LVM_SETITEMTEXTW: {
                const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
                if (!in || !validRow || in->iSubItem < 0) {
                    return FALSE;
                }
                auto& cells = rows_[static_cast<std::size_t>(index)].cells;
                const auto sub = static_cast<std::size_t>(in->iSubItem);
                // Cells are added on demand: writing sub-item 3 of a row with one cell makes four,
                // with 1 and 2 empty. Existing cells keep their text.
                if (cells.size() <= sub) {
                    cells.resize(sub + 1);
                }
                cells[sub] = in->pszText ? std::u16string(in->pszText) : std::u16string();
                Redraw();
                return TRUE;
            }
            case LVM_GETITEMTEXTW: {
                auto* out = reinterpret_cast<LVITEMW*>(lParam);
                if (!out || !validRow || !out->pszText || out->cchTextMax <= 0) {
                    return 0;
                }
                const std::u16string text = Cell(index, out->iSubItem);
                // One place is kept for the terminator: with cchTextMax 4, "12345" is cut to "123"
                // and 3 is returned. The check above rules out a size of zero or less, which would
                // wrap round here.
                const std::size_t n =
                    std::min(text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
                std::copy_n(text.begin(), n, out->pszText);
                out->pszText[n] = 0;
                return static_cast<LRESULT>(n);
            }
            case LVM_DELETEITEM:
                if (!validRow) {
                    return FALSE;
                }
                rows_.erase(rows_.begin() + index);
                // Fewer rows can lower the largest allowed top, so the current one is clamped
                // again. No selection index needs adjusting.
                SetTop(top_);
                Redraw();
                return TRUE;
            case LVM_DELETEALLITEMS:
                rows_.clear();
                top_ = 0;
                Redraw();
                return TRUE;
            case LVM_GETITEMCOUNT:
                return count;
            case LVM_GETTOPINDEX:
                return top_;
            case LVM_GETNEXTITEM:
                // The search begins after `index` and does not wrap. Passing each result back in
                // walks all selected rows when LVNI_SELECTED is set, or all rows without it, until
                // -1 ends the walk.
                for (int i = std::max(index + 1, 0); i < count; ++i) {
                    if (!(lParam & LVNI_SELECTED) ||
                        (rows_[static_cast<std::size_t>(i)].state & LVIS_SELECTED)) {
                        return i;
                    }
                }
                return -1;
            case LVM_GETITEMSTATE:
                return validRow
                           ? static_cast<LRESULT>(rows_[static_cast<std::size_t>(index)].state &
                                                  static_cast<UINT>(lParam))
                           : 0;
            case LVM_SETITEMSTATE: {
                const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
                if (!in || (index != -1 && !validRow)) {
                    return FALSE;
                }
                for (int i = 0; i < count; ++i) {
                    // Index -1 applies the change to every row, and each row that really changes
                    // sends its own notification.
                    if (index == -1 || i == index) {
                        SetState(i, in->state, in->stateMask);
                    }
                }
                return TRUE;
            }
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS;
            case WM_KEYDOWN:
                Key(static_cast<WORD>(wParam));
                return 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                if (GetFocus() != Window()) {
                    SetFocus(Window());
                }
                Press(PointOf(lParam));
                // Press has already run, so a double click on a row finds that row selected by the
                // time the parent gets NM_DBLCLK.
                if (message == WM_LBUTTONDBLCLK) {
                    Notify(NM_DBLCLK);
                }
                return 0;
            case WM_MOUSEMOVE:
                if (draggingThumb_) {
                    // The bar needs the current count and page to turn a thumb position into a
                    // row. Subtracting thumbGrab_ gives the thumb's top from the stylus position.
                    bar_.Set(count, VisibleRows(), top_);
                    SetTop(bar_.TopForThumb(BarArea(), PointOf(lParam).y - thumbGrab_));
                }
                return 0;
            case WM_LBUTTONUP:
                if (draggingThumb_) {
                    // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED to this
                    // window.
                    draggingThumb_ = false;
                    ReleaseCapture();
                }
                return 0;
            case WM_CAPTURECHANGED:
                draggingThumb_ = false;
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                Notify(message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
                Redraw();
                return 0;
            case CCM_SETVERSION: {
                // The version is merely stored and the previous one returned; drawing and layout
                // do not depend on it.
                const int old = version_;
                version_ = static_cast<int>(wParam);
                return old;
            }
            default:
                return Control::Handle(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc, const RECT& client) override {
        HBRUSH brush = ParentBrush(dc, WM_CTLCOLORLISTBOX);
        FillRect(dc, &client, brush);
        const COLORREF text = GetTextColor(dc);
        const int rowHeight = RowHeight();
        const int margin = Scale(4);
        const RECT area = RowArea();
        if (HeaderShown()) {
            // The header spans the full client width, including the part above the bar, since
            // BarArea begins below it.
            const RECT header{client.left, 0, client.right, rowHeight};
            FillSolid(dc, header, GetSysColor(COLOR_3DLIGHT));
            FillSolid(dc, {client.left, rowHeight - 1, client.right, rowHeight},
                      GetSysColor(COLOR_BTNSHADOW));
            SetTextColor(dc, GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            int x = 0;
            for (const Column& c : columns_) {
                RECT cell{x + margin, 0, x + c.width - margin, rowHeight - 1};
                DrawCell(dc, c.text, cell, c.format);
                x += c.width;
                // The separator takes the last pixel of the column: a first column 50 wide has its
                // line at x = 49.
                FillSolid(dc, {x - 1, Scale(2), x, rowHeight - Scale(2)},
                          GetSysColor(COLOR_BTNSHADOW));
            }
        }
        // Without focus the selected row is drawn in a paler colour with normal text, unless
        // LVS_SHOWSELALWAYS asks for the full highlight.
        const bool active = Focused() || (Style() & LVS_SHOWSELALWAYS);
        // One row more than the whole visible ones is tried, to fill a partial row at the bottom.
        // The check on `y` ends the loop when there is no space for it.
        for (int i = top_; i < static_cast<int>(rows_.size()) && i < top_ + VisibleRows() + 1;
             ++i) {
            const int y = area.top + (i - top_) * rowHeight;
            if (y >= area.bottom) {
                break;
            }
            RECT line{area.left, y, area.right, std::min<LONG>(y + rowHeight, area.bottom)};
            const bool selected = rows_[static_cast<std::size_t>(i)].state & LVIS_SELECTED;
            if (selected) {
                FillSolid(dc, line, GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_3DLIGHT));
                SetTextColor(dc, active ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
            } else {
                SetTextColor(dc, text);
            }
            int x = 0;
            for (const Column& c : columns_) {
                // Limiting the right edge keeps text out from under the bar. Columns lying wholly
                // beyond it get an empty rectangle, which DrawCell skips.
                RECT cell{x + margin, y, std::min<LONG>(x + c.width - margin, area.right),
                          line.bottom};
                DrawCell(dc, Cell(i, c.subItem), cell, c.format);
                x += c.width;
            }
        }
        if (BarShown()) {
            bar_.Set(static_cast<int>(rows_.size()), VisibleRows(), top_);
            bar_.Paint(dc, BarArea());
        }
    }

  private:
    // Rows as tight as the text allows: the best times list holds a header and ten rows in
    // 161 pixels on QVGA, 207 at 131 dpi and 312 on VGA.
    int RowHeight() const { return LineHeight(Font()) + Scale(1) / 2; }
    bool HeaderShown() const { return !(Style() & LVS_NOCOLUMNHEADER); }
    // The client area less the header at the top and the bar at the right. The min and max keep
    // the rectangle from turning inside out in a very small window.
    RECT RowArea() const {
        RECT r = Client();
        if (HeaderShown()) {
            r.top = std::min<LONG>(r.bottom, RowHeight());
        }
        if (BarShown()) {
            r.right = std::max(r.left, r.right - ScrollBar::Width());
        }
        return r;
    }
    // Works from Client, not RowArea: RowArea asks BarShown, which asks this method, so using it
    // here would recurse without end. With a height of 200 and rows of 18, a header leaves (200 -
    // 18) / 18 = 10 rows.
    int VisibleRows() const {
        RECT r = Client();
        const int top = HeaderShown() ? RowHeight() : 0;
        return std::max(1, (static_cast<int>(r.bottom) - top) / RowHeight());
    }
    bool BarShown() const { return static_cast<int>(rows_.size()) > VisibleRows(); }
    RECT BarArea() const {
        RECT r = ScrollBar::Area(Client());
        if (HeaderShown()) {
            r.top = std::min<LONG>(r.bottom, RowHeight());
        }
        return r;
    }

    // Returns an empty string for a sub-item the row lacks, so painting, measuring and
    // LVM_GETITEMTEXTW need no check of their own. The row index must be valid.
    std::u16string Cell(int row, int subItem) const {
        const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
        return (subItem >= 0 && static_cast<std::size_t>(subItem) < cells.size())
                   ? cells[static_cast<std::size_t>(subItem)]
                   : std::u16string();
    }

    static void DrawCell(HDC dc, const std::u16string& text, RECT cell, int format) {
        // A column narrower than its two margins has no room for text: width 6 with margins of 4
        // gives left 4 and right 2.
        if (cell.right <= cell.left) {
            return;
        }
        UINT align = DT_LEFT;
        if (format == LVCFMT_RIGHT) {
            align = DT_RIGHT;
        } else if (format == LVCFMT_CENTER) {
            align = DT_CENTER;
        }
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
                  align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    int TextWidth(const std::u16string& text) const {
        HDC dc = CreateCompatibleDC(nullptr);
        // The font must be selected first, or the text would be measured in the DC's default font.
        // The old object goes back before the DC is deleted, so that the control's font is not
        // left selected in it.
        HGDIOBJ old = SelectObject(dc, Font());
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        return size.cx;
    }

    void SetColumnWidth(int column, int width) {
        Column& c = columns_[static_cast<std::size_t>(column)];
        const int margins = 2 * Scale(4);
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
            // The header text counts towards the width just for LVSCW_AUTOSIZE_USEHEADER; plain
            // LVSCW_AUTOSIZE looks at the cells alone. Every row is measured, including those out
            // of view.
            int widest = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(c.text) : 0;
            for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
                widest = std::max(widest, TextWidth(Cell(i, c.subItem)));
            }
            const bool useHeader = width == LVSCW_AUTOSIZE_USEHEADER;
            width = widest + margins;
            if (useHeader && column + 1 == static_cast<int>(columns_.size())) {
                // The last column fills what the others leave of the row.
                int others = 0;
                for (int i = 0; i < column; ++i) {
                    others += columns_[static_cast<std::size_t>(i)].width;
                }
                // If the row area ends at 240 and the other columns take 150, the rest is 90: a
                // measured width of 60 grows to 90, while one of 100 stays. The bar's width is
                // already excluded when it is shown.
                const int rest = static_cast<int>(RowArea().right) - others;
                if (rest > width) {
                    width = rest;
                }
            }
        }
        // Other negative widths become 0, which hides the column without removing it.
        c.width = std::max(0, width);
        Redraw();
    }

    void SetState(int row, UINT state, UINT mask) {
        Row& r = rows_[static_cast<std::size_t>(row)];
        const UINT old = r.state;
        // Bits outside `mask` are kept: a selected and focused row given state 0 with mask
        // LVIS_SELECTED stays focused. Bits other than these two are never set here.
        r.state = (r.state & ~mask) | (state & mask & (LVIS_SELECTED | LVIS_FOCUSED));
        // Setting a state the row already has neither redraws nor notifies, so choosing the
        // current row again sends no LVN_ITEMCHANGED.
        if (r.state == old) {
            return;
        }
        Redraw();
        NMLISTVIEW change{};
        change.iItem = row;
        change.uNewState = r.state;
        change.uOldState = old;
        change.uChanged = LVIF_STATE;
        change.lParam = r.data;
        Notify(LVN_ITEMCHANGED, &change.hdr);
    }

    void Select(int row) {
        // The other rows are cleared first, so the parent hears of the lost selection before the
        // new one. This is what keeps a single row selected when the user chooses;
        // LVM_SETITEMSTATE does not clear the others.
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            if (i != row) {
                SetState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
            }
        }
        SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(row);
    }

    // Keys move from the focused row, which need not be the selected one if a program set the
    // states separately. It gives -1 when no row has focus.
    int Current() const {
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            if (rows_[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) {
                return i;
            }
        }
        return -1;
    }

    void SetTop(int top) {
        const int count = static_cast<int>(rows_.size());
        // With 12 rows and 10 visible the top can be 0 to 2. If all rows fit, the limit is 0.
        top = std::clamp(top, 0, std::max(0, count - VisibleRows()));
        if (top != top_) {
            top_ = top;
            Redraw();
        }
    }

    void EnsureVisible(int row) {
        if (row < top_) {
            SetTop(row);
        } else if (row >= top_ + VisibleRows()) {
            // Brings the row in as the last whole one: with 10 visible rows, row 12 gives top 3.
            SetTop(row - VisibleRows() + 1);
        }
    }

    void Key(WORD key) {
        const int count = static_cast<int>(rows_.size());
        if (count == 0) {
            return;
        }
        const int at = Current();
        int to = at;
        switch (key) {
            case VK_UP:
                to = at < 0 ? 0 : at - 1;
                break;
            case VK_DOWN:
                to = at < 0 ? 0 : at + 1;
                break;
            case VK_HOME:
                to = 0;
                break;
            case VK_END:
                to = count - 1;
                break;
            default:
                return;
        }
        // Up on the first row and Down on the last stay where they are. The early return for an
        // empty list guarantees that the upper limit is not negative.
        Select(std::clamp(to, 0, count - 1));
    }

    void Press(POINT p) {
        const RECT client = Client();
        if (HeaderShown() && p.y < RowHeight()) {
            if (!(Style() & LVS_NOSORTHEADER)) {
                int x = 0;
                for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
                    // After the addition `x` is the right edge of column i, so the first edge
                    // beyond the press names the column: widths 50 and 70 with a press at 60 give
                    // column 1. A press to the right of the last column sends nothing.
                    x += columns_[static_cast<std::size_t>(i)].width;
                    if (p.x < x) {
                        NMLISTVIEW click{};
                        click.iItem = -1;
                        click.iSubItem = i;
                        click.ptAction = p;
                        Notify(LVN_COLUMNCLICK, &click.hdr);
                        break;
                    }
                }
            }
            return;
        }
        const RECT bar = BarArea();
        // The bar is tested before the rows, and its presses return early, so scrolling neither
        // changes the selection nor sends NM_CLICK.
        if (BarShown() && PtInRect(&bar, p)) {
            bar_.Set(static_cast<int>(rows_.size()), VisibleRows(), top_);
            const ScrollBar::Part part = bar_.HitTest(bar, p);
            if (part == ScrollBar::Part::Thumb) {
                draggingThumb_ = true;
                thumbGrab_ = p.y - bar_.Thumb(bar).top;
                // Capture keeps the moves coming when the stylus slides off the narrow bar during
                // the drag.
                SetCapture(Window());
            } else {
                SetTop(bar_.TopAfterStep(part));
            }
            return;
        }
        const RECT area = RowArea();
        // With top_ 4, rows starting at 18 and rows of 18, y = 58 gives 4 + 40 / 18 = 6.
        const int row = p.y >= area.top ? top_ + (p.y - area.top) / RowHeight() : -1;
        if (row >= 0 && row < static_cast<int>(rows_.size()) && p.x < client.right) {
            Select(row);
        }
        // Sent for a press on blank space below the rows too, where the selection is left alone.
        // For a row, the selection and its notifications come first.
        NMHDR click{};
        Notify(NM_CLICK, &click);
    }

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    // Index of the first row shown; SetTop keeps it within range, and clearing the list puts it
    // back to 0.
    int top_ = 0;
    int version_ = 0;
    bool draggingThumb_ = false;
    // Distance from the thumb's top to the stylus, valid while draggingThumb_ is set.
    int thumbGrab_ = 0;
    ScrollBar bar_;
};

}  // namespace

bool RegisterListView() {
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; without it a second quick press would
    // be an ordinary one.
    return RegisterControl(WC_LISTVIEWW, ControlProcedure<ListView>, CS_DBLCLKS);
}

}  // namespace ce::controls
