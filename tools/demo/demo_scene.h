// The demo's picture: shapes, an inverted card-sized rectangle, a colour-keyed card picture and
// right-aligned bold text, laid out for the device's density.
#pragma once

#include "ce/windows.h"

namespace demo {

// Paints the whole scene into `dc`, whose client area is `client`.
void PaintScene(HDC dc, const RECT& client);

}  // namespace demo
