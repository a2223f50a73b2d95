// Solid fills and frames for the boxes the device draws itself (message box, colour chooser).
#pragma once

#include "ce/gdi.h"

namespace ce::dialog {

void Fill(HDC dc, const RECT& r, COLORREF colour);
// A frame `thickness` pixels wide just inside `r`.
void Frame(HDC dc, const RECT& r, int thickness, COLORREF colour);

}  // namespace ce::dialog
