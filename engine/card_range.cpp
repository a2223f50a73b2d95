/*
 * Turns a change's range and insert settings into pile positions by arithmetic alone; RangeOf may
 * overshoot the pile, and CardsIn trims its result to existing cards.
 */
#include "engine/card_range.h"

#include <algorithm>

namespace engine {

PositionRange RangeOf(int rangeMode, std::int32_t start, std::int32_t number, std::int32_t count) {
    switch (rangeMode) {
        case 0:
            return {start, count - number};
        case 1:
            // Of 10 cards, number 3 and start 2 give [5, 8), which leaves out the top two.
            return {count - number - start, count - start};
        case 2:
            return {start, start + number};
        default:
            return {};
    }
}

CardSpan CardsIn(PositionRange range, std::int32_t count) {
    const std::int32_t first = std::clamp(range.lo, 0, std::max(count, 0));
    // With first as the lower bound, a reversed range comes out empty instead of negative.
    const std::int32_t end = std::clamp(range.hi, first, std::max(count, 0));
    return {first, end - first};
}

std::int32_t InsertPosition(int insertMode, std::int32_t argument, std::int32_t count,
                            PositionRange range) {
    switch (insertMode) {
        case 1:
            return count - argument;
        case 2:
            return argument;
        default:
            return range.lo;
    }
}

}  // namespace engine
