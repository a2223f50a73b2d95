// The magnified view of a long pile fanned down: for each card that may be focused, the gaps
// between consecutive cards, and the band of the stylus or cursor that focuses it.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/types.h"

namespace field {

// The n - 1 gaps of a pile of n cards of span `span` when card `focus` is focused, with full
// step `fullStep`: the gap below the focus (or every gap from it, for the last two cards) opens
// to the full step and the others share the rest of the span.
std::vector<int> LensGaps(int n, int span, int fullStep, int focus);

struct Lens {
    int count = 0;                       // cards of the pile when it was expanded
    std::vector<std::vector<int>> gaps;  // gap list per focus
    std::vector<RECT> bands;             // the band that selects each card as focus

    // The card whose band holds the point, searched from the last card; -1 when none does.
    int Hit(POINT point) const;
};

// The lens of a pile of n cards with its first card at (left, top), closed-up step `step` and
// full step `fullStep`, cards of cardWidth x cardHeight.
Lens BuildLens(int n, int left, int top, int step, int fullStep, int cardWidth, int cardHeight);

}  // namespace field
