// The arithmetic of the changes that pick cards out of a pile (moves and turns) and of where a
// move puts them: the engine carries the changes out with it and the field replays them with it,
// so the picture always shows the cards the engine moved.
#pragma once

#include <cstdint>

namespace engine {

// Positions [lo, hi) of a pile that a change's range names. They may reach outside the pile;
// only the cards inside are picked.
struct PositionRange {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
};

// By range mode, for a pile of `count` cards: 0 from `start` up to all but the top `number`
// cards; 1 `number` cards ending `start` below the top; 2 `number` cards from `start`; any
// other mode names nothing.
PositionRange RangeOf(int rangeMode, std::int32_t start, std::int32_t number, std::int32_t count);

// The cards of a pile of `count` cards that lie in the range: the first position and how many.
struct CardSpan {
    std::int32_t first = 0;
    std::int32_t number = 0;
};
CardSpan CardsIn(PositionRange range, std::int32_t count);

// Where a move puts its cards in a destination of `count` cards, counted after they left their
// pile: insert mode 1 `argument` below the top, 2 at index `argument`, any other mode at the
// range's lo.
std::int32_t InsertPosition(int insertMode, std::int32_t argument, std::int32_t count,
                            PositionRange range);

}  // namespace engine
