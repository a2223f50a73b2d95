// Pens, lines and rectangles, pixel by pixel.
#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "picture.h"

namespace {

using gdi_test::Art;
using gdi_test::Canvas;
using gdi_test::ColorOf;

struct Line {
    int x0, y0, x1, y1;
};

// Draws every line with the same black pen on a white canvas that is always 7 rows high. Each line
// starts with its own MoveToEx, so consecutive lines are not joined.
Art DrawLines(int width, std::initializer_list<Line> lines, int penWidth) {
    Canvas canvas(width, 7, '.');
    HPEN pen = CreatePen(PS_SOLID, penWidth, ColorOf('#'));
    HGDIOBJ previous = SelectObject(canvas.dc(), pen);
    for (const Line& l : lines) {
        MoveToEx(canvas.dc(), l.x0, l.y0, nullptr);
        LineTo(canvas.dc(), l.x1, l.y1);
    }
    // The pen must be out of the DC before it is deleted; a selected pen cannot be deleted.
    SelectObject(canvas.dc(), previous);
    DeleteObject(pen);
    return canvas.art();
}

TEST(Lines, OnePixelPenLeavesOutTheEndPoint) {
    // The first line paints columns 1 to 6 of row 1; column 7 there comes from the vertical line,
    // which itself stops at row 4. The slanted line paints (0,6), (1,5), (2,5) and (3,4) but not
    // its end (4,4).
    EXPECT_EQ(DrawLines(9, {{1, 1, 7, 1}, {7, 1, 7, 5}, {0, 6, 4, 4}}, 1), (Art{
                                                                               ".........",
                                                                               ".#######.",
                                                                               ".......#.",
                                                                               ".......#.",
                                                                               "...#...#.",
                                                                               ".##......",
                                                                               "#........",
                                                                           }));
    // Width 0 is one pixel too.
    EXPECT_EQ(DrawLines(9, {{1, 1, 7, 1}}, 0)[1], ".######..");
}

TEST(Lines, ThreePixelPenCoversBothEndsAndBothSides) {
    // The pen adds one pixel on each side and beyond each end, so the line from x 2 to 7 covers
    // columns 1 to 8 and rows 1 to 3. The second line has no length and still leaves a full 3 by 3
    // block.
    EXPECT_EQ(DrawLines(10, {{2, 2, 7, 2}, {2, 5, 2, 5}}, 3), (Art{
                                                                  "..........",
                                                                  ".########.",
                                                                  ".########.",
                                                                  ".########.",
                                                                  ".###......",
                                                                  ".###......",
                                                                  ".###......",
                                                              }));
}

TEST(Lines, FarReachingLinesDrawTheirVisiblePart) {
    // Each line spans 4,000,000,000 pixels, more than a 32-bit int holds, so both the arithmetic
    // and the clipping to the 4 by 7 canvas are put to the test.
    EXPECT_EQ(DrawLines(4, {{-2000000000, 3, 2000000000, 3}, {2, -2000000000, 2, 2000000000}}, 1),
              (Art{"..#.", "..#.", "..#.", "####", "..#.", "..#.", "..#."}));
}

TEST(Lines, NullPenDrawsNothingButMoves) {
    Canvas canvas(4, 2, '.');
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc(), 3, 0));
    POINT at{};
    // MoveToEx hands back the position it replaces, which shows that LineTo advanced to x 3
    // although nothing was painted.
    MoveToEx(canvas.dc(), 0, 0, &at);
    EXPECT_EQ(at.x, 3);
    EXPECT_EQ(canvas.art(), (Art{"....", "...."}));
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

TEST(Rectangle, OutlineWithThePenFillWithTheBrush) {
    struct Case {
        int pen;    // stock pen, or a pen width for a black pen
        int brush;  // stock brush
        RECT r;
        Art expected;
    };
    // Right and bottom are exclusive: {1, 1, 5, 4} outlines columns 1 to 4 and rows 1 to 3.
    // Without a pen the fill stops one pixel earlier, at column 3 and row 2. Swapped corners give
    // the same rectangle. In the fourth case the 3 pixel borders meet and leave no room for grey,
    // and a rectangle of zero width draws nothing, not even its wide outline.
    const Case cases[] = {
        {BLACK_PEN, GRAY_BRUSH, {1, 1, 5, 4}, {"......", ".####.", ".#oo#.", ".####.", "......"}},
        {NULL_PEN, GRAY_BRUSH, {1, 1, 5, 4}, {"......", ".ooo..", ".ooo..", "......", "......"}},
        {BLACK_PEN, NULL_BRUSH, {5, 4, 1, 1}, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {-3, GRAY_BRUSH, {1, 1, 6, 5}, {"######", "######", "######", "######", "######"}},
        {-3, GRAY_BRUSH, {2, 2, 2, 4}, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        Canvas canvas(6, 5, '.');
        // A negative entry is the width of a pen made here, so -3 gives 3 pixels; other entries
        // name a stock pen and leave own null.
        HPEN own = c.pen < 0 ? CreatePen(PS_SOLID, -c.pen, ColorOf('#')) : nullptr;
        SelectObject(canvas.dc(), own ? static_cast<HGDIOBJ>(own) : GetStockObject(c.pen));
        SelectObject(canvas.dc(), GetStockObject(c.brush));
        EXPECT_TRUE(Rectangle(canvas.dc(), c.r.left, c.r.top, c.r.right, c.r.bottom));
        EXPECT_EQ(canvas.art(), c.expected) << c.pen << " " << c.brush;
        // Puts a stock pen back first, so that own is no longer selected when it is deleted.
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
        DeleteObject(own);
    }
}

TEST(Rectangle, WidePenOutlineIsCentredOnTheEdge) {
    Canvas canvas(9, 8, '.');
    HPEN pen = CreatePen(PS_SOLID, 3, ColorOf('#'));
    SelectObject(canvas.dc(), pen);
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    // The edge runs along columns 1 and 7 and rows 1 and 6. One more pixel on either side makes
    // the bands columns 0 to 2 and 6 to 8, rows 0 to 2 and 5 to 7, leaving a 3 by 2 interior.
    Rectangle(canvas.dc(), 1, 1, 8, 7);
    EXPECT_EQ(canvas.art(), (Art{
                                "#########",
                                "#########",
                                "#########",
                                "###...###",
                                "###...###",
                                "#########",
                                "#########",
                                "#########",
                            }));
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

}  // namespace
