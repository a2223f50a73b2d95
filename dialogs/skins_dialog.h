// "Skins": the skin files of the skins folder by their display names. OK takes the chosen one
// (the one in use included) and asks for the field to be rebuilt; Cancel changes nothing.
#pragma once

#include "dialogs/framed_dialog.h"
#include "records/preferences.h"

namespace dialogs {

class SkinsDialog : public FramedDialog {
  public:
    explicit SkinsDialog(records::Preferences& prefs);

    BOOL OnInitDialog() override;
    void OnSize(UINT type, int width, int height, bool& handled) override;
    void OnFrameOK(bool& proceed) override;
    // A double tap on a skin takes it at once, as OK would.
    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    records::Preferences& prefs_;
};

// After the chooser: when a skin was taken (the one in use included) clears refreshNeeded, resets
// the card back to the first design (back designs differ between skins) and answers true; the
// caller then loads the card pictures of prefs.skinFilename and redraws.
bool TakeSkinChoice(records::Preferences& prefs);

}  // namespace dialogs
