/*
 * Wraps CMenuBar with the icon strip that suits the screen and judges success by the bar's window,
 * because the wrapper object exists even when no window was made.
 */
#include "app/main_menu_bar.h"

#include "resources/ids.h"

namespace app {

bool MainMenuBar::Create(HWND parent, HINSTANCE instance, bool vga, bool softkeyForm) {
    bar_ = std::make_unique<CMenuBar>(
        parent, instance, resource_ids::IDR_ICON_BAR, resource_ids::IDR_SOFTKEY_BAR, softkeyForm,
        vga ? resource_ids::IDB_MENU_ICONS_VGA : resource_ids::IDB_MENU_ICONS, kImageCount, 0);
    return Window() != nullptr;
}

void MainMenuBar::SetSoftkeyForm(bool softkeyForm) {
    if (bar_) {
        bar_->SetSoftkeyMode(softkeyForm);
    }
}

}  // namespace app
