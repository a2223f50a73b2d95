/*
 * Turns the design positions of piles into client pixels and spreads each pile's cards within the
 * room at hand. ComputePileGeometry places the first card, asks PileReach how far the fan may run
 * and divides the tighter of reach and client room by the number of gaps. CardPosition then needs
 * that same geometry and an unchanged card count to place single cards. Paint order, flight
 * frames, timer box and clock text are separate calculations, and nothing here keeps state between
 * calls.
 */
#include "field/geometry.h"

#include <algorithm>
#include <string>

#include "records/time_text.h"

namespace field {

// With a client length of 240, a value of 80 gives 120 when proportional (80 * 240 / 160), 120
// from the centre (80 + 40) and 160 from the end (80 + 80). Any other mode takes the value as
// pixels.
int PositionToPixels(int value, engine::PlacementMode mode, int size) {
    switch (mode) {
        case engine::kPlaceProportional:
            return value * size / kDesignLength;
        case engine::kPlaceFromCentre:
            return value + (size - kDesignLength) / 2;
        case engine::kPlaceFromEnd:
            return value + size - kDesignLength;
        default:
            return value;
    }
}

namespace {

bool Across(engine::FanDirection fan) {
    return fan == engine::kFanLeft || fan == engine::kFanRight;
}
bool Down(engine::FanDirection fan) {
    return fan == engine::kFanUp || fan == engine::kFanDown;
}

// The design card lengths the loader scales positions with.
int DesignCardLength(std::uint32_t sizeClass, bool across) {
    if (sizeClass != 0) {
        return across ? 18 : 24;
    }
    return across ? 15 : 21;
}

}  // namespace

int PileReach(const PileView& pile, const FieldLayout& layout, int clientWidth, int clientHeight) {
    if (pile.reach == 0) {
        return kUnlimitedReach;
    }
    // A reach counted from the start is already in pixels, so neither the client size nor the card
    // size changes it.
    if (pile.reachMode == engine::kPlaceFromStart) {
        return pile.reach;
    }
    const bool across = Across(pile.fanDirection);
    // Without a fan axis there is no client length to convert against.
    if (!across && !Down(pile.fanDirection)) {
        return pile.reach;
    }
    const int size = across ? clientWidth : clientHeight;
    int reach = PositionToPixels(pile.reach, pile.reachMode, size);
    if (pile.reachMode == engine::kPlaceProportional) {
        const int card = across ? layout.cardWidth : layout.cardHeight;
        // A proportional reach includes the last card's own length; taking it off leaves the room
        // for the steps.
        reach -= card;
        const engine::PlacementMode axisMode = across ? pile.xMode : pile.yMode;
        if (axisMode != engine::kPlaceProportional) {
            // Screens small in cards: the fan gives up room in proportion to the pile's place.
            const long long k = DesignCardLength(layout.sizeClass, across);
            const long long cardDesign = static_cast<long long>(card) * kDesignLength;
            // Example with size class 0, fanned across, client width 240, card width 30: 240 * 15
            // = 3600 is below 30 * 160 = 4800. A pile at pixel 80 then loses 80 * 1200 / 4800 = 20
            // pixels of reach.
            if (size * k < cardDesign) {
                const long long position = across
                                               ? PositionToPixels(pile.x, pile.xMode, clientWidth)
                                               : PositionToPixels(pile.y, pile.yMode, clientHeight);
                reach -= static_cast<int>(position * (cardDesign - size * k) / cardDesign);
            }
        }
    }
    return reach;
}

PileGeometry ComputePileGeometry(const PileView& pile, const FieldLayout& layout, int clientWidth,
                                 int clientHeight) {
    PileGeometry g;
    // The pile's position names the centre of its first card, hence half a card off for the
    // corner.
    g.left = PositionToPixels(pile.x, pile.xMode, clientWidth) - (layout.cardWidth >> 1);
    g.top = PositionToPixels(pile.y, pile.yMode, clientHeight) - (layout.cardHeight >> 1);
    const int n = pile.Count();
    // Returning here keeps the step at 0 and the divisions by n - 1 below away from zero.
    if (n < 2) {
        return g;
    }
    const int reach = PileReach(pile, layout, clientWidth, clientHeight);
    switch (pile.fanDirection) {
        case engine::kFanLeft:
            g.dx = -std::min(layout.fanAcross, std::min(g.left, reach) / (n - 1));
            break;
        case engine::kFanRight:
            // Room runs from the first card's right edge to the client edge. With 110 pixels left
            // and 12 cards, 110 / 11 = 10 replaces a normal step of 14.
            g.dx = std::min(layout.fanAcross,
                            std::min(clientWidth - layout.cardWidth - g.left, reach) / (n - 1));
            break;
        case engine::kFanUp:
            g.dy = -std::min(layout.fanDown, std::min(g.top, reach) / (n - 1));
            break;
        case engine::kFanDown:
            g.dy = std::min(layout.fanDown,
                            std::min(clientHeight - layout.cardHeight - g.top, reach) / (n - 1));
            break;
        default:
            break;
    }
    return g;
}

// A lone stacked card gets no offset; the extra pixel needs a card beneath it.
POINT CardPosition(const PileView& pile, const PileGeometry& geometry, int index) {
    if (pile.fanDirection == engine::kFanStacked) {
        const bool top = pile.Count() >= 2 && index == pile.Count() - 1;
        return POINT{geometry.left, geometry.top + (top ? 1 : 0)};
    }
    return POINT{geometry.left + index * geometry.dx, geometry.top + index * geometry.dy};
}

std::vector<std::uint16_t> BuildPaintOrder(const std::vector<PileView>& piles) {
    std::vector<std::uint16_t> order(piles.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint16_t>(i);
    }
    // Only indexes are sorted, so the piles keep their places and pile numbers held elsewhere stay
    // valid.
    std::stable_sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) {
        return piles[a].paintKey < piles[b].paintKey;
    });
    return order;
}

std::array<POINT, 4> AnimationFrames(POINT begin, POINT end) {
    std::array<POINT, 4> frames{};
    int x = begin.x * 256;
    int y = begin.y * 256;
    // Multiplying before dividing keeps the fraction: over 7 pixels the step is 358, and the
    // frames land at 0, 1, 2 and 4.
    const int stepX = (end.x - begin.x) * 256 / 5;
    const int stepY = (end.y - begin.y) * 256 / 5;
    for (POINT& frame : frames) {
        frame = POINT{x >> 8, y >> 8};
        x += stepX;
        y += stepY;
    }
    return frames;
}

// At 96 dpi the box is 60 wide and 20 high, ending 10 pixels before the right edge; at 192 dpi
// these double.
RECT TimerBox(const RECT& client, int dpiX, int dpiY) {
    return RECT{client.right - ScaleLength(70, dpiX), client.bottom - ScaleLength(20, dpiY),
                client.right - ScaleLength(10, dpiX), client.bottom};
}

std::u16string ElapsedText(std::uint32_t elapsedSeconds, bool timedGame,
                           std::uint32_t limitMinutes) {
    std::uint64_t seconds = elapsedSeconds;
    if (timedGame) {
        // Widening first stops the product from wrapping, and comparing before subtracting keeps
        // an overrun game at 0. A 5 minute limit after 130 seconds leaves 170, shown as 2:50.
        const std::uint64_t limit = static_cast<std::uint64_t>(limitMinutes) * 60;
        seconds = limit > elapsedSeconds ? limit - elapsedSeconds : 0;
    }
    return records::MinutesSecondsText(static_cast<std::uint32_t>(seconds));
}

}  // namespace field
