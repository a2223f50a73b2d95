// The field's pile copies built from pile and card states that need not come from play.
#include "field/layout_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(LayoutLoader, CardMarkWordsOfAnySizeGiveAMarkOrAny) {
    struct Case {
        std::uint32_t rank;
        std::uint32_t suit;
        int viewRank;
        int viewSuit;
    };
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
    definition.piles[0].markKind = field::kMarkCard;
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

}  // namespace
