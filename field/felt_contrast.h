// What is drawn straight onto the felt (the clock text, the keyboard cursor) must stand out
// from the colour the player chose for it.
#pragma once

#include "ce/types.h"

namespace field {

// A felt darker than this luma (Rec. 601, 0-255) takes light marks. The default green (luma 75)
// stays a light felt; navy, black, maroon and purple are dark.
inline constexpr int kDarkFeltLuma = 72;

constexpr bool IsDarkFelt(COLORREF felt) {
    const int red = static_cast<int>(felt & 0xFF);
    const int green = static_cast<int>((felt >> 8) & 0xFF);
    const int blue = static_cast<int>((felt >> 16) & 0xFF);
    return (299 * red + 587 * green + 114 * blue) / 1000 < kDarkFeltLuma;
}

constexpr COLORREF ClockInk(COLORREF felt) {
    return IsDarkFelt(felt) ? COLORREF{0xFFFFFF} : COLORREF{0};
}

}  // namespace field
