// Rectangle arithmetic.
#include <gtest/gtest.h>

#include "ce/gdi.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

TEST(Rects, IntersectUnionSubtract) {
    struct Case {
        RECT a, b;
        BOOL intersects;
        RECT intersection;
        RECT unionOf;
        BOOL remains;
        RECT difference;  // a - b
    };
    const Case cases[] = {
        // overlapping corners: the difference is a itself, not a rectangle with a notch
        {{0, 0, 10, 10},
         {5, 5, 15, 15},
         TRUE,
         {5, 5, 10, 10},
         {0, 0, 15, 15},
         TRUE,
         {0, 0, 10, 10}},
        // b takes the bottom of a across its whole width
        {{0, 0, 10, 10},
         {-1, 6, 11, 20},
         TRUE,
         {0, 6, 10, 10},
         {-1, 0, 11, 20},
         TRUE,
         {0, 0, 10, 6}},
        // b takes the left of a across its whole height
        {{0, 0, 10, 10},
         {-5, 0, 3, 10},
         TRUE,
         {0, 0, 3, 10},
         {-5, 0, 10, 10},
         TRUE,
         {3, 0, 10, 10}},
        // b covers a
        {{2, 2, 4, 4}, {0, 0, 9, 9}, TRUE, {2, 2, 4, 4}, {0, 0, 9, 9}, FALSE, {0, 0, 0, 0}},
        // touching edges do not intersect
        {{0, 0, 5, 5}, {5, 0, 9, 5}, FALSE, {0, 0, 0, 0}, {0, 0, 9, 5}, TRUE, {0, 0, 5, 5}},
        // an empty rectangle adds nothing to a union
        {{3, 3, 3, 8}, {1, 1, 2, 2}, FALSE, {0, 0, 0, 0}, {1, 1, 2, 2}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RECT r;
        EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.intersects);
        EXPECT_TRUE(Same(r, c.intersection));
        EXPECT_TRUE(UnionRect(&r, &c.a, &c.b));
        EXPECT_TRUE(Same(r, c.unionOf));
        EXPECT_EQ(SubtractRect(&r, &c.a, &c.b), c.remains);
        EXPECT_TRUE(Same(r, c.difference))
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(Rects, PointsAndMoves) {
    const RECT r{10, 20, 30, 40};
    EXPECT_TRUE(PtInRect(&r, POINT{10, 20}));
    EXPECT_FALSE(PtInRect(&r, POINT{30, 25}));  // right and bottom edges are outside
    EXPECT_FALSE(PtInRect(&r, POINT{15, 40}));
    RECT m = r;
    OffsetRect(&m, -10, 5);
    EXPECT_TRUE(Same(m, RECT{0, 25, 20, 45}));
    InflateRect(&m, 2, -3);
    EXPECT_TRUE(Same(m, RECT{-2, 28, 22, 42}));
    EXPECT_FALSE(IsRectEmpty(&m));
    SetRectEmpty(&m);
    EXPECT_TRUE(IsRectEmpty(&m));
    SetRect(&m, 5, 5, 4, 9);
    EXPECT_TRUE(IsRectEmpty(&m));  // right before left
    CopyRect(&m, &r);
    EXPECT_TRUE(Same(m, r));
    EXPECT_FALSE(IntersectRect(nullptr, &r, &r));
}

}  // namespace
