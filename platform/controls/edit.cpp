// The single-line edit control: typing with a blinking caret, a selection, a length limit and
// horizontal scrolling that keeps the caret in view.
#include <algorithm>
#include <climits>
#include <vector>

#include "controls/classes.h"
#include "controls/control.h"

namespace ce::controls {
namespace {

constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kBlinkMs = 500;
constexpr std::size_t kDefaultLimit = 30000;
constexpr std::size_t kLargestLimit = 0x7FFFFFFE;

bool ShiftDown() {
    // The top bit of the state means "down", and it makes the SHORT negative.
    return GetKeyState(VK_SHIFT) < 0;
}

// The text lives in text_ alone, with anchor_ and caret_ as positions from 0 to its length; equal
// positions mean no selection. Edits by the user go through Insert or Erase and end in Changed,
// caret movements end in Moved. Both rely on the positions being valid already, since they index
// the table of text widths.
class Edit final : public Control {
  public:
    using Control::Control;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_CREATE: {
                const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
                // The name may be a resource number instead of a pointer to text, and must not be
                // read as a string then.
                if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
                    text_ = create->lpszName;
                    text_.resize(std::min(text_.size(), limit_));
                }
                return 0;
            }
            case WM_SETTEXT:
                text_ = lParam ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : u"";
                // The positions are reset before Changed, which looks up the width at caret_; an
                // old caret past the end of a shorter text would read outside the table. The
                // length limit is not applied to text set this way.
                anchor_ = caret_ = 0;
                scroll_ = 0;
                Changed();
                return TRUE;
            case WM_GETTEXT: {
                auto* out = reinterpret_cast<LPWSTR>(lParam);
                if (!out || wParam == 0) {
                    return 0;
                }
                const std::size_t n = std::min<std::size_t>(text_.size(), wParam - 1);
                std::copy_n(text_.begin(), n, out);
                out[n] = 0;
                return static_cast<LRESULT>(n);
            }
            case WM_GETTEXTLENGTH:
                return static_cast<LRESULT>(text_.size());
            case EM_GETSEL: {
                const auto [start, end] = Selection();
                if (wParam) {
                    *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
                }
                if (lParam) {
                    *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
                }
                // The packed answer has 16 bits for each end, so positions above 65535 come
                // through whole only in the two DWORDs.
                return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
            }
            case EM_SETSEL: {
                const auto start = static_cast<LONG>(wParam);
                const auto end = static_cast<LONG>(lParam);
                // A negative position or one past the end becomes the end of the text. For
                // "Green", 0 and -1 therefore select from 0 to 5, which is everything.
                const auto clamp = [&](LONG v) {
                    return (v < 0 || static_cast<std::size_t>(v) > text_.size())
                               ? text_.size()
                               : static_cast<std::size_t>(v);
                };
                if (start == -1) {
                    anchor_ = caret_;  // no selection; the caret stays
                } else {
                    anchor_ = clamp(start);
                    caret_ = clamp(end);
                }
                Moved();
                return 0;
            }
            case EM_REPLACESEL:
                if (lParam) {
                    // Passing false lets the program replace text in a read-only control, where
                    // typing is refused.
                    Insert(reinterpret_cast<LPCWSTR>(lParam), false);
                }
                return 0;
            case EM_LIMITTEXT:
                // Zero asks for the largest limit. Text already longer than a new limit is not
                // shortened; the limit acts on later insertions.
                limit_ = wParam == 0 ? kLargestLimit : std::min<std::size_t>(wParam, kLargestLimit);
                return 0;
            case EM_GETLIMITTEXT:
                return static_cast<LRESULT>(limit_);
            case EM_SETREADONLY: {
                DWORD style = Style();
                style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
                SetWindowLongW(Window(), GWL_STYLE, static_cast<LONG_PTR>(style));
                Redraw();
                return TRUE;
            }
            case WM_GETDLGCODE:
                return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            case WM_CHAR:
                Typed(static_cast<char16_t>(wParam));
                return 0;
            case WM_KEYDOWN:
                KeyDown(static_cast<WORD>(wParam));
                return 0;
            case WM_LBUTTONDOWN:
                if (GetFocus() != Window()) {
                    SetFocus(Window());
                }
                caret_ = IndexAt(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
                // A plain press starts a new selection at the caret; with Shift the anchor stays
                // and the selection stretches to the press.
                if (!(wParam & MK_SHIFT)) {
                    anchor_ = caret_;
                }
                // The capture keeps the drag going when the stylus leaves the window; its position
                // may then be negative, which the SHORT cast preserves.
                SetCapture(Window());
                tracking_ = true;
                Moved();
                return 0;
            case WM_MOUSEMOVE:
                if (tracking_) {
                    caret_ =
                        IndexAt(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
                    Moved();
                }
                return 0;
            case WM_LBUTTONUP:
                if (tracking_) {
                    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back to this
                    // window.
                    tracking_ = false;
                    ReleaseCapture();
                }
                return 0;
            case WM_CAPTURECHANGED:
                tracking_ = false;
                return 0;
            case WM_SETFOCUS:
                RestartBlink();
                Command(EN_SETFOCUS);
                Redraw();
                return 0;
            case WM_KILLFOCUS:
                KillTimer(Window(), kCaretTimer);
                caretOn_ = false;
                Command(EN_KILLFOCUS);
                Redraw();
                return 0;
            case WM_TIMER:
                if (wParam == kCaretTimer) {
                    caretOn_ = !caretOn_;
                    Redraw();
                }
                return 0;
            case WM_SIZE:
                EnsureCaretVisible();
                Redraw();
                return 0;
            case WM_DESTROY:
                KillTimer(Window(), kCaretTimer);
                return 0;
            default:
                return Control::Handle(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc, const RECT& client) override {
        // A disabled or read-only control asks its parent for the colours of static text, not
        // those of an editable field.
        const bool plain = !Enabled() || (Style() & ES_READONLY);
        HBRUSH brush = ParentBrush(dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        FillRect(dc, &client, brush);
        const std::u16string shown = Shown();
        const std::vector<int> ext = Extents(shown);
        const int origin = Origin(ext);
        const int line = LineHeight(Font());
        const int y = std::max(0, static_cast<int>(client.bottom - line) / 2);
        const RECT area{Margin(), 0, std::max<LONG>(Margin(), client.right - Margin()),
                        client.bottom};
        const auto count = static_cast<UINT>(shown.size());
        ExtTextOutW(dc, origin, y, ETO_CLIPPED, &area, shown.c_str(), count, nullptr);

        const auto [start, end] = Selection();
        if (Focused() && start != end) {
            // The whole text is drawn a second time from the same origin, clipped to the
            // selection, so the highlighted characters sit exactly over the first ones.
            RECT selected{origin + ext[start], y, origin + ext[end], y + line};
            IntersectRect(&selected, &selected, &area);
            FillSolid(dc, selected, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            ExtTextOutW(dc, origin, y, ETO_CLIPPED, &selected, shown.c_str(), count, nullptr);
        }
        if (Focused() && caretOn_) {
            // Keeps the caret inside the client area when it stands at the far right end of the
            // text.
            const int x = std::clamp(origin + ext[caret_], 0,
                                     std::max(0, static_cast<int>(client.right) - Scale(1)));
            const RECT caret{x, y, x + Scale(1), std::min<LONG>(y + line, client.bottom)};
            FillSolid(dc, caret, GetSysColor(COLOR_WINDOWTEXT));
        }
    }

  private:
    std::pair<std::size_t, std::size_t> Selection() const {
        return {std::min(anchor_, caret_), std::max(anchor_, caret_)};
    }

    int Margin() const { return Scale(2); }
    int VisibleWidth() const {
        // Never below 1, however narrow the window.
        return std::max(1, static_cast<int>(Client().right) - 2 * Margin());
    }

    std::u16string Shown() const {
        return (Style() & ES_PASSWORD) ? std::u16string(text_.size(), u'*') : text_;
    }

    // ext[i]: the width of the first i characters as shown.
    std::vector<int> Extents(const std::u16string& shown) const {
        // One entry more than there are characters: ext[0] stays 0 and the call fills the rest
        // from ext[1]. Two characters 6 and 7 pixels wide give 0, 6, 13. INT_MAX as the width
        // limit lets the measuring cover the whole text.
        std::vector<int> ext(shown.size() + 1, 0);
        if (shown.empty()) {
            return ext;
        }
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Font());
        SIZE size{};
        GetTextExtentExPointW(dc, shown.c_str(), static_cast<int>(shown.size()), INT_MAX, nullptr,
                              ext.data() + 1, &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        return ext;
    }

    // Where the first character is drawn, after scrolling and alignment.
    int Origin(const std::vector<int>& ext) const {
        const int width = ext.back();
        int offset = 0;
        // Alignment applies while the text is narrower than the window. With 100 pixels visible
        // and a text of 40, the offset is 60 for right and 30 for centred; longer text is placed
        // by scroll_ alone.
        if (width < VisibleWidth()) {
            if (Style() & ES_RIGHT) {
                offset = VisibleWidth() - width;
            } else if (Style() & ES_CENTER) {
                offset = (VisibleWidth() - width) / 2;
            }
        }
        return Margin() - scroll_ + offset;
    }

    std::size_t IndexAt(int x) const {
        const std::vector<int> ext = Extents(Shown());
        const int origin = Origin(ext);
        std::size_t best = 0;
        for (std::size_t i = 1; i < ext.size(); ++i) {
            // Picks the character boundary nearest to x. With boundaries 0, 6, 13 and an origin of
            // 2, x = 6 is 4, 2 and 9 pixels away, giving index 1. A tie goes to the left boundary.
            if (std::abs(origin + ext[i] - x) < std::abs(origin + ext[best] - x)) {
                best = i;
            }
        }
        return best;
    }

    void EnsureCaretVisible() {
        const std::vector<int> ext = Extents(Shown());
        const int width = VisibleWidth();
        const int at = ext[caret_];
        // Scrolls by the least amount that shows the caret. With 50 pixels visible and the caret
        // at 80, scroll_ becomes 31, which puts the caret in the last column, 49.
        if (at - scroll_ < 0) {
            scroll_ = at;
        } else if (at - scroll_ > width - 1) {
            scroll_ = at - width + 1;
        }
        // Takes back scrolling that is no longer needed once text was deleted: a text 40 wide in
        // 50 pixels returns to 0. The + 1 leaves a column for the caret after the last character.
        scroll_ = std::clamp(scroll_, 0, std::max(0, ext.back() - width + 1));
    }

    void RestartBlink() {
        // The caret shows at once after each movement, and setting the timer with the same number
        // starts its interval over, so it does not blink off while the user types.
        caretOn_ = true;
        if (Focused()) {
            SetTimer(Window(), kCaretTimer, kBlinkMs, nullptr);
        }
    }

    void Moved() {
        EnsureCaretVisible();
        RestartBlink();
        Redraw();
    }

    void Changed() {
        // The view is brought up to date before the parent is told, so its EN_CHANGE handler finds
        // text and caret in agreement.
        Moved();
        Command(EN_CHANGE);
    }

    void Refuse() { MessageBeep(MB_OK); }

    // Replaces the selection with `typed`, as much of it as the limit (and, without
    // ES_AUTOHSCROLL, the width) allows.
    void Insert(std::u16string typed, bool fromKeyboard) {
        if (fromKeyboard && (Style() & ES_READONLY)) {
            Refuse();
            return;
        }
        const auto [start, end] = Selection();
        // The selected characters are about to go and do not count against the limit. With a limit
        // of 5, four characters of which one is selected, and three to insert, kept is 3 and the
        // new text is cut to 2.
        const std::size_t kept = text_.size() - (end - start);
        bool full = false;
        if (kept + typed.size() > limit_) {
            typed.resize(limit_ > kept ? limit_ - kept : 0);
            full = true;
        }
        if (!(Style() & ES_AUTOHSCROLL)) {
            // Drops one character at a time from the end until the result fits. The whole
            // resulting text is measured, as asterisks for a password, since that is what will be
            // drawn.
            while (!typed.empty()) {
                std::u16string candidate = text_;
                candidate.replace(start, end - start, typed);
                if (Style() & ES_PASSWORD) {
                    candidate.assign(candidate.size(), u'*');
                }
                if (Extents(candidate).back() <= VisibleWidth()) {
                    break;
                }
                typed.pop_back();
                full = true;
            }
        }
        if (full) {
            Command(EN_MAXTEXT);
            // If nothing of the new text fits, the selected text is left in place instead of being
            // deleted.
            if (typed.empty()) {
                Refuse();
                return;
            }
        }
        // An empty replacement still deletes a selection; without one there is nothing to do, and
        // EN_CHANGE is not sent.
        if (typed.empty() && start == end) {
            return;
        }
        text_.replace(start, end - start, typed);
        caret_ = anchor_ = start + typed.size();
        Changed();
    }

    void Erase(std::size_t from, std::size_t to) {
        if (Style() & ES_READONLY) {
            Refuse();
            return;
        }
        // An empty range returns before Changed, so the parent is not told of a change that did
        // not happen.
        if (from >= to) {
            return;
        }
        text_.erase(from, to - from);
        caret_ = anchor_ = from;
        Changed();
    }

    void Typed(char16_t c) {
        // Backspace arrives as a character, while Delete is handled as a key in KeyDown. It
        // removes the selection, or else the character before the caret, and does nothing at the
        // start of the text.
        if (c == u'\b') {
            const auto [start, end] = Selection();
            if (start != end) {
                Erase(start, end);
            } else if (start > 0) {
                Erase(start - 1, start);
            }
        } else if (c == 0x01) {  // Ctrl+A
            anchor_ = 0;
            caret_ = text_.size();
            Moved();
        } else if (c >= 0x20 && c != 0x7F) {
            // The digit test applies to typed characters; EM_REPLACESEL calls Insert directly and
            // passes it by.
            if ((Style() & ES_NUMBER) && (c < u'0' || c > u'9')) {
                Refuse();
                return;
            }
            Insert(std::u16string(1, c), true);
        }
    }

    void KeyDown(WORD key) {
        std::size_t to = caret_;
        switch (key) {
            case VK_LEFT:
                to = caret_ > 0 ? caret_ - 1 : 0;
                break;
            case VK_RIGHT:
                to = std::min(caret_ + 1, text_.size());
                break;
            case VK_HOME:
                to = 0;
                break;
            case VK_END:
                to = text_.size();
                break;
            case VK_DELETE: {
                const auto [start, end] = Selection();
                if (start != end) {
                    Erase(start, end);
                } else if (start < text_.size()) {
                    Erase(start, start + 1);
                }
                // Erase has already placed the caret and refreshed the view, so the movement code
                // below is skipped.
                return;
            }
            default:
                return;
        }
        if (!ShiftDown() && anchor_ != caret_ && (key == VK_LEFT || key == VK_RIGHT)) {
            // An arrow without Shift collapses the selection at its end in that direction.
            const auto [start, end] = Selection();
            // With characters 2 to 5 selected and the caret at 5, Left goes to 2, not 4, and Right
            // stays at 5.
            to = key == VK_LEFT ? start : end;
        }
        caret_ = to;
        // With Shift held the anchor stays, so the selection grows or shrinks with the caret.
        if (!ShiftDown()) {
            anchor_ = caret_;
        }
        Moved();
    }

    std::u16string text_;
    std::size_t anchor_ = 0;  // the fixed end of the selection
    std::size_t caret_ = 0;   // the moving end, where the caret is
    // Greatest number of characters an insertion may lead to.
    std::size_t limit_ = kDefaultLimit;
    int scroll_ = 0;  // pixels of text scrolled out at the left
    // The current phase of the blinking; the caret is drawn when this is set and the control has
    // the focus.
    bool caretOn_ = false;
    // A selection is being dragged out with the stylus, under the capture.
    bool tracking_ = false;
};

}  // namespace

bool RegisterEdit() {
    return RegisterControl(WC_EDITW, ControlProcedure<Edit>, 0);
}

}  // namespace ce::controls
