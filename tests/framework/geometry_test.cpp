// Rectangles, points and sizes behave as the platform's functions of the same names.
#include "framework/geometry.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic of CeRect, CePoint and CeSize on small fixed values. Where a rectangle is
// changed in steps, each expected value builds on the one before.
TEST(CeRect, MeasuresAndTestsPointsWithOpenRightAndBottomEdges) {
    const CeRect r(10, 20, 50, 80);
    EXPECT_EQ(r.Width(), 40);
    EXPECT_EQ(r.Height(), 60);
    EXPECT_EQ(r.CenterPoint(), CePoint(30, 50));
    struct Case {
        CePoint p;
        bool inside;
    };
    // The corner (10, 20) belongs to the rectangle, but x = 50 and y = 80 do not, so (49, 79) is
    // the last point inside.
    const Case cases[] = {{{10, 20}, true},  {{49, 79}, true}, {{50, 40}, false},
                          {{30, 80}, false}, {{9, 40}, false}, {{30, 19}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(CeRect, InflatesOffsetsIntersectsAndJoins) {
    CeRect r(10, 10, 20, 20);
    r.InflateRect(2, 3);
    // Every edge moves outwards: 10 - 2 and 10 - 3 give the corner (8, 7), 20 + 2 and 20 + 3 give
    // (22, 23).
    EXPECT_EQ(r, CeRect(8, 7, 22, 23));
    r.OffsetRect(-8, 1);
    EXPECT_EQ(r, CeRect(0, 8, 14, 24));
    EXPECT_EQ(r + CePoint(1, 1), CeRect(1, 9, 15, 25));

    EXPECT_EQ(CeRect(0, 0, 10, 10) & CeRect(5, 5, 20, 20), CeRect(5, 5, 10, 10));
    EXPECT_EQ(CeRect(0, 0, 10, 10) & CeRect(10, 0, 20, 10), CeRect()) << "touching: empty";
    EXPECT_EQ(CeRect(0, 0, 10, 10) | CeRect(5, 5, 20, 20), CeRect(0, 0, 20, 20));
    EXPECT_EQ(CeRect() | CeRect(5, 5, 20, 20), CeRect(5, 5, 20, 20)) << "empty is ignored";
}

TEST(CePointAndSize, Arithmetic) {
    EXPECT_EQ(CePoint(3, 4) + CePoint(1, 2), CePoint(4, 6));
    EXPECT_EQ(CePoint(3, 4) - CePoint(1, 2), CePoint(2, 2));
    EXPECT_EQ(CeSize(3, 4) + CeSize(1, 2), CeSize(4, 6));
    // Right and bottom are corner plus size: 2 + 4 = 6 and 3 + 5 = 8.
    EXPECT_EQ(CeRect(CePoint(2, 3), CeSize(4, 5)), CeRect(2, 3, 6, 8));
}

}  // namespace
