// The tab control, in the handheld's form along the bottom edge (TCS_BOTTOM; without it the
// tabs hang from the top). The chosen tab is open towards the page it belongs to; a tap on
// another tab asks the parent (TCN_SELCHANGING), switches and reports (TCN_SELCHANGE).
#include <algorithm>
#include <string>
#include <vector>

#include "controls/classes.h"
#include "controls/control.h"

namespace ce::controls {
namespace {

// The halves are signed: 0xFFFF must become -1, not 65535, for a point left of or above the
// window.
POINT PointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

struct Tab {
    std::u16string text;
    // The program's own value, stored and handed back without being interpreted.
    LPARAM data = 0;
};

// Holds the tabs and the index of the chosen one. Taps and arrow keys go through Choose, which
// consults the parent; messages that change the tabs or the selection update the state directly
// and send no TCN_ notification. Tab positions are not stored but measured from the texts whenever
// they are needed.
class TabControl final : public Control {
  public:
    using Control::Control;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        const int count = static_cast<int>(tabs_.size());
        // Worked out for every message but meaningful only where wParam carries a tab index. The
        // cast keeps the low 32 bits, so -1 stays -1 however wide it was passed.
        const auto index = static_cast<int>(static_cast<LONG>(wParam));
        const bool valid = index >= 0 && index < count;
        switch (message) {
            case TCM_INSERTITEMW: {
                const auto* in = reinterpret_cast<const TCITEMW*>(lParam);
                if (!in || index < 0) {
                    return -1;
                }
                // An index past the end appends; the position actually used is returned.
                const int at = std::min(index, count);
                Tab tab;
                if ((in->mask & TCIF_TEXT) && in->pszText) {
                    tab.text = in->pszText;
                }
                if (in->mask & TCIF_PARAM) {
                    tab.data = in->lParam;
                }
                tabs_.insert(tabs_.begin() + at, std::move(tab));
                // With nothing chosen, tab 0 becomes the chosen one, wherever the new tab went.
                // This covers the first tab inserted and also an insert after the chosen tab was
                // deleted.
                if (current_ < 0) {
                    current_ = 0;
                } else if (current_ >= at) {
                    // Keeps the same tab chosen as it shifts right: with tab 1 chosen, an insert
                    // at 1 makes it tab 2.
                    ++current_;
                }
                Redraw();
                return at;
            }
            case TCM_SETITEMW:
            case TCM_GETITEMW: {
                auto* item = reinterpret_cast<TCITEMW*>(lParam);
                if (!item || !valid) {
                    return FALSE;
                }
                Tab& tab = tabs_[static_cast<std::size_t>(index)];
                if (message == TCM_SETITEMW) {
                    if ((item->mask & TCIF_TEXT) && item->pszText) {
                        tab.text = item->pszText;
                    }
                    if (item->mask & TCIF_PARAM) {
                        tab.data = item->lParam;
                    }
                    Redraw();
                    return TRUE;
                }
                // cchTextMax includes the terminating null, so the text is cut to fit: a limit of
                // 4 turns "Inbox" into "Inb".
                if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                    const std::size_t n =
                        std::min(tab.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
                    std::copy_n(tab.text.begin(), n, item->pszText);
                    item->pszText[n] = 0;
                }
                if (item->mask & TCIF_PARAM) {
                    item->lParam = tab.data;
                }
                return TRUE;
            }
            case TCM_DELETEITEM:
                if (!valid) {
                    return FALSE;
                }
                tabs_.erase(tabs_.begin() + index);
                // Deleting the chosen tab leaves none chosen and no neighbour takes over. Deleting
                // an earlier one moves the index down with its tab: chosen 2 becomes 1 when tab 0
                // goes.
                if (current_ == index) {
                    current_ = -1;
                } else if (current_ > index) {
                    --current_;
                }
                Redraw();
                return TRUE;
            case TCM_DELETEALLITEMS:
                tabs_.clear();
                current_ = -1;
                Redraw();
                return TRUE;
            case TCM_GETITEMCOUNT:
                return count;
            case TCM_GETCURSEL:
                return current_;
            case TCM_SETCURSEL: {
                if (!valid) {
                    return -1;
                }
                // The former index may itself be -1 when nothing was chosen, the same value an
                // invalid index returns.
                const int old = current_;
                current_ = index;
                Redraw();
                return old;
            }
            case TCM_GETITEMRECT: {
                // Reports the unchosen shape even for the chosen tab; the enlargement in Paint is
                // for drawing only.
                auto* out = reinterpret_cast<RECT*>(lParam);
                if (!valid || !out) {
                    return FALSE;
                }
                *out = TabRect(index);
                return TRUE;
            }
            case TCM_ADJUSTRECT: {
                auto* r = reinterpret_cast<RECT*>(lParam);
                if (!r) {
                    return 0;
                }
                const int strip = StripHeight();
                const bool bottom = Style() & TCS_BOTTOM;
                // Nonzero wParam turns a page rectangle into the control's, zero does the reverse.
                // Only the side with the tabs moves: with a strip of 20 and zero wParam, a bottom
                // of 200 becomes 180, or a top of 0 becomes 20.
                const int grow = wParam ? strip : -strip;
                if (bottom) {
                    r->bottom += grow;
                } else {
                    r->top -= grow;
                }
                return 0;
            }
            case CCM_SETVERSION: {
                // The version is only remembered and reported; it does not alter how the control
                // behaves.
                const int old = version_;
                version_ = static_cast<int>(wParam);
                return old;
            }
            case CCM_GETVERSION:
                return version_;
            case WM_GETDLGCODE:
                // Makes a dialog leave the arrow keys to WM_KEYDOWN below instead of moving the
                // focus with them.
                return DLGC_WANTARROWS;
            case WM_LBUTTONDOWN: {
                // TCS_FOCUSNEVER wins when both styles are set.
                if ((Style() & TCS_FOCUSONBUTTONDOWN) && !(Style() & TCS_FOCUSNEVER)) {
                    SetFocus(Window());
                }
                const POINT p = PointOf(lParam);
                // Neighbouring tabs share a one-pixel column, and the first match gives it to the
                // left one. The loop must end after Choose, because the parent may change the tabs
                // while being notified and count would no longer hold.
                for (int i = 0; i < count; ++i) {
                    const RECT r = TabRect(i);
                    if (PtInRect(&r, p)) {
                        Choose(i);
                        break;
                    }
                }
                return 0;
            }
            case WM_KEYDOWN:
                // The selection stops at either end without wrapping. With none chosen (-1), right
                // picks tab 0 and left does nothing.
                if (count > 0 && wParam == VK_LEFT && current_ > 0) {
                    Choose(current_ - 1);
                } else if (count > 0 && wParam == VK_RIGHT && current_ + 1 < count) {
                    Choose(current_ + 1);
                }
                return 0;
            default:
                return Control::Handle(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc, const RECT& client) override {
        HBRUSH brush = ParentBrush(dc, WM_CTLCOLORSTATIC, COLOR_STATIC);
        FillRect(dc, &client, brush);
        const COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
        // Read after ParentBrush, which lets the parent set it, and before the loop overwrites the
        // dc's text colour. The chosen tab is written in it.
        const COLORREF text = GetTextColor(dc);
        const bool bottom = Style() & TCS_BOTTOM;
        const int strip = StripHeight();
        // With a strip of 20 in a client 200 high, the rule is at row 180 for bottom tabs and row
        // 19 for top ones.
        const LONG edge = bottom ? client.bottom - strip : client.top + strip - 1;
        // The rule between the page and the tabs, open under the chosen tab.
        FillSolid(dc, {client.left, edge, client.right, edge + 1}, ink);
        for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
            RECT r = TabRect(i);
            const bool chosen = i == current_;
            if (chosen) {
                // The chosen tab reaches over the rule and one pixel further out.
                if (bottom) {
                    // Starting on the rule's own row lets the fill below wipe it out, which joins
                    // the tab to the page.
                    r.top = edge;
                    r.bottom = std::min<LONG>(r.bottom + 1, client.bottom);
                } else {
                    r.bottom = edge + 1;
                    r.top = std::max<LONG>(r.top - 1, client.top);
                }
            }
            FillSolid(dc, r, GetSysColor(chosen ? COLOR_WINDOW : COLOR_3DLIGHT));
            FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, ink);
            FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, ink);
            // Only the outer side gets a line. The side towards the page is left to the rule, so
            // the chosen tab stays open there.
            if (bottom) {
                FillSolid(dc, {r.left, r.bottom - 1, r.right, r.bottom}, ink);
            } else {
                FillSolid(dc, {r.left, r.top, r.right, r.top + 1}, ink);
            }
            SetTextColor(dc,
                         chosen ? text : GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            const std::u16string& s = tabs_[static_cast<std::size_t>(i)].text;
            RECT t = r;
            // DT_NOPREFIX shows an ampersand in a tab's text as it is.
            DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &t,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            if (chosen && Focused()) {
                RECT focus = r;
                InflateRect(&focus, -Scale(2), -Scale(2));
                DottedOutline(dc, focus, GetSysColor(COLOR_BTNSHADOW));
            }
        }
    }

  private:
    // At a scale of 1 a line height of 16 gives 22, and one of 12 gives the minimum of 20. The
    // result is capped at the control's height but stays at least 1, even for an empty client.
    int StripHeight() const {
        const int wanted = std::max(Scale(20), LineHeight(Font()) + Scale(6));
        return std::min<int>(wanted, std::max<LONG>(Client().bottom, 1));
    }

    int TextWidth(const std::u16string& text) const {
        // A memory dc allows measuring outside painting, as hit testing and TCM_GETITEMRECT need.
        // The earlier font is selected back before the dc is deleted.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Font());
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        return size.cx;
    }

    // A tab as drawn when not chosen: between the rule and the outer edge, less a pixel.
    RECT TabRect(int index) const {
        // The index must be valid, as the tab's text is read unchecked. Every call adds up the
        // widths of the tabs before it, so a changed text needs no other update.
        const RECT client = Client();
        const int strip = StripHeight();
        int x = Scale(4);
        for (int i = 0; i < index; ++i) {
            // The -1 makes neighbours overlap by one pixel, so their side lines fall together. At
            // a scale of 1, texts 30 and 40 wide give tabs from 4 to 50 and from 49 to 105.
            x += TextWidth(tabs_[static_cast<std::size_t>(i)].text) + 2 * Scale(8) - 1;
        }
        const int width = TextWidth(tabs_[static_cast<std::size_t>(index)].text) + 2 * Scale(8);
        if (Style() & TCS_BOTTOM) {
            // The strip's first row belongs to the rule and its last is kept free for the chosen
            // tab to grow into: a strip of 20 ending at 200 gives 181 to 199.
            const LONG top = client.bottom - strip + 1;
            return {x, top, x + width, client.bottom - 1};
        }
        return {x, client.top + 1, x + width, client.top + strip - 1};
    }

    // The order matters: a parent asking for TCM_GETCURSEL sees the old tab during TCN_SELCHANGING
    // and the new one during TCN_SELCHANGE. Choosing the current tab again sends neither.
    void Choose(int index) {
        if (index == current_) {
            return;
        }
        // Any nonzero answer is a refusal and leaves the selection and the screen as they were.
        if (Notify(TCN_SELCHANGING)) {
            return;  // the parent refused
        }
        current_ = index;
        Redraw();
        Notify(TCN_SELCHANGE);
    }

    std::vector<Tab> tabs_;
    // Either -1 for none or a valid index into tabs_; code that adds or removes tabs has to keep
    // it so.
    int current_ = -1;
    int version_ = 0;
};

}  // namespace

bool RegisterTabControl() {
    // Without CS_DBLCLKS the second of two quick taps arrives as another WM_LBUTTONDOWN, so it can
    // choose a tab like the first.
    return RegisterControl(WC_TABCONTROLW, ControlProcedure<TabControl>, 0);
}

}  // namespace ce::controls
