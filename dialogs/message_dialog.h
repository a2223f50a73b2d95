// A message in a frame whose softkeys are commands that end it (New Game, Restart, Undo...).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "dialogs/framed_dialog.h"

namespace dialogs {

class MessageDialog : public FramedDialog {
  public:
    MessageDialog(UINT titleStringId, UINT textStringId, UINT menuBarId, UINT menuBarId2,
                  std::span<const UINT> commands);

    // The listed command that ended the dialog; 0 when it was closed any other way.
    UINT ChosenCommand() const { return chosen_; }

    BOOL OnInitDialog() override;
    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    std::u16string text_;
    std::vector<UINT> commands_;
    UINT chosen_ = 0;
};

}  // namespace dialogs
