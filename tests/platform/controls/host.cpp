/*
 * Gives control tests a parent window on a headless device, records what its children report and
 * reads back what they draw. Constructing a Host restarts the device for a profile, registers the
 * control classes and opens the parent; Add then creates children in it. Their messages reach
 * HostProc, which finds the Host through the static current pointer, stores a Notice and answers
 * from the fields the test has set. Only one Host should live at a time, since a second takes over
 * current and either destructor clears it. The pixel helpers read the running device's screen, so
 * a device must have been started first.
 */
#include "host.h"

#include <algorithm>

#include "controls/classes.h"
#include "device/device.h"

namespace ce::testing {

Host* Host::current = nullptr;

namespace {

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Host* host = Host::current;
    if (!host) {
        return DefWindowProcW(h, m, w, l);
    }
    switch (m) {
        case WM_COMMAND: {
            Notice n{};
            n.message = m;
            n.id = LOWORD(w);
            n.code = HIWORD(w);
            n.from = reinterpret_cast<HWND>(l);
            host->notices.push_back(n);
            // The notice is stored before the sender is destroyed, so a test can still read it
            // afterwards.
            if (host->destroyOn == WM_COMMAND) {
                DestroyWindow(n.from);
            }
            return 0;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(l);
            Notice n{};
            n.message = m;
            n.id = static_cast<int>(header->idFrom);
            n.code = header->code;
            n.from = header->hwndFrom;
            // Only these codes are read as NMLISTVIEW. Other notifications may carry a smaller
            // struct, and copying the larger one would read past its end.
            if (header->code == LVN_ITEMCHANGED || header->code == LVN_COLUMNCLICK) {
                n.list = *reinterpret_cast<const NMLISTVIEW*>(l);
            }
            host->notices.push_back(n);
            if (host->destroyOn == WM_NOTIFY) {
                DestroyWindow(n.from);
                return 0;
            }
            // TRUE in answer to TCN_SELCHANGING keeps the current tab.
            return (header->code == TCN_SELCHANGING && host->refuseTabChange) ? TRUE : 0;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            Notice n{};
            n.message = m;
            n.id = static_cast<int>(w);
            n.code = item->itemAction;
            n.from = item->hwndItem;
            n.item = *item;
            host->notices.push_back(n);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            // With only a text colour set, the case falls through to DefWindowProcW, which
            // supplies the brush.
            if (host->staticText != CLR_INVALID) {
                SetTextColor(reinterpret_cast<HDC>(w), host->staticText);
            }
            if (host->staticBrush) {
                return reinterpret_cast<LRESULT>(host->staticBrush);
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

Host::Host(std::string_view profile) {
    headless::Start(profile);
    controls::RegisterControlClasses();
    // Set before the window is created, so HostProc finds this Host from the first message on.
    current = this;
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"Host";
    RegisterClassW(&wc);
    const auto& p = device::CurrentProfile();
    window = CreateWindowExW(0, u"Host", u"Host", WS_VISIBLE, 0, 0, p.width, p.height, nullptr,
                             nullptr, nullptr, nullptr);
    headless::RunUntilIdle();
}

Host::~Host() {
    // The device restarts while current and the brush are still valid, in case a message arrives
    // meanwhile. The Host owns staticBrush, so tests must not delete it.
    headless::Start();
    if (staticBrush) {
        DeleteObject(staticBrush);
    }
    current = nullptr;
}

HWND Host::Add(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height,
               int id, DWORD exStyle) {
    HWND h = CreateWindowExW(
        exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, window,
        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    // Lets the control paint, so tests can read its pixels as soon as Add returns.
    headless::RunUntilIdle();
    return h;
}

std::vector<UINT> Host::Codes(UINT message) const {
    std::vector<UINT> out;
    for (const Notice& n : notices) {
        if (n.message == message) {
            out.push_back(n.code);
        }
    }
    return out;
}

COLORREF ScreenColour(int x, int y) {
    const std::uint32_t p = headless::Pixel(x, y);
    // The device pixel holds red in the high byte and a COLORREF holds it in the low one: 0x0050A8
    // becomes 0xA85000.
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

RECT InkBounds(const RECT& area, COLORREF background) {
    // The box starts inside out, so the first differing pixel sets all four sides. Right and
    // bottom are exclusive: ink only at (3, 4) gives {3, 4, 4, 5}.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            if (ScreenColour(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box.right > box.left ? box : RECT{0, 0, 0, 0};
}

int Scaled(int pixels96) {
    // Adding 48, half of 96, rounds to the nearest pixel: 13 at 131 dpi is 1751 / 96 = 18. Meant
    // for lengths of zero or more, so callers negate after scaling.
    return (pixels96 * device::CurrentProfile().dpi + 48) / 96;
}

}  // namespace ce::testing
