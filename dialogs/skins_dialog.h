// "Skins": the skin files of the skins folder by their display names. OK takes the chosen one
// (the one in use included) and asks for the field to be rebuilt; Cancel changes nothing.
#pragma once

#include "app/preferences.h"
#include "dialogs/framed_dialog.h"

namespace dialogs {

class SkinsDialog : public FramedDialog {
  public:
    explicit SkinsDialog(app::Preferences& prefs);

    BOOL OnInitDialog() override;
    void OnSize(UINT type, int width, int height, bool& handled) override;
    void OnFrameOK(bool& proceed) override;

  private:
    app::Preferences& prefs_;
};

}  // namespace dialogs
