#include "app/main_menu_bar.h"

namespace app {

bool MainMenuBar::Create(HWND parent, HINSTANCE /*instance*/, bool /*vga*/, bool softkeyForm) {
    parent_ = parent;
    softkeyForm_ = softkeyForm;
    // The device's shell has no menu bars yet: the commands still reach the window through the
    // accelerators and the keys, and the bar's strip stays empty.
    return parent_ != nullptr;
}

void MainMenuBar::SetSoftkeyForm(bool softkeyForm) {
    softkeyForm_ = softkeyForm;
}

}  // namespace app
