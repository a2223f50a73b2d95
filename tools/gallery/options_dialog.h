// The gallery's options dialog: full screen with the done button, one of every control, the
// tabs along the bottom edge.
#pragma once

#include "ce/windows.h"

namespace gallery {

// Shows the dialog modally over `owner`; answers what it was closed with (IDOK, IDCANCEL), or
// -1 when it could not be shown.
INT_PTR ShowOptionsDialog(HWND owner);

}  // namespace gallery
