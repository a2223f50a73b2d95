// Moving the focus between a dialog's controls: Tab order, groups, the keys IsDialogMessageW
// takes for itself, and where the focus goes back to when a dialog is activated.
#pragma once

#include <vector>

#include "ce/types.h"

namespace ce::dialog {

// The dialog whose navigation `dialog` takes part in: itself, or for a child dialog that is a
// control parent (DS_CONTROL), the dialog it lies in.
HWND NavigationRoot(HWND dialog);

// The controls of `dialog` in navigation order: its children front to back, child dialogs
// that are control parents replaced by their own controls.
std::vector<HWND> NavigationOrder(HWND dialog);

// The next (or previous) visible, enabled control with WS_TABSTOP after `from`, wrapping
// round; from null, the first (or last). nullptr when there is none.
HWND NextTabItem(HWND dialog, HWND from, bool previous);
// As NextTabItem, but the members of `from`'s group (WS_GROUP starts one) count too.
HWND NextArrowItem(HWND dialog, HWND from, bool previous);

// The control with `id` anywhere in the dialog's navigation, or nullptr.
HWND FindControl(HWND dialog, int id);

// Gives a control the focus as the dialog does: an edit control's text is selected.
void FocusControl(HWND control);

// Puts the focus back where it was when the dialog was last active, or on its first tab stop.
void RestoreFocus(HWND dialog);

}  // namespace ce::dialog
