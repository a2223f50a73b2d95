// The dialog of the program's pages: sized to the visible desktop unless the shell sizes it.
#pragma once

#include "framework/base_dialog.h"

class CeDialog : public CeBaseDialog {
  public:
    using CeBaseDialog::CeBaseDialog;

    BOOL OnInitDialog() override;

    int VirtualWidth() const { return virtualWidth_; }
    int VirtualHeight() const { return virtualHeight_; }
    // The client area as the template made it, before any resizing.
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }

  protected:
    int virtualWidth_ = 0;
    int virtualHeight_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};
