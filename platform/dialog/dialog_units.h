// The dialog font and dialog units: a dialog's lengths are quarters of its font's average
// character width and eighths of its line height.
#pragma once

#include <string_view>

#include "ce/types.h"

namespace ce::dialog {

// a × b / c rounded to the nearest integer (halves away from zero); 0 when c is 0.
int MulDivRound(int a, int b, int c);

// Lengths designed for a 96-dpi screen, in pixels of this device.
int Scale96(int pixels);

// The font of the given point size (0: 8) and weight (0: normal) at the device's density;
// an empty face is "Tahoma". The caller owns it.
HFONT CreateDialogFont(int pointSize, int weight, std::u16string_view face);

// The base units of a font: the average width of the Latin letters, rounded, and the line height.
SIZE BaseUnitsOf(HFONT font);

// Dialog units to pixels with the given base units.
RECT MapUnits(const RECT& units, SIZE baseUnits);

}  // namespace ce::dialog
