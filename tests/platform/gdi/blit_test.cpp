// Copies between pictures: clipping at every edge, nearest-pixel stretching, raster operations,
// the colour-keyed copy and the inverted highlight built from it.
#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "gdi/surface.h"
#include "gdi/window_dc.h"
#include "picture.h"

namespace {

using gdi_test::Art;
using gdi_test::Canvas;
using gdi_test::ColorOf;

const Art kSource = {
    "rgb#",
    "bry#",
    "gbro",
};

// What a plain copy of kSource at (x, y) from (sx, sy), w x h, leaves on a white 6 x 5 canvas:
// each destination pixel inside the rectangle and the canvas takes the source pixel it maps to,
// when that lies in the source.
Art ExpectedCopy(int x, int y, int w, int h, int sx, int sy) {
    Art out(5, std::string(6, '.'));
    for (int py = 0; py < 5; ++py) {
        for (int px = 0; px < 6; ++px) {
            const int qx = px - x + sx, qy = py - y + sy;
            if (px >= x && px < x + w && py >= y && py < y + h && qx >= 0 && qx < 4 && qy >= 0 &&
                qy < 3) {
                out[py][px] = kSource[qy][qx];
            }
        }
    }
    return out;
}

TEST(BitBlt, ClipsAtEveryEdgeOfTargetAndSource) {
    struct Case {
        int x, y, w, h, sx, sy;
    };
    const Case cases[] = {
        {1, 1, 4, 3, 0, 0},    // whole source inside
        {-2, -1, 4, 3, 0, 0},  // off the top-left of the target
        {4, 3, 4, 3, 0, 0},    // off the bottom-right of the target
        {0, 0, 6, 5, -1, -2},  // source rectangle starting before the source
        {0, 0, 6, 5, 2, 1},    // source rectangle running past the source
        {-3, -3, 20, 20, -3, -3},
        {2, 2, 0, 3, 0, 0},  // empty
        {-100000, -100000, 5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        Canvas source(kSource);
        Canvas target(6, 5, '.');
        EXPECT_TRUE(BitBlt(target.dc(), c.x, c.y, c.w, c.h, source.dc(), c.sx, c.sy, SRCCOPY));
        EXPECT_EQ(target.art(), ExpectedCopy(c.x, c.y, c.w, c.h, c.sx, c.sy))
            << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.sx << "," << c.sy;
    }
}

TEST(BitBlt, ScreenTargetKeepsToTheWindowsClip) {
    ce::gdi::ResizeScreen(6, 5);
    Canvas source(kSource);
    // The window's client area starts at screen (2, 1); only its first two columns are visible.
    HDC screen = ce::gdi::CreateScreenDC(nullptr, POINT{2, 1}, {RECT{2, 1, 4, 5}});
    EXPECT_TRUE(BitBlt(screen, -1, 0, 4, 3, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(gdi_test::ArtOf(ce::gdi::ScreenSurface()), (Art{
                                                             "......",
                                                             "..gb..",
                                                             "..ry..",
                                                             "..br..",
                                                             "......",
                                                         }));
    ce::gdi::ReleaseScreenDC(screen);
}

TEST(BitBlt, OverlappingCopyWithinOnePicture) {
    Canvas canvas({
        "rgbo#.",
        "......",
    });
    BitBlt(canvas.dc(), 1, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY);
    BitBlt(canvas.dc(), 0, 1, 4, 1, canvas.dc(), 2, 0, SRCCOPY);
    EXPECT_EQ(canvas.art(), (Art{"rrgbo#", "gbo#.."}));
}

TEST(BitBlt, RasterOperations) {
    struct Case {
        DWORD rop;
        char expected;  // destination 'r' combined with source 'y' (or no source)
    };
    const Case cases[] = {
        {SRCCOPY, 'y'},    {SRCINVERT, 'g'}, {SRCAND, 'r'},    {SRCPAINT, 'y'},
        {NOTSRCCOPY, 'b'}, {DSTINVERT, 'c'}, {BLACKNESS, '#'}, {WHITENESS, '.'},
    };
    for (const Case& c : cases) {
        Canvas source({"y"});
        Canvas target({"rr"});
        EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
        EXPECT_EQ(target.art(), Art{std::string{c.expected} + "r"}) << std::hex << c.rop;
    }
    Canvas target({"r"});
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, target.dc(), 0, 0, 0x12345678));
    // Operations without a source need none.
    EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(target.art(), Art{"c"});
}

TEST(StretchBlt, NearestPixel) {
    struct Case {
        Art source;
        int x, y, w, h, sw, sh;
        Art expected;
    };
    const Case cases[] = {
        {{"rg", "by"}, 0, 0, 4, 4, 2, 2, {"rrgg", "rrgg", "bbyy", "bbyy"}},
        {{"rgby", "oo##", "....", "mmnn"}, 0, 0, 2, 2, 4, 4, {"o#", "mn"}},
        {{"rgb"}, 0, 0, 3, 1, -3, 1, {"...."}},  // reaches left of the source: nothing
        {{"rgb"}, 3, 0, -3, 1, 3, 1, {"bgr."}},  // mirrored
        {{"rg", "by"}, -2, -1, 4, 4, 2, 2, {"gg..", "yy..", "yy..", "...."}},
    };
    for (const Case& c : cases) {
        Canvas source(c.source);
        Canvas target(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()),
                      '.');
        EXPECT_TRUE(
            StretchBlt(target.dc(), c.x, c.y, c.w, c.h, source.dc(), 0, 0, c.sw, c.sh, SRCCOPY));
        EXPECT_EQ(target.art(), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

// A card-like picture: magenta outside the rounded outline, a near-magenta pixel inside that
// must not be taken for the key.
const Art kCard = {
    "m##m",
    "#rn#",
    "#by#",
    "m##m",
};

TEST(TransparentImage, LeavesOutExactlyTheKeyColour) {
    Canvas card(kCard);
    for (HANDLE source : {static_cast<HANDLE>(card.dc()), static_cast<HANDLE>(card.bitmap())}) {
        Canvas target(6, 5, 'o');
        EXPECT_TRUE(TransparentImage(target.dc(), 1, 1, 4, 4, source, 0, 0, 4, 4, ColorOf('m')));
        EXPECT_EQ(target.art(), (Art{
                                    "oooooo",
                                    "oo##oo",
                                    "o#rn#o",
                                    "o#by#o",
                                    "oo##oo",
                                }));
    }
}

TEST(TransparentImage, StretchesAndClips) {
    Canvas card({"mr", "bm"});
    Canvas target(4, 3, '.');
    EXPECT_TRUE(TransparentImage(target.dc(), -1, -1, 4, 4, card.dc(), 0, 0, 2, 2, ColorOf('m')));
    EXPECT_EQ(target.art(), (Art{".rr.", "b...", "b..."}));
}

TEST(TransparentImage, HighlightInvertsThePictureAndKeepsTheOutline) {
    // Invert the picture in place, copy it with the inverted key, invert it back.
    Canvas card(kCard);
    Canvas target(4, 4, 'o');
    const RECT whole{0, 0, 4, 4};
    ASSERT_TRUE(InvertRect(card.dc(), &whole));
    const COLORREF key = ColorOf('m');
    const COLORREF invertedKey =
        RGB(255 - GetRValue(key), 255 - GetGValue(key), 255 - GetBValue(key));
    EXPECT_TRUE(TransparentImage(target.dc(), 0, 0, 4, 4, card.dc(), 0, 0, 4, 4, invertedKey));
    ASSERT_TRUE(InvertRect(card.dc(), &whole));
    EXPECT_EQ(target.art(), (Art{"o..o", ".cN.", ".yb.", "o..o"}));
    EXPECT_EQ(card.art(), kCard);
}

TEST(InvertRect, InvertsInsideTheRectangleAndClip) {
    Canvas canvas({
        "rgbo",
        "#.mO",
    });
    const RECT r{-1, 0, 3, 9};
    EXPECT_TRUE(InvertRect(canvas.dc(), &r));
    EXPECT_EQ(canvas.art(), (Art{"cmyo", ".#gO"}));
    EXPECT_TRUE(InvertRect(canvas.dc(), &r));
    EXPECT_EQ(canvas.art(), (Art{"rgbo", "#.mO"}));
}

}  // namespace
