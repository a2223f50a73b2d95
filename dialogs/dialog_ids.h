// Resource and control ids of the dialog layer and the dialogs built on it.
#pragma once

#include "ce/types.h"

namespace dialogs {

// Posted to the window a dialog was run over when the dialog has closed: a dialog that receives
// it shows its menu bar again (a nested dialog such as Help had covered it).
constexpr UINT UM_SHOWMENUBAR = 5124;

// Controls of the frame and of the tab host.
constexpr int kFrameTitle = 6000;
constexpr int kFramePicture = 6001;
constexpr int kFrameExtra = 6002;
constexpr int kTabControl = 6005;
constexpr int kMessageText = 1006;

// The bitmap id a frame is given: the menu icons of the screen class.
UINT FrameBitmapId();

}  // namespace dialogs
