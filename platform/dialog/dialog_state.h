// What the dialog manager keeps for each dialog window it made, from creation to WM_NCDESTROY.
#pragma once

#include "ce/dialog.h"

namespace ce::dialog {

// The class every dialog window belongs to; its window procedure is DefDlgProcW.
inline constexpr char16_t kDialogClass[] = u"Dialog";

struct DialogState {
    HFONT font = nullptr;  // the dialog font, owned
    SIZE baseUnits{1, 1};  // pixels per 4 horizontal and 8 vertical dialog units
    bool modal = false;
    bool running = false;  // its modal loop runs
    bool ended = false;    // EndDialog was called
    INT_PTR result = 0;
    HWND owner = nullptr;        // the window a modal dialog disabled
    bool ownerDisabled = false;  // and did disable
    HWND savedFocus = nullptr;   // the control to give the focus back to on activation
    WORD defaultId = 0;          // DM_SETDEFID, 0 when unset
};

// Registers the dialog class unless it exists; false when it cannot be registered.
bool EnsureDialogClass();

// The state of a dialog window, or nullptr for any other window.
DialogState* FindDialog(HWND window);
DialogState& AddDialog(HWND window);
void ForgetDialog(HWND window);

}  // namespace ce::dialog
