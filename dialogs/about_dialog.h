// "About": the logo, the product's name in bold, the version, the legal notice and the maker.
#pragma once

#include "dialogs/framed_dialog.h"

namespace dialogs {

class AboutDialog : public FramedDialog {
  public:
    AboutDialog();
    ~AboutDialog() override;

    BOOL OnInitDialog() override;
    bool WantsScrolling() override;

  private:
    HBITMAP logo_ = nullptr;
    HFONT nameFont_ = nullptr;
};

}  // namespace dialogs
