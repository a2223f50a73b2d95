/*
 * Registers a window class whose procedure logs each message to the current Recorder, and lets a
 * test create windows of that class and read the log back. The procedure finds its recorder
 * through a static pointer, so one recorder serves at a time. The pointer must be set before the
 * first window is made, or the creation messages would go unrecorded to the default procedure.
 */
#include "recorder.h"

#include <algorithm>

namespace ce::testing {

Recorder* Recorder::current = nullptr;

namespace {

LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Recorder* r = Recorder::current;
    if (r) {
        // Logged before the hook or the default procedure runs, so a message stands ahead of those
        // it triggers.
        r->log_.push_back({h, m, w, l});
        if (r->hook) {
            bool handled = false;
            const LRESULT result = r->hook(h, m, w, l, handled);
            if (handled) {
                return result;
            }
        }
    }
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

Recorder::Recorder(UINT classStyle, std::string_view profile) {
    headless::Start(profile);
    current = this;
    WNDCLASSW wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"Rec";
    RegisterClassW(&wc);
}

Recorder::~Recorder() {
    headless::Start();  // destroys what a test left behind while the recorder still exists
    current = nullptr;
}

HWND Recorder::Create(DWORD style, int x, int y, int width, int height, HWND parent, int id,
                      DWORD exStyle) {
    return CreateWindowExW(exStyle, u"Rec", u"", style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                           nullptr);
}

std::vector<UINT> Recorder::Messages(HWND window, const std::vector<UINT>& only) const {
    std::vector<UINT> out;
    for (const Received& r : log_) {
        if (r.window == window &&
            (only.empty() || std::find(only.begin(), only.end(), r.message) != only.end())) {
            out.push_back(r.message);
        }
    }
    return out;
}

}  // namespace ce::testing
