// The field's pile copies built from pile and card states that need not come from play.
#include "field/layout_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Feeds LoadPileViews hand-built definitions and pile states, with no game behind them, and reads
// the resulting views. The first test covers the rank and suit words of a card mark, including
// values no card has. The second covers the small numeric kinds of a pile: fan, position modes,
// mark and reach mode. Both pass an empty card list, so only the fields of the piles themselves
// are in play.
TEST(LayoutLoader, CardMarkWordsOfAnySizeGiveAMarkOrAny) {
    struct Case {
        std::uint32_t rank;
        std::uint32_t suit;
        int viewRank;
        int viewSuit;
    };
    // Ranks from 1 and suits from 1 move down by one, and 0 becomes -1. The range check has to see
    // the whole word: 0x101 cut to a byte would pass as suit 1, and 0x7FFFFFFF needs an upper
    // bound, as it is positive even as an int.
    const Case cases[] = {
        {0, 0, -1, -1},
        {1, 4, 0, 3},
        {13, 0, 12, -1},
        {0x80000000u, 0x80000000u, -1, -1},  // int(x) - 1 would overflow
        {0xFFFFFFFFu, 0x7FFFFFFFu, -1, -1},
        {0x100, 0x101, -1, -1},
    };
    engine::GameDefinition definition;
    definition.piles.resize(1);
    definition.piles[0].markKind = engine::kMarkCard;
    for (const Case& c : cases) {
        engine::PileState pile;
        pile.markRank = c.rank;
        pile.markSuit = c.suit;
        field::FieldLayout layout;
        field::LoadPileViews(definition, std::vector<engine::PileState>{pile}, {}, layout);
        ASSERT_EQ(layout.piles.size(), 1u);
        EXPECT_EQ(layout.piles[0].markRank, c.viewRank) << c.rank;
        EXPECT_EQ(layout.piles[0].markSuit, c.viewSuit) << c.suit;
    }
}

// The fan direction, the position modes and the mark kind reach the field with the engine's
// values; the reach mode keeps 0 and 1 and turns every other mode into the far edge.
TEST(LayoutLoader, PileKindsKeepTheEnginesValues) {
    engine::GameDefinition definition;
    definition.piles.resize(5);
    for (std::uint8_t p = 0; p < 5; ++p) {
        definition.piles[p].fanDirection = p;
        definition.piles[p].xMode = static_cast<std::uint8_t>(p % 4);
        // y runs against x, so the two modes differ in every pile (0 and 3, 1 and 2, and so on)
        // and a swapped copy would fail.
        definition.piles[p].yMode = static_cast<std::uint8_t>(3 - p % 4);
        definition.piles[p].markKind = static_cast<std::uint8_t>(p % 4);
        // Not reduced modulo 4, so the last pile carries 4, a value outside the four placement
        // modes.
        definition.piles[p].reachMode = p;
    }
    field::FieldLayout layout;
    field::LoadPileViews(definition, std::vector<engine::PileState>(5), {}, layout);
    ASSERT_EQ(layout.piles.size(), 5u);
    // The tables list the enumerators by numeric value, so the index is the stored number;
    // renumbering an enumerator breaks the match.
    const engine::FanDirection fans[] = {engine::kFanStacked, engine::kFanLeft, engine::kFanRight,
                                         engine::kFanUp, engine::kFanDown};
    const engine::PlacementMode modes[] = {engine::kPlaceFromStart, engine::kPlaceProportional,
                                           engine::kPlaceFromCentre, engine::kPlaceFromEnd};
    const engine::MarkKind marks[] = {engine::kMarkPlain, engine::kMarkNone, engine::kMarkCard,
                                      engine::kMarkIndexed};
    const engine::PlacementMode reaches[] = {engine::kPlaceFromStart, engine::kPlaceProportional,
                                             engine::kPlaceFromEnd, engine::kPlaceFromEnd,
                                             engine::kPlaceFromEnd};
    for (std::size_t p = 0; p < 5; ++p) {
        const field::PileView& view = layout.piles[p];
        EXPECT_EQ(view.fanDirection, fans[p]) << p;
        EXPECT_EQ(view.xMode, modes[p % 4]) << p;
        EXPECT_EQ(view.yMode, modes[3 - p % 4]) << p;
        EXPECT_EQ(view.markKind, marks[p % 4]) << p;
        EXPECT_EQ(view.reachMode, reaches[p]) << p;
    }
}

}  // namespace
