// The handheld shell's services the main window uses: extra controls, the input panel, full
// screen, the work area and setting changes.
#pragma once

#include "ce/types.h"

namespace app::shell {

void InitExtraControls();
void HideInputPanel();
// Full screen with the input-panel button.
void FullScreen(HWND window);
// The screen's work area (below the taskbar).
RECT WorkArea();

}  // namespace app::shell
