// The dialog layer's own window message, and the choice of the frame bitmap.
#pragma once

#include "ce/types.h"

namespace dialogs {

// Posted to the window a dialog was run over when the dialog has closed: a dialog that receives
// it shows its menu bar again (a nested dialog such as Help had covered it).
constexpr UINT UM_SHOWMENUBAR = 5124;

// The bitmap id a frame is given: the menu icons of the screen class.
UINT FrameBitmapId();

}  // namespace dialogs
