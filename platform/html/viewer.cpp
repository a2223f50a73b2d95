/*
 * Implements the window class that shows markup. The window procedure ties one Viewer to each
 * window, and its messages change the source, the scroll position or the drag state. New source
 * only marks the page stale; Page() parses and lays out when somebody needs the result, be it
 * painting, scrolling or the end-of-source message. Scrolling goes through ScrollTo, which clamps
 * against the current page, and Paint draws the visible lines through an off-screen bitmap.
 */
#include "html/viewer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ce/controls.h"
#include "ce/gdi.h"
#include "ce/html.h"
#include "ce/shell.h"
#include "device/device.h"
#include "html/fonts.h"
#include "html/layout.h"
#include "html/markup.h"

namespace ce::html {
namespace {

constexpr int kMargin96 = 4;     // around the text
constexpr int kLineStep96 = 14;  // one arrow key's scroll, about a line of body text

class Viewer {
  public:
    explicit Viewer(HWND window)
        : window_(window), fonts_(std::max(ce::device::CurrentProfile().dpi, 1)) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    RECT Client() const {
        RECT r{};
        GetClientRect(window_, &r);
        return r;
    }
    int ClientHeight() const { return static_cast<int>(Client().bottom); }
    // Asks Page() and may therefore lay out first, which can also change scroll_ and the client
    // area.
    int MaxScroll() { return std::max(0, Page().height - ClientHeight()); }
    int LineStep() { return std::max(1, fonts_.Scale(kLineStep96)); }

    void SetSource(std::u16string source) {
        source_ = std::move(source);
        scroll_ = 0;
        Changed();
    }
    // Appending many parts stays cheap because nothing is parsed here. The width of -1 matches no
    // window, so the next Page() can't return the old layout.
    void Changed() {
        documentStale_ = true;
        layoutWidth_ = -1;
        InvalidateRect(window_, nullptr, FALSE);
    }

    const PageLayout& Page();
    void ScrollTo(int position);
    bool Key(WPARAM key);
    void Scroll(WORD code);
    void UpdateBar();
    void Paint();
    void PaintPage(HDC dc, const RECT& client);

    HWND window_;
    FontSet fonts_;
    std::u16string source_;
    std::vector<Piece> document_;
    bool documentStale_ = true;
    PageLayout page_;
    int layoutWidth_ = -1;
    int layoutHeight_ = -1;
    bool barShown_ = false;  // the page is longer than the window: its scroll bar is there
    int scroll_ = 0;
    bool dragging_ = false;
    int dragY_ = 0;
    int dragScroll_ = 0;
};

// Lays the page out for the window's size when the source or the size changed.
const PageLayout& Viewer::Page() {
    const RECT client = Client();
    const int width = static_cast<int>(client.right);
    const int height = static_cast<int>(client.bottom);
    if (documentStale_) {
        // The parsed pieces are kept, so a mere change of size lays out again without parsing.
        document_ = ParseMarkup(source_);
        documentStale_ = false;
        layoutWidth_ = -1;
    }
    if (width == layoutWidth_ && height == layoutHeight_) {
        return page_;
    }
    if (width <= 0 || height <= 0) {
        // Nothing shows yet; the page is laid out once the window has a size.
        page_ = PageLayout{};
        layoutWidth_ = width;
        layoutHeight_ = height;
        return page_;
    }
    // Whether the page needs the scroll bar is decided at the width it has without one, so
    // that the bar coming or going never makes the decision change.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // With a 13-pixel bar showing, a client width of 227 means 240 without it. The first layout
    // uses 240 either way; only a page that is too high at that width is laid out again at 227.
    const int fullWidth = width + (barShown_ ? bar : 0);
    HDC screen = GetDC(window_);
    TextMeasure measure(screen, fonts_);
    const int margin = fonts_.Scale(kMargin96);
    const PageMargins margins{margin, margin, margin, margin};
    page_ = LayOut(document_, fullWidth, margins, measure);
    const bool needsBar = page_.height > height;
    if (needsBar) {
        page_ = LayOut(document_, fullWidth - bar, margins, measure);
    }
    ReleaseDC(window_, screen);
    // A shorter page or a taller window may leave the old position past the end.
    scroll_ = needsBar ? std::clamp(scroll_, 0, std::max(0, page_.height - height)) : 0;
    // These fields must be set before UpdateBar, which reads the height and barShown_. Changing
    // the bar may also resize the client area and send WM_SIZE, whose handler only invalidates and
    // so does not come back in here.
    layoutWidth_ = needsBar ? fullWidth - bar : fullWidth;
    layoutHeight_ = height;
    barShown_ = needsBar;
    UpdateBar();
    // Without a bar after all (the window would not take one) the page stays as it is.
    const RECT now = Client();
    barShown_ = now.right < fullWidth;
    // Recording the size the window really has makes the next call find the layout current, even
    // if the bar did not appear or vanish as expected.
    layoutWidth_ = static_cast<int>(now.right);
    layoutHeight_ = static_cast<int>(now.bottom);
    return page_;
}

// The window's scroll bar shows the page: its range the page's height, its page the window's.
void Viewer::UpdateBar() {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive, and a bar's last position is nMax - nPage + 1. A page of 500 in a
    // window of 200 gives 499 - 200 + 1 = 300, the same as MaxScroll(). An empty range hides the
    // bar.
    info.nMax = barShown_ ? std::max(0, page_.height - 1) : 0;
    info.nPage = barShown_ ? static_cast<UINT>(std::max(layoutHeight_, 0)) : 0;
    info.nPos = scroll_;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void Viewer::ScrollTo(int position) {
    // Callers may pass positions beyond either end; the clamp is what stops line and page steps at
    // the edges.
    position = std::clamp(position, 0, MaxScroll());
    if (position != scroll_) {
        scroll_ = position;
        SetScrollPos(window_, SB_VERT, scroll_, TRUE);
        InvalidateRect(window_, nullptr, FALSE);
    }
}

bool Viewer::Key(WPARAM key) {
    // One line step less than the window, so that a line stays in view as an anchor: 200 pixels
    // with a step of 14 move by 186. A very low window still moves by a whole step.
    const int page = std::max(LineStep(), ClientHeight() - LineStep());
    switch (key) {
        case VK_UP:
            ScrollTo(scroll_ - LineStep());
            return true;
        case VK_DOWN:
            ScrollTo(scroll_ + LineStep());
            return true;
        case VK_PRIOR:
            ScrollTo(scroll_ - page);
            return true;
        case VK_NEXT:
            ScrollTo(scroll_ + page);
            return true;
        case VK_HOME:
            ScrollTo(0);
            return true;
        case VK_END:
            ScrollTo(MaxScroll());
            return true;
        default:
            // Tells Handle to pass the key on to the default procedure.
            return false;
    }
}

void Viewer::Scroll(WORD code) {
    const int page = std::max(LineStep(), ClientHeight() - LineStep());
    switch (code) {
        case SB_LINEUP:
            ScrollTo(scroll_ - LineStep());
            break;
        case SB_LINEDOWN:
            ScrollTo(scroll_ + LineStep());
            break;
        case SB_PAGEUP:
            ScrollTo(scroll_ - page);
            break;
        case SB_PAGEDOWN:
            ScrollTo(scroll_ + page);
            break;
        case SB_TOP:
            ScrollTo(0);
            break;
        case SB_BOTTOM:
            ScrollTo(MaxScroll());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            // The track position is asked for because the message itself carries only 16 bits of
            // it, too few for a very long page.
            info.fMask = SIF_TRACKPOS;
            if (GetScrollInfo(window_, SB_VERT, &info)) {
                ScrollTo(info.nTrackPos);
            }
            break;
        }
        default:
            break;
    }
}

void Viewer::PaintPage(HDC dc, const RECT& client) {
    const PageLayout& page = Page();
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TextMeasure measure(dc, fonts_);
    for (const Line& line : page.lines) {
        const int top = line.top - scroll_;
        if (top >= client.bottom) {
            // Lines are stored from top to bottom, so nothing after this one can be visible.
            break;
        }
        if (top + line.height <= 0) {
            continue;
        }
        const int baseline = top + line.ascent;
        if (line.bullet) {
            const TextStyle body{};
            SelectObject(dc, fonts_.Font(body));
            ExtTextOutW(dc, line.bulletX, baseline - measure.LineMetrics(body).ascent, 0, nullptr,
                        u"\u2022", 1, nullptr);
        }
        for (const Fragment& fragment : line.fragments) {
            // Text is placed by its top edge, so each fragment is lowered to the shared baseline:
            // a line at 100 with ascent 20 has its baseline at 120, and text of ascent 12 starts
            // at 108.
            const int ascent = measure.LineMetrics(fragment.style).ascent;
            // The font is selected after the measuring, which works on the same device context.
            SelectObject(dc, fonts_.Font(fragment.style));
            ExtTextOutW(dc, fragment.x, baseline - ascent, 0, nullptr, fragment.text.data(),
                        static_cast<UINT>(fragment.text.size()), nullptr);
        }
    }
}

// Draws the page in a picture of its own, then puts that on the screen in one copy.
void Viewer::Paint() {
    // Laying out may bring the scroll bar and so change the client area: first, then paint.
    Page();
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window_, &ps);
    if (!dc) {
        return;
    }
    const RECT client = Client();
    HDC memory = CreateCompatibleDC(dc);
    // At least one pixel each way, so that an empty client area still gets a valid bitmap to draw
    // into.
    HBITMAP picture =
        CreateCompatibleBitmap(dc, std::max<int>(client.right, 1), std::max<int>(client.bottom, 1));
    if (memory && picture) {
        HGDIOBJ oldPicture = SelectObject(memory, picture);
        // Selected here mainly to learn the context's own font, which goes back in after PaintPage
        // has switched among the fonts of fonts_.
        HGDIOBJ oldFont = SelectObject(memory, fonts_.Font(TextStyle{}));
        PaintPage(memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, oldFont);
        SelectObject(memory, oldPicture);
    } else {
        // Without memory for the picture the page is drawn directly, which may flicker but still
        // shows it.
        PaintPage(dc, client);
    }
    if (picture) {
        DeleteObject(picture);
    }
    if (memory) {
        DeleteDC(memory);
    }
    EndPaint(window_, &ps);
}

LRESULT Viewer::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            // A long page gets the device's scroll bar at the right edge.
            SetWindowLongW(window_, GWL_STYLE, GetWindowLongW(window_, GWL_STYLE) | WS_VSCROLL);
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // The window's title serves as the first source. A resource ordinal in its place is no
            // pointer to text and must not be read.
            if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
                SetSource(create->lpszName);
            }
            return 0;
        }
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<LPCWSTR>(lParam);
            // Not passed to the default procedure, so the markup lives in source_ alone. A null
            // text empties the page.
            SetSource(text ? std::u16string(text) : std::u16string());
            return TRUE;
        }
        case DTM_ADDTEXTW: {
            const auto* text = reinterpret_cast<LPCWSTR>(lParam);
            if (text) {
                // A nonzero wParam marks plain text, which is escaped; otherwise the text is
                // markup. The whole source is parsed again later, so a tag may be split between
                // two parts. The scroll position stays.
                source_ += wParam ? PlainTextAsMarkup(text) : std::u16string(text);
                Changed();
            }
            return TRUE;
        }
        case DTM_ENDOFSOURCE:
            Changed();
            // Laid out at once, so the scroll bar and the page height are settled when the sender
            // gets its answer.
            Page();
            return TRUE;
        case DTM_ENABLECONTEXTMENU:
            // Accepted; the viewer has no menu to offer, so there is nothing to switch on.
            return TRUE;
        case WM_SIZE:
            // Page() notices the new size by itself when the painting asks for it.
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND:
            // Claims the erasing as done: Paint covers the whole client area, and clearing it
            // first would flicker.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_GETDLGCODE:
            // A dialog leaves the arrows to the viewer, which scrolls with them.
            return DLGC_WANTARROWS;
        case WM_VSCROLL:
            Scroll(LOWORD(wParam));
            return 0;
        case WM_KEYDOWN:
            if (Key(wParam)) {
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            SetFocus(window_);
            SetCapture(window_);
            dragging_ = true;
            // Read as signed, since a captured pointer above the window reports negative
            // positions.
            dragY_ = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            dragScroll_ = scroll_;
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_) {
                const int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
                // The page follows the pointer, measured from where the drag began: pressed at 150
                // with scroll 40, a move to 100 gives 40 + 150 - 100 = 90.
                ScrollTo(dragScroll_ + dragY_ - y);
            }
            return 0;
        case WM_LBUTTONUP:
            if (dragging_) {
                // Cleared first, because ReleaseCapture itself sends WM_CAPTURECHANGED.
                dragging_ = false;
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            dragging_ = false;
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Binds a Viewer to each window of the class; a registered WC_HTML is known by this procedure.
LRESULT CALLBACK ViewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* viewer = reinterpret_cast<Viewer*>(GetWindowLongW(window, 0));
    // The extra window bytes start as zero, so messages that arrive before this one find no viewer
    // and get the default handling.
    if (message == WM_NCCREATE && !viewer) {
        viewer = new Viewer(window);
        SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(viewer));
    }
    if (!viewer) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The slot is emptied before the last default call, so a message sent during it can't
        // reach the viewer. The viewer is deleted on return, and its fonts with it.
        SetWindowLongW(window, 0, 0);
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        std::unique_ptr<Viewer> gone(viewer);
        return result;
    }
    return viewer->Handle(message, wParam, lParam);
}

}  // namespace

bool RegisterViewerClass(HINSTANCE instance) {
    WNDCLASSW existing{};
    if (GetClassInfoW(instance, WC_HTML, &existing)) {
        // Registering twice succeeds as long as the class is this one; a foreign class of the same
        // name is a failure.
        return existing.lpfnWndProc == ViewerProcedure;
    }
    WNDCLASSW wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = ViewerProcedure;
    // Room for the Viewer pointer that ViewerProcedure keeps at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.lpszClassName = WC_HTML;
    return RegisterClassW(&wc) != 0;
}

}  // namespace ce::html
