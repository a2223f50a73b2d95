// Gap lists and focus bands of the magnified pile view.
#include <gtest/gtest.h>

#include <numeric>

#include "field/lens.h"

namespace field {
namespace {

// Checks how a closed-up pile is spread around one card without growing. LensGaps takes the span
// from first to last card and returns the gaps between neighbours, and BuildLens turns a pile into
// bands in which Hit finds a card.
TEST(LensGaps, WorkedExamples) {
    struct Case {
        int n, step, full, focus;
        std::vector<int> gaps;
    } cases[] = {
        {6, 9, 13, 2, {8, 8, 13, 8, 8}},
        {5, 10, 13, 0, {13, 9, 9, 9}},
        {7, 7, 13, 3, {5, 5, 7, 13, 7, 5}},
        {5, 8, 13, 4, {8, 8, 8, 8}},  // the last card: the closed-up pile
    };
    for (const Case& c : cases) {
        // For 7 cards the span is 6 x 7 = 42; the focus takes 13, and the other 29 pixels give
        // five gaps of 5 with the spare 4 split between the focus's neighbours.
        EXPECT_EQ(LensGaps(c.n, (c.n - 1) * c.step, c.full, c.focus), c.gaps)
            << "n " << c.n << " focus " << c.focus;
    }
}

TEST(LensGaps, EveryFocusKeepsTheSpanAndOpensItsGap) {
    for (int n = 5; n <= 20; ++n) {
        for (int step = 3; step < 13; ++step) {
            const int span = (n - 1) * step;
            // A span shorter than 13 cannot hold one full gap, as with 5 cards at step 3.
            if (span < 13) {
                continue;
            }
            // The last card is left out, having no gap after it.
            for (int f = 0; f < n - 1; ++f) {
                const std::vector<int> gaps = LensGaps(n, span, 13, f);
                EXPECT_EQ(std::accumulate(gaps.begin(), gaps.end(), 0), span)
                    << n << "/" << step << "/" << f;
                EXPECT_EQ(gaps[static_cast<std::size_t>(f)], 13) << n << "/" << step << "/" << f;
            }
        }
    }
}

TEST(BuildLens, BandsMeetAndFindTheFocus) {
    // Five cards closed up to 8 with full step 13, first card at (10, 20), 26 x 35 cards.
    const Lens lens = BuildLens(5, 10, 20, 8, 13, 26, 35);
    ASSERT_EQ(lens.bands.size(), 5u);
    EXPECT_EQ(lens.bands[0].top, 20);
    EXPECT_EQ(lens.bands[0].left, 10);
    EXPECT_EQ(lens.bands[0].right, 36);
    for (std::size_t i = 1; i < lens.bands.size(); ++i) {
        EXPECT_LE(lens.bands[i - 1].bottom, lens.bands[i].top) << i;
    }
    // The last card keeps its closed-up place, 4 x 8 below the first, and its band is a full card
    // high.
    EXPECT_EQ(lens.bands[4].top, 20 + 32);
    EXPECT_EQ(lens.bands[4].bottom, 20 + 32 + 35);
    EXPECT_EQ(lens.Hit(POINT{12, 21}), 0);
    EXPECT_EQ(lens.Hit(POINT{12, 80}), 4);
    EXPECT_EQ(lens.Hit(POINT{5, 21}), -1);
    EXPECT_EQ(lens.Hit(POINT{12, 200}), -1);
}

}  // namespace
}  // namespace field
