// The four suit symbols as filled shapes.
#pragma once

#include <cairo.h>

namespace skingen {

// Suit numbers of the pictures, 0 to 3.
enum Suit { kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3 };

// Fills the symbol of `suit` into the square of side `size` centred on (cx, cy) with the
// current source.
void FillSuit(cairo_t* cr, int suit, double cx, double cy, double size);

}  // namespace skingen
