#include "app/main_menu_bar.h"

#include "ce/shell.h"
#include "ce/window.h"

namespace app {

MainMenuBar::~MainMenuBar() {
    Destroy();
}

bool MainMenuBar::Create(HWND parent, HINSTANCE instance, bool vga, bool softkeyForm) {
    parent_ = parent;
    instance_ = instance;
    vga_ = vga;
    softkeyForm_ = softkeyForm;
    return Build();
}

bool MainMenuBar::Build() {
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = parent_;
    info.hInstRes = instance_;
    if (softkeyForm_) {
        info.nToolBarId = kSoftkeyBar;
    } else {
        info.nToolBarId = kIconBar;
        info.nBmpId = vga_ ? kImageStripVga : kImageStripQvga;
        info.cBmpImages = kImageCount;
    }
    if (!SHCreateMenuBar(&info)) {
        window_ = nullptr;
        return false;
    }
    window_ = info.hwndMB;
    return window_ != nullptr;
}

void MainMenuBar::SetSoftkeyForm(bool softkeyForm) {
    if (softkeyForm == softkeyForm_ && window_) {
        return;
    }
    Destroy();
    softkeyForm_ = softkeyForm;
    Build();
}

void MainMenuBar::Destroy() {
    if (window_ && IsWindow(window_)) {
        DestroyWindow(window_);
    }
    window_ = nullptr;
}

}  // namespace app
