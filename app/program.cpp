// The entry point's work: the build must match the screen, only one copy runs, then the main
// window and the message loop.
#include <memory>

#include "app/main_window.h"
#include "app/shell_services.h"
#include "ce/dialog.h"
#include "ce/gdi.h"
#include "ce/resources.h"
#include "framework/display_metrics.h"
#include "resources/ids.h"
#include "util/device.h"

namespace app {

namespace {

constexpr int kTitleUnits = 100;

bool BuildFitsScreen(const BuildVariant& build) {
    return build.vga == g_bIsVGA;
}

// Another copy's main window, found by the superclass name the framework gives the class.
HWND OtherInstance() {
    const std::u16string superclass = std::u16string(u"TheWnd:") + kMainWindowClass;
    return FindWindowW(superclass.c_str(), nullptr);
}

}  // namespace

int RunMainWindow(HINSTANCE instance, int show, const BuildVariant& build) {
    ReadDisplayMetrics();
    if (!BuildFitsScreen(build)) {
        MessageBoxW(nullptr, u"Invalid application version for this device", u"Error", MB_OK);
        return 0;
    }
    shell::InitExtraControls();
    WCHAR title[kTitleUnits] = {};
    LoadStringW(instance, resource_ids::IDS_EDITION_NAME, title, kTitleUnits);
    shell::HideInputPanel();

    if (HWND other = OtherInstance()) {
        // The low bit asks for the window's owned pop-ups to come forward too.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(other) | 1));
        return 0;
    }

    auto window = std::make_unique<MainWindow>(build);
    int exitCode = 0;
    CeWnd::RegisterClassW(kMainWindowClass, CS_HREDRAW | CS_VREDRAW, 0, 0,
                          LoadIconW(instance, MAKEINTRESOURCEW(resource_ids::IDI_PROGRAM)), nullptr,
                          static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr, instance);
    if (window->Create(kMainWindowClass, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                       CW_USEDEFAULT, title, WS_VISIBLE, 0, nullptr, instance)) {
        shell::FullScreen(window->Hwnd());
        RECT area = shell::WorkArea();
        area.bottom -= (26 * g_HIDPI_LogPixelsY + 48) / 96;
        window->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top,
                           TRUE);
        window->ShowWindow(show);
        window->UpdateWindow();

        HACCEL accelerators =
            LoadAcceleratorsW(instance, MAKEINTRESOURCEW(resource_ids::IDR_ACCELERATORS));
        MSG message{};
        bool startCommitted = false;
        for (;;) {
            if (!startCommitted && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
                // Nothing left to paint or handle: the first picture is whole. It goes to the
                // screen before the start's changes go to the disk.
                GdiFlush();
                window->CommitStartChanges();
                startCommitted = true;
            }
            if (!GetMessageW(&message, nullptr, 0, 0)) {
                break;
            }
            if (!accelerators || !TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        exitCode = static_cast<int>(message.wParam);
    }
    SetCursor(nullptr);
    if (window->IsWindow()) {
        window->DestroyWindow();
    }
    window.reset();
    return exitCode;
}

}  // namespace app
