#include "app/shell_services.h"

#include "ce/gdi.h"
#include "ce/window.h"
#include "controls/classes.h"

namespace app::shell {

void InitExtraControls() {
    ce::controls::RegisterControlClasses();
}

void HideInputPanel() {}

void FullScreen(HWND /*window*/) {}

RECT WorkArea() {
    RECT area{0, 0, 0, 0};
    if (HDC screen = GetDC(nullptr)) {
        area.right = GetDeviceCaps(screen, HORZRES);
        area.bottom = GetDeviceCaps(screen, VERTRES);
        ReleaseDC(nullptr, screen);
    }
    return area;
}

void HandleSettingChange(HWND /*window*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}

}  // namespace app::shell
