/*
 * Shows one loaded text in a frame and ends as soon as a softkey sends one of the listed command
 * ids, keeping that id for the caller to read afterwards.
 */
#include "dialogs/message_dialog.h"

#include <algorithm>

#include "ce/dialog.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/texts.h"
#include "resources/ids.h"

namespace dialogs {

// The commands are copied, so the caller's array need not outlive the constructor.
MessageDialog::MessageDialog(UINT titleStringId, UINT textStringId, UINT menuBarId, UINT menuBarId2,
                             std::span<const UINT> commands)
    : FramedDialog(resource_ids::IDD_MESSAGE, titleStringId, FrameBitmapId(), menuBarId,
                   menuBarId2),
      text_(LoadText(textStringId)),
      commands_(commands.begin(), commands.end()) {}

BOOL MessageDialog::OnInitDialog() {
    SetDlgItemTextW(hwnd_, resource_ids::IDC_MESSAGE_TEXT, text_.c_str());
    return FramedDialog::OnInitDialog();
}

int MessageDialog::OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) {
    const UINT id = LOWORD(wParam);
    // An id outside the list goes to the base class and leaves chosen_ at 0.
    if (std::find(commands_.begin(), commands_.end(), id) != commands_.end()) {
        handled = true;
        chosen_ = id;
        EndFrame(0);
        return 0;
    }
    return FramedDialog::OnCommand(wParam, lParam, handled);
}

}  // namespace dialogs
