// The static control: text (left, centred, right, wrapped or not) or a bitmap, optionally
// reporting taps.
#include "ce/resources.h"
#include "controls/classes.h"
#include "controls/control.h"

namespace ce::controls {
namespace {

// Keeps just the bitmap handle; the text stays with the window and is fetched at each paint.
class Static final : public Control {
  public:
    using Control::Control;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case STM_SETIMAGE: {
                if (wParam != IMAGE_BITMAP) {
                    return 0;
                }
                // The former handle goes back to the sender, which still has to free it. A null
                // lParam clears the picture.
                HBITMAP old = image_;
                image_ = reinterpret_cast<HBITMAP>(lParam);
                Redraw();
                return reinterpret_cast<LRESULT>(old);
            }
            case STM_GETIMAGE:
                return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(image_) : 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                // Without SS_NOTIFY a tap is swallowed here and does not reach Control::Handle.
                if (Style() & SS_NOTIFY) {
                    Command(message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
                }
                return 0;
            case WM_GETDLGCODE:
                return DLGC_STATIC;
            default:
                return Control::Handle(message, wParam, lParam);
        }
    }

  protected:
    void Paint(HDC dc, const RECT& client) override {
        // Comes before any drawing because a parent answering WM_CTLCOLORSTATIC may also set the
        // text colour on this dc.
        HBRUSH brush = ParentBrush(dc, WM_CTLCOLORSTATIC, COLOR_STATIC);
        FillRect(dc, &client, brush);
        // The types are numbers within the mask, not separate bits, so they must be compared
        // whole.
        const DWORD type = Style() & SS_TYPEMASK;
        if (type == SS_BITMAP) {
            PaintBitmap(dc, client);
            return;
        }
        const int length = GetWindowTextLengthW(Window());
        if (length <= 0) {
            return;
        }
        // GetWindowTextW counts the terminating null in its limit, hence the extra element, which
        // resize then drops.
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        GetWindowTextW(Window(), text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        // Unless SS_NOPREFIX is set, DrawTextW takes an ampersand as the mark to underline the
        // next character.
        UINT format = (Style() & SS_NOPREFIX) ? DT_NOPREFIX : 0u;
        switch (type) {
            case SS_CENTER:
                format |= DT_CENTER | DT_WORDBREAK;
                break;
            case SS_RIGHT:
                format |= DT_RIGHT | DT_WORDBREAK;
                break;
            case SS_LEFTNOWORDWRAP:
                format |= DT_LEFT;
                break;
            default:
                format |= DT_LEFT | DT_WORDBREAK;
                break;
        }
        if (Style() & SS_CENTERIMAGE) {
            // DT_VCENTER works only together with DT_SINGLELINE, so wrapping has to go.
            format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        }
        RECT r = client;
        DrawTextW(dc, text.c_str(), length, &r, format);
    }

  private:
    void PaintBitmap(HDC dc, const RECT& client) {
        BITMAP info{};
        // GetObjectW returns 0 for a handle it can't describe; only the background is then
        // painted.
        if (!image_ || !GetObjectW(image_, sizeof info, &info)) {
            return;
        }
        int x = 0;
        int y = 0;
        if (Style() & SS_CENTERIMAGE) {
            // A bitmap larger than the client gets a negative origin and is cropped on both sides:
            // 60 wide in 40 starts at -10.
            x = (client.right - info.bmWidth) / 2;
            y = (client.bottom - info.bmHeight) / 2;
        }
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, image_);
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        // The program's bitmap must leave the memory dc before that is deleted, since a bitmap can
        // be selected into only one dc at a time.
        SelectObject(memory, old);
        DeleteDC(memory);
    }

    HBITMAP image_ = nullptr;  // not owned: the program keeps and frees it
};

}  // namespace

bool RegisterStatic() {
    // CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK, and so lets STN_DBLCLK be
    // sent.
    return RegisterControl(WC_STATICW, ControlProcedure<Static>, CS_DBLCLKS);
}

}  // namespace ce::controls
