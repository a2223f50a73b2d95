// The main window's menu bar in its two forms: the icon bar (menu-bar resource 107 with the
// four-image strip) and the softkey bar (resource 130). The form can be changed at run time.
#pragma once

#include "ce/types.h"

namespace app {

class MainMenuBar {
  public:
    static constexpr UINT kIconBar = 107;
    static constexpr UINT kSoftkeyBar = 130;
    static constexpr int kImageStripQvga = 500;
    static constexpr int kImageStripVga = 501;
    static constexpr int kImageCount = 4;

    // False when no bar could be made.
    bool Create(HWND parent, HINSTANCE instance, bool vga, bool softkeyForm);
    void SetSoftkeyForm(bool softkeyForm);
    bool IsSoftkeyForm() const { return softkeyForm_; }
    // The bar's window; nullptr while the device's shell offers no menu bars.
    HWND Window() const { return window_; }

  private:
    HWND parent_ = nullptr;
    HWND window_ = nullptr;
    bool softkeyForm_ = false;
};

}  // namespace app
