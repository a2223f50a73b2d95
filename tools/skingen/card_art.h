// The artwork of the generated skins: faces, backs and empty-pile marks for one card size.
#pragma once

#include <cstdint>

#include "canvas.h"
#include "skins/picture.h"

namespace skingen {

// The inks of one deck, by suit number.
struct DeckStyle {
    Rgb suitInk[4];
};

struct CardGeometry {
    int width = 0;
    int height = 0;
    int fanDown = 0;  // the part of a card left visible in a pile fanned down
};

constexpr int kBackDesigns = 4;

skins::Picture DrawFace(const DeckStyle& deck, const CardGeometry& g, int suit, int rank,
                        std::uint32_t key);
skins::Picture DrawBack(int design, const CardGeometry& g, std::uint32_t key);

// Empty-pile marks: the plain place, a faint card, a rank of any suit and a suit of any rank.
skins::Picture DrawPlainMark(const CardGeometry& g, std::uint32_t key);
skins::Picture DrawCardMark(const DeckStyle& deck, const CardGeometry& g, int suit, int rank,
                            std::uint32_t key);
skins::Picture DrawRankMark(const CardGeometry& g, int rank, std::uint32_t key);
skins::Picture DrawSuitMark(const CardGeometry& g, int suit, std::uint32_t key);

}  // namespace skingen
