// The main window's menu bar in its two forms: the icon bar (menu-bar resource IDR_ICON_BAR
// with the four-image strip) and the softkey bar (IDR_SOFTKEY_BAR). The form can be changed at run
// time.
#pragma once

#include <memory>

#include "ce/types.h"
#include "framework/menu_bar.h"

namespace app {

class MainMenuBar {
  public:
    static constexpr int kImageCount = 4;

    // False when no bar could be made.
    bool Create(HWND parent, HINSTANCE instance, bool vga, bool softkeyForm);
    // Rebuilds the bar in the other form when it is not the one shown.
    void SetSoftkeyForm(bool softkeyForm);
    bool IsSoftkeyForm() const { return bar_ && bar_->IsSoftkeyForm(); }
    HWND Window() const { return bar_ ? bar_->GetMenuBarHWND() : nullptr; }
    void Destroy() { bar_.reset(); }

  private:
    std::unique_ptr<CMenuBar> bar_;
};

}  // namespace app
