// Where piles and cards lie on the field: position modes, reach, fan steps that close up long
// piles, stacked piles, the paint order and the timer box. All lengths are client pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ce/types.h"
#include "field/pile_view.h"

namespace field {

// The design length that proportional, centred and far-edge positions refer to.
inline constexpr int kDesignLength = 160;
// A reach of 0 stands for this.
inline constexpr int kUnlimitedReach = 32767;

// A position value v in `mode` against the client length `size`.
int PositionToPixels(int value, engine::PlacementMode mode, int size);

// How one pile lies: its first card's top-left and the step from one card to the next.
struct PileGeometry {
    int left = 0;
    int top = 0;
    int dx = 0;
    int dy = 0;
};

// The limit a fanned pile may spread over, measured from its first card's edge.
int PileReach(const PileView& pile, const FieldLayout& layout, int clientWidth, int clientHeight);

// Position and closed-up step of the pile with its current card count.
PileGeometry ComputePileGeometry(const PileView& pile, const FieldLayout& layout, int clientWidth,
                                 int clientHeight);

// Top-left of card i of the pile as drawn: fanned piles by the step, stacked piles with the top
// card one pixel below the card under it.
POINT CardPosition(const PileView& pile, const PileGeometry& geometry, int index);

// Pile indexes sorted by paint key, piles with equal keys in pile order.
std::vector<std::uint16_t> BuildPaintOrder(const std::vector<PileView>& piles);

// Where the four frames of a card flight from `begin` to `end` put the block: at 0, 1/5, 2/5 and
// 3/5 of the way, in fixed point with 8 fraction bits; the final jump is left to the repaint.
std::array<POINT, 4> AnimationFrames(POINT begin, POINT end);

// ScaleX / ScaleY: a 96-dpi length at the given density.
constexpr int ScaleLength(int length, int dpi) {
    return (length * dpi + 48) / 96;
}

// The right-aligned box of the elapsed-time text in the client rectangle.
RECT TimerBox(const RECT& client, int dpiX, int dpiY);

// The clock text: minutes, ":" and two digits of seconds. A timed game counts down from its
// limit and stops at 0:00.
std::u16string ElapsedText(std::uint32_t elapsedSeconds, bool timedGame,
                           std::uint32_t limitMinutes);

}  // namespace field
