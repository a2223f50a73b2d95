// A program for the SDL backend test: a white window with a red square that reports the stylus,
// keys, characters, activation and closing on standard output; "b" beeps forty times and "r"
// renames the window.
#include <cstdio>

#include "ce/windows.h"
#include "device/program.h"

const ce::device::ProgramInfo ce::device::kProgramInfo = {"SdlProbe", "qvga", nullptr, nullptr};

namespace {

// Holds back activation reports until the first paint, so that "painted" comes before any "active"
// line.
bool painted = false;

// Cases that break share the flush at the end, needed because output to a pipe is buffered and a
// reader would wait for its line, and then get the default handling.
LRESULT CALLBACK ProbeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
        case WM_LBUTTONDOWN:
            std::printf("down %u %u\n", LOWORD(l), HIWORD(l));
            break;
        case WM_LBUTTONUP:
            std::printf("up %u %u\n", LOWORD(l), HIWORD(l));
            break;
        case WM_KEYDOWN:
            std::printf("key %u\n", static_cast<unsigned>(w));
            break;
        case WM_CHAR:
            std::printf("char %u\n", static_cast<unsigned>(w));
            if (w == 'b') {
                for (int i = 0; i < 40; ++i) {
                    MessageBeep(MB_OK);
                }
                std::printf("beeped\n");
            } else if (w == 'r') {
                SetWindowTextW(h, u"Renamed");
            }
            break;
        case WM_ACTIVATE:
            if (painted) {
                std::printf("active %u\n", LOWORD(w) != WA_INACTIVE ? 1u : 0u);
            }
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            // Right and bottom are exclusive, so the square covers pixels 20 to 39 each way.
            const RECT square{20, 20, 40, 40};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &square, red);
            DeleteObject(red);
            EndPaint(h, &ps);
            painted = true;
            std::printf("painted\n");
            // This case returns before the shared flush and needs its own.
            std::fflush(stdout);
            return 0;
        }
        case WM_CLOSE:
            std::printf("close\n");
            // The default handling then destroys the window, which leads to WM_DESTROY and the
            // quit code 3.
            break;
        case WM_DESTROY:
            PostQuitMessage(3);
            break;
        default:
            break;
    }
    std::fflush(stdout);
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"SdlProbe";
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(101));
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, u"SdlProbe", u"Probe", 0, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                             nullptr, nullptr, instance, nullptr);
    ShowWindow(h, show);
    UpdateWindow(h);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT, whose wParam carries the 3 that becomes the exit status.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        // Turns key presses into the WM_CHAR messages that "b" and "r" depend on.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
