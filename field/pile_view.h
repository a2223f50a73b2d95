// The field's own copy of the piles: one PileView per pile holding one CardView per card, and
// the block of card size and piles that the navigator reads.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/game_definition.h"

namespace field {

// No pile, no card, or the place of an empty pile.
inline constexpr std::uint16_t kNone = 0xFFFF;

struct CardView {
    std::uint16_t id = 0;  // index into the game's cards
    int suit = 0;          // 0-3
    int rank = 0;          // 0-12
    bool faceUp = false;
};

// The fan direction, the position modes and the mark kind keep the engine's names and numbers
// (engine::FanDirection, engine::PlacementMode, engine::MarkKind): LoadPileViews copies them
// from the game definition as they are, except the reach mode (see there).
struct PileView {
    int x = 0;  // centre of the first card: pixels, or 160ths of the client size (proportional)
    int y = 0;
    int reach = 0;  // 0: unlimited
    // kPlaceFromStart (absolute), kPlaceProportional or kPlaceFromEnd (far edge).
    engine::PlacementMode reachMode = engine::kPlaceFromStart;
    int paintKey = 0;
    bool visible = true;
    engine::FanDirection fanDirection = engine::kFanStacked;
    engine::MarkKind markKind = engine::kMarkPlain;
    engine::PlacementMode xMode = engine::kPlaceFromStart;
    engine::PlacementMode yMode = engine::kPlaceFromStart;
    std::vector<CardView> cards;  // bottom card first
    int markRank = -1;  // kMarkCard: rank 0-12 or -1; kMarkIndexed: mark index in the low 16 bits
    int markSuit = -1;  // kMarkCard: suit 0-3 or -1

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
