#include "app/main_menu_bar.h"

namespace app {

bool MainMenuBar::Create(HWND parent, HINSTANCE instance, bool vga, bool softkeyForm) {
    bar_ = std::make_unique<CMenuBar>(parent, instance, kIconBar, kSoftkeyBar, softkeyForm,
                                      vga ? kImageStripVga : kImageStripQvga, kImageCount, 0);
    return Window() != nullptr;
}

void MainMenuBar::SetSoftkeyForm(bool softkeyForm) {
    if (bar_) {
        bar_->SetSoftkeyMode(softkeyForm);
    }
}

}  // namespace app
