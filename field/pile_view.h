// The field's own copy of the piles: one PileView per pile holding one CardView per card, and
// the block of card size and piles that the navigator reads.
#pragma once

#include <cstdint>
#include <vector>

namespace field {

// No pile, no card, or the place of an empty pile.
inline constexpr std::uint16_t kNone = 0xFFFF;

struct CardView {
    std::uint16_t id = 0;  // index into the game's cards
    int suit = 0;          // 0-3
    int rank = 0;          // 0-12
    bool faceUp = false;
};

enum FanDirection : int { kStacked = 0, kFanLeft = 1, kFanRight = 2, kFanUp = 3, kFanDown = 4 };
enum PositionMode : int { kAbsolute = 0, kProportional = 1, kCentred = 2, kFarEdge = 3 };
enum MarkKind : int { kMarkGeneric = 0, kMarkNothing = 1, kMarkCard = 2, kMarkIndexed = 3 };

struct PileView {
    int x = 0;  // centre of the first card: pixels, or 160ths of the client size (proportional)
    int y = 0;
    int reach = 0;  // 0: unlimited
    int reachMode = kAbsolute;
    int paintKey = 0;
    bool visible = true;
    int fanDirection = kStacked;
    int markKind = kMarkGeneric;
    int xMode = kAbsolute;
    int yMode = kAbsolute;
    std::vector<CardView> cards;  // bottom card first
    int markRank = -1;            // kind 2: rank 0-12 or -1; kind 3: mark index in the low 16 bits
    int markSuit = -1;

    int Count() const { return static_cast<int>(cards.size()); }
};

// Card size and piles, as the field lays them out.
struct FieldLayout {
    std::uint32_t sizeClass = 0;  // 0 small cards, 1 large cards
    int cardWidth = 0;
    int cardHeight = 0;
    int fanAcross = 0;  // full distance between overlapping cards fanned sideways
    int fanDown = 0;    // and fanned up or down
    std::vector<PileView> piles;
};

}  // namespace field
