/*
 * Opens a frameless window the size of the screen and keeps the demo scene painted in it. Main
 * registers the class, measures the screen, creates the window and then pumps messages; WindowProc
 * answers the paint requests through PaintScene. Destroying the window posts the quit message that
 * ends the loop.
 */
#include "demo_window.h"

#include "demo_scene.h"

namespace demo {
namespace {

constexpr const char16_t* kClassName = u"PatioraDemoWindow";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint also validates the window; without it WM_PAINT would keep coming back.
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            PaintScene(dc, client);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI Main(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassW(&windowClass)) {
        return 1;
    }
    // A memory DC made from null matches the screen, so its capabilities give the screen's size
    // before a window exists.
    HDC probe = CreateCompatibleDC(nullptr);
    const int width = GetDeviceCaps(probe, HORZRES);
    const int height = GetDeviceCaps(probe, VERTRES);
    DeleteDC(probe);
    HWND window = CreateWindowExW(0, kClassName, u"Patiora demo", WS_POPUP, 0, 0, width, height,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 1;
    }
    ShowWindow(window, show);
    // Sends the first WM_PAINT straight away, ahead of the loop.
    UpdateWindow(window);
    MSG message;
    // Zero means WM_QUIT and -1 an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    UnregisterClassW(kClassName, instance);
    return static_cast<int>(message.wParam);
}

}  // namespace demo
