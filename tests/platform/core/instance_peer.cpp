// A program for the instance-link test: the first copy shows a window and reports when it is
// brought forward; a second copy finds the first, hands over to it and ends.
#include <cstdio>

#include "ce/windows.h"
#include "device/program.h"

const ce::device::ProgramInfo ce::device::kProgramInfo = {"instance-peer", "qvga", nullptr,
                                                          nullptr};

namespace {

bool ready = false;

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE && ready) {
        Say("raised");
    } else if (m == WM_DESTROY) {
        PostQuitMessage(7);
    }
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    if (HWND first = FindWindowW(u"PeerMain", nullptr)) {
        Say("found");
        const auto flagged = reinterpret_cast<std::uintptr_t>(first) | 1;
        Say(SetForegroundWindow(reinterpret_cast<HWND>(flagged)) ? "handed off" : "refused");
        return 0;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.lpszClassName = u"PeerMain";
    RegisterClassW(&wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"PeerOther";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, u"PeerMain", u"Peer", 0, 0, 0, 240, 320, nullptr, nullptr,
                                instance, nullptr);
    ShowWindow(main, show);
    // Another window takes the activation, so that being brought forward shows.
    CreateWindowExW(0, u"PeerOther", u"Other", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                    instance, nullptr);
    ready = true;
    Say("ready");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
