/*
 * Draws text into small in-memory surfaces and judges the result by the pixels that changed. A
 * canvas ties a surface to a device context, the drawing calls go through it, and the bounding box
 * and darkness of the ink are then compared with the font's metrics, so the expectations follow
 * the font. Some tests draw a second canvas as a reference and compare the two. The last test only
 * feeds in extreme coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "ce/font.h"
#include "gdi/dc.h"
#include "text/font_instance.h"
#include "text/text_draw.h"

namespace ce::text {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The tests pass negative heights and take the absolute value as the em size, so -11 means an em
// of 11 pixels.
std::shared_ptr<FontInstance> Font(int height, int weight = 400, std::u16string face = u"Tahoma") {
    FontRequest request;
    request.face = face;
    request.height = height;
    request.weight = weight;
    return FontInstance::Get(request);
}

// A surface with a DC over it that may draw everywhere; black text on white, transparent.
struct Canvas {
    gdi::Surface surface;
    gdi::DeviceContext dc;

    // The context points at this object's own surface. A copied or moved canvas would still refer
    // to the surface of the old one, so use each canvas where it was created.
    explicit Canvas(int width = 160, int height = 60, std::uint32_t fill = kWhite) {
        surface.width = width;
        surface.height = height;
        // Widened before multiplying, so that the product is computed as size_t.
        surface.pixels.assign(static_cast<std::size_t>(width) * height, fill);
        dc.surface = &surface;
        dc.clip = {{0, 0, width, height}};
        dc.backgroundMode = 1;
    }
    std::uint32_t At(int x, int y) const { return surface.pixels[y * surface.width + x]; }

    // Takes the rectangle by value, so nothing the call writes into it reaches the caller. Use
    // Measure when the adjusted rectangle is wanted.
    int Draw(FontInstance& font, std::u16string_view text, RECT rect, UINT format) {
        return Measure(font, text, rect, format);
    }
    // The same call as Draw. It is DT_CALCRECT in the format that makes it measure without
    // drawing, and the result comes back through the rectangle.
    int Measure(FontInstance& font, std::u16string_view text, RECT& rect, UINT format) {
        bool drew = false;
        return DrawTextOn(dc, TextStyle{font}, text, rect, format, drew);
    }
};

struct InkBox {
    // The start values lie beyond the canvases used here, so the first inked pixel replaces all
    // four. While nothing is found, right stays -1, which is what Empty tests.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // right/bottom exclusive
    long darkness = 0;
    bool Empty() const { return right < 0; }
};

// Every pixel that differs from the background counts, however faint. Darkness adds up 255 minus
// the low byte: a black pixel adds 255, one of 0x80 adds 127 and white adds nothing. It is
// therefore meaningful for black text on white.
InkBox InkOf(const Canvas& canvas, std::uint32_t background = kWhite) {
    InkBox box;
    for (int y = 0; y < canvas.surface.height; ++y) {
        for (int x = 0; x < canvas.surface.width; ++x) {
            const std::uint32_t p = canvas.At(x, y);
            if (p != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
                box.darkness += 255 - static_cast<long>(p & 0xFF);
            }
        }
    }
    return box;
}

TEST(TextRender, GlyphsSitOnTheBaselineAtTheirSize) {
    for (int height : {-11, -15, -21}) {
        SCOPED_TRACE(height);
        auto font = Font(height);
        const FontMetrics& m = font->Metrics();
        Canvas canvas(200, 60);
        canvas.Draw(*font, u"HHH", {10, 5, 190, 55}, DT_NOPREFIX);
        const InkBox ink = InkOf(canvas);
        ASSERT_FALSE(ink.Empty());
        const int baseline = 5 + m.ascent;
        EXPECT_EQ(ink.bottom, baseline);  // flat feet end on the baseline
        // Capitals of these faces are 70-76 % of the em, so their ink is that tall.
        const int em = -height;
        // Integer bounds with one pixel of rounding room at the top. For an em of 21 they are 1428
        // / 100 = 14 and 1638 / 100 + 1 = 17 rows.
        EXPECT_GE(ink.bottom - ink.top, em * 68 / 100);
        EXPECT_LE(ink.bottom - ink.top, em * 78 / 100 + 1);
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.left, 10 + em / 4);
        // The ink may stay inside the three advances by up to a quarter em at either end, which
        // leaves room for the side bearings of the outer letters.
        const int advance = 3 * font->Advance(U'H');
        EXPECT_LE(ink.right, 10 + advance);
        EXPECT_GE(ink.right, 10 + advance - em / 4);
    }
}

TEST(TextRender, DescendersGoBelowTheBaselineWithinTheCell) {
    auto font = Font(-15);
    const FontMetrics& m = font->Metrics();
    Canvas canvas;
    canvas.Draw(*font, u"gjpqy", {4, 4, 150, 50}, 0);
    const InkBox ink = InkOf(canvas);
    // The descenders must pass the baseline, yet stay within the cell that starts at the
    // rectangle's top, 4.
    EXPECT_GT(ink.bottom, 4 + m.ascent);
    EXPECT_LE(ink.bottom, 4 + m.height);
}

TEST(TextRender, AlignedTextEndsAndCentresWhereAsked) {
    auto font = Font(-11);
    const int slack = 2;  // side bearings of "H" and "O"
    {
        Canvas canvas;
        canvas.Draw(*font, u"12:30", {10, 5, 150, 30}, DT_RIGHT);
        const InkBox ink = InkOf(canvas);
        EXPECT_LE(ink.right, 150);
        EXPECT_GE(ink.right, 150 - slack);
    }
    {
        Canvas canvas;
        // A text that reads the same in both directions, so its ink is centred along with its
        // advances. The rectangle runs from 10 to 150, hence the middle at 80.
        canvas.Draw(*font, u"HIH", {10, 5, 150, 55}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        const InkBox ink = InkOf(canvas);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 80.0, 1.5);
        // Capitals sit above the baseline, so their middle is above the cell's middle.
        const FontMetrics& m = font->Metrics();
        // The rectangle is 50 high from 5 to 55, and half of what the cell leaves over goes above
        // it.
        const int cellTop = 5 + (50 - m.height) / 2;
        EXPECT_EQ(ink.bottom, cellTop + m.ascent);
    }
}

TEST(TextRender, CalcRectMeasuresWrappedLinesWithoutDrawing) {
    auto font = Font(-11);
    Canvas canvas;
    const int lineHeight = font->Metrics().height;
    int twoWords = 0;
    for (char32_t c : std::u32string_view(U"Best times")) {
        twoWords += font->Advance(c);
    }
    // Three pixels wider than two words and only one pixel high. The right edge must shrink to the
    // widest line, and the bottom must grow to hold all three lines, while left and top stay where
    // they were.
    RECT rect{5, 7, 5 + twoWords + 3, 8};
    const int height =
        canvas.Measure(*font, u"Best times Best times Best", rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 3 * lineHeight);  // "Best times" / "Best times" / "Best"
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 7);
    EXPECT_EQ(rect.right, 5 + twoWords);
    EXPECT_EQ(rect.bottom, 7 + 3 * lineHeight);
    EXPECT_TRUE(InkOf(canvas).Empty());

    // An empty rectangle must not limit a single line; it grows to the size of the text.
    RECT single{0, 0, 0, 0};
    EXPECT_EQ(canvas.Measure(*font, u"Hello", single, DT_CALCRECT | DT_SINGLELINE), lineHeight);
    EXPECT_GT(single.right, 0);
    EXPECT_EQ(single.bottom, lineHeight);
}

TEST(TextRender, BoldIsWiderAndDarker) {
    // Tahoma's bold file has regular outlines, emboldened here; DejaVu Sans has a true bold face.
    for (const std::u16string face : {u"Tahoma", u"DejaVu Sans"}) {
        SCOPED_TRACE(std::string(face.begin(), face.end()));
        auto normal = Font(-11, 400, face);
        auto bold = Font(-11, 700, face);
        // Both texts start at the same point on equal canvases, so their ink can be compared
        // directly.
        Canvas a, b;
        a.Draw(*normal, u"Patience", {2, 2, 158, 58}, 0);
        b.Draw(*bold, u"Patience", {2, 2, 158, 58}, 0);
        const InkBox inkA = InkOf(a), inkB = InkOf(b);
        EXPECT_GT(inkB.right - inkB.left, inkA.right - inkA.left);
        // Asks for more than a tenth of extra ink, so a difference of a few faint edge pixels is
        // not enough.
        EXPECT_GT(inkB.darkness, inkA.darkness * 11 / 10);
    }
}

TEST(TextRender, ItalicLeansRight) {
    FontRequest request;
    request.face = u"Tahoma";  // no italic face: the outlines are slanted
    request.height = -21;
    request.italic = true;
    auto italic = FontInstance::Get(request);
    Canvas canvas;
    canvas.Draw(*italic, u"l", {20, 5, 150, 55}, 0);
    const InkBox ink = InkOf(canvas);
    // Finds the first column in a row that is more than half dark. The threshold skips faint edge
    // pixels, which would blur the position of the stem. A row without such a pixel gives -1.
    const auto leftmost = [&](int y) {
        for (int x = 0; x < 160; ++x) {
            if ((canvas.At(x, y) & 0xFF) < 128) {
                return x;
            }
        }
        return -1;
    };
    // Compares rows one in from each end of the stem. The bottom is exclusive, so the last inked
    // row is bottom - 1 and the one above it is bottom - 2.
    EXPECT_GE(leftmost(ink.top + 1) - leftmost(ink.bottom - 2), 2);
}

TEST(TextRender, AntiAliasingBlendsTowardsTheTextColour) {
    auto font = Font(-21);
    Canvas canvas(160, 60, 0x0000FF);  // blue ground
    // RGB() keeps red in its low byte, while the surface keeps red in bits 16 to 23. Seeing
    // 0xFF0000 below also shows that the channels are swapped on the way.
    canvas.dc.textColor = RGB(255, 0, 0);
    canvas.Draw(*font, u"Avenue", {2, 2, 158, 58}, 0);
    bool sawFull = false, sawPartial = false;
    for (std::uint32_t p : canvas.surface.pixels) {
        const unsigned r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        EXPECT_EQ(g, 0u);
        // Blending weights that add up to the whole keep the sum: at 200 parts of red, 55 of blue
        // remain. Rounding each channel on its own could break this.
        EXPECT_EQ(r + b, 255u) << std::hex << p;  // a mix of the two, never anything else
        sawFull = sawFull || p == 0xFF0000;
        sawPartial = sawPartial || (r > 0 && b > 0);
    }
    EXPECT_TRUE(sawFull);
    EXPECT_TRUE(sawPartial);
}

TEST(TextRender, NonAntialiasedFontsDrawOnlyTheTextColour) {
    FontRequest request;
    request.face = u"Tahoma";
    request.height = -13;
    request.antialiased = false;
    auto font = FontInstance::Get(request);
    Canvas canvas;
    canvas.dc.textColor = RGB(200, 0, 0);
    canvas.Draw(*font, u"Sharp", {2, 2, 158, 58}, 0);
    EXPECT_FALSE(InkOf(canvas).Empty());
    for (std::uint32_t p : canvas.surface.pixels) {
        // 200 is 0xC8, placed in the surface's red byte. ASSERT stops at the first wrong pixel
        // instead of reporting up to 9600 of them.
        ASSERT_TRUE(p == kWhite || p == 0xC80000) << std::hex << p;
    }
}

TEST(TextRender, OutputStaysInsideTheClip) {
    auto font = Font(-21);
    Canvas reference;
    // Drawn from the same corner as every case below, so each pixel that survives clipping must
    // equal the one at the same place here.
    reference.Draw(*font, u"Clipped text", {0, 0, 160, 60}, DT_NOCLIP);

    struct Case {
        std::vector<RECT> clip;
        RECT rect;
        UINT format;
    };
    // The first case has two separate rectangles with a gap between them, which must stay white.
    // The last one reaches past the surface on all sides, so the drawing must also be limited to
    // the pixels that exist.
    const Case cases[] = {
        {{{0, 0, 40, 60}, {70, 10, 100, 20}}, {0, 0, 160, 60}, 0},  // the DC's clip rectangles
        {{{0, 0, 160, 60}}, {0, 0, 60, 12}, 0},                     // the text rectangle
        {{{-50, -50, 500, 500}}, {0, 0, 160, 60}, 0},               // wider than the surface
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.dc.clip = c.clip;
        canvas.Draw(*font, u"Clipped text", c.rect, c.format);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 160; ++x) {
                // Checking right and bottom is enough, since every case's rectangle starts at 0,
                // 0.
                bool inside = x < c.rect.right && y < c.rect.bottom;
                bool inClip = false;
                for (const RECT& r : c.clip) {
                    inClip = inClip || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                }
                inside = inside && inClip;
                ASSERT_EQ(canvas.At(x, y), inside ? reference.At(x, y) : kWhite) << x << "," << y;
            }
        }
    }
}

TEST(TextRender, BackgroundModeDecidesAboutTheCell) {
    auto font = Font(-11);
    const std::uint32_t ground = 0x336699;
    {
        // Transparent: exactly the pixels the glyphs cover change.
        Canvas onWhite;
        // Serves as a mask: the same text at the same place shows which pixels the glyphs touch,
        // whatever the ground colour is.
        onWhite.Draw(*font, u"Time 0:07", {3, 3, 150, 50}, 0);
        Canvas canvas(160, 60, ground);
        canvas.dc.backgroundMode = 1;
        canvas.Draw(*font, u"Time 0:07", {3, 3, 150, 50}, 0);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 160; ++x) {
                ASSERT_EQ(canvas.At(x, y) == ground, onWhite.At(x, y) == kWhite) << x << "," << y;
            }
        }
    }
    {
        Canvas canvas(160, 60, ground);
        canvas.dc.backgroundMode = 2;  // opaque: the text's cells take the background colour
        canvas.dc.backgroundColor = RGB(255, 255, 255);
        RECT rect{3, 3, 150, 50};
        canvas.Draw(*font, u"Time 0:07", rect, 0);
        // A copy, because measuring overwrites the rectangle. The filled area must match the
        // measured one exactly.
        RECT measured = rect;
        canvas.Measure(*font, u"Time 0:07", measured, DT_CALCRECT);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 160; ++x) {
                const bool inCell = x >= measured.left && x < measured.right && y >= measured.top &&
                                    y < measured.bottom;
                if (inCell) {
                    // Black text blended over a white cell gives greys, and the ground colour is
                    // not a grey, so any ground pixel left here was not filled.
                    ASSERT_NE(canvas.At(x, y), ground) << x << "," << y;
                } else {
                    ASSERT_EQ(canvas.At(x, y), ground) << x << "," << y;
                }
            }
        }
    }
}

TEST(TextRender, PrefixMarksAndUnderlinesAreDrawnBelowTheBaseline) {
    auto font = Font(-15);
    const FontMetrics& m = font->Metrics();
    const int baseline = 2 + m.ascent;
    // Returns the first and last inked column of the underline's row, both inclusive, or -1 twice
    // for an empty row. The row is fixed by the baseline above, so the texts must be drawn with
    // their top at 2.
    const auto underlineRow = [&](const Canvas& canvas) {
        int first = -1, last = -1;
        for (int x = 0; x < 160; ++x) {
            if (canvas.At(x, baseline + m.underlineOffset) != kWhite) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return std::pair(first, last);
    };
    Canvas marked;
    // The word has no letter with a descender that could add ink to the underline's row.
    marked.Draw(*font, u"&Menu", {2, 2, 158, 58}, DT_SINGLELINE);
    const auto [first, last] = underlineRow(marked);
    EXPECT_EQ(first, 2);
    // The mark spans the full advance of the M, not just its ink. It starts at 2 and the last
    // column is inclusive, hence the - 1.
    EXPECT_EQ(last, 2 + font->Advance(U'M') - 1);

    Canvas plain;
    plain.Draw(*font, u"&Menu", {2, 2, 158, 58}, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(InkOf(plain).right, InkOf(marked).right);  // the '&' is shown
}

TEST(TextRender, ExtTextOutPlacesTheCellAndHonoursItsOptions) {
    auto font = Font(-11);
    const FontMetrics& m = font->Metrics();
    bool drew = false;
    {
        Canvas canvas;
        ExtTextOutOn(canvas.dc, TextStyle{*font}, 20, 10, 0, nullptr, u"HHH", nullptr, drew);
        EXPECT_TRUE(drew);
        // The given point is the top left of the cell, so the baseline lies one ascent below it.
        EXPECT_EQ(InkOf(canvas).bottom, 10 + m.ascent);
    }
    {
        Canvas canvas;
        canvas.dc.backgroundColor = RGB(0, 0, 0);
        // The text starts at 20, left of this rectangle. An ink box equal to the rectangle shows
        // both that the black fill covers all of it and that the text is cut off at its edges.
        const RECT rect{30, 10, 60, 40};
        ExtTextOutOn(canvas.dc, TextStyle{*font}, 20, 10, ETO_OPAQUE | ETO_CLIPPED, &rect,
                     u"HHHHHHHHHH", nullptr, drew);
        const InkBox ink = InkOf(canvas);
        EXPECT_EQ(ink.left, 30);
        EXPECT_EQ(ink.top, 10);
        EXPECT_EQ(ink.right, 60);
        EXPECT_EQ(ink.bottom, 40);
    }
    {
        // Given advances space the characters out; a surrogate pair takes both of its entries.
        Canvas canvas;
        const INT advances[] = {20, 20, 0, 20};
        ExtTextOutOn(canvas.dc, TextStyle{*font}, 0, 0, 0, nullptr, u"I\U0001F600I", advances,
                     drew);
        Canvas spaced;
        ExtTextOutOn(spaced.dc, TextStyle{*font}, 40, 0, 0, nullptr, u"I", nullptr, drew);
        const InkBox lastI = InkOf(spaced);
        // Bottom is exclusive, so this looks at the lowest inked row of the last I, at its
        // leftmost column.
        EXPECT_EQ(canvas.At(lastI.left, lastI.bottom - 1), spaced.At(lastI.left, lastI.bottom - 1));
        // The pair's whole advance sits on its first unit and its second gets 0, so the list is as
        // long as the text in units.
        EXPECT_EQ(UnitAdvances(*font, u"I\U0001F600I"),
                  (std::vector<int>{font->Advance(U'I'), font->Advance(U'\U0001F600'), 0,
                                    font->Advance(U'I')}));
    }
}

}  // namespace
}  // namespace ce::text

namespace ce::text {
namespace {

TEST(TextRender, ExtremeCoordinatesAreSafe) {
    auto font = Font(-11);
    // The minimum is written as a subtraction because 2147483648 does not fit a 32-bit integer
    // before the minus sign is applied.
    constexpr LONG kMin = -2147483647 - 1, kMax = 2147483647;
    Canvas canvas;
    // Adding this origin to the coordinates below would overflow 32-bit arithmetic in both
    // directions. The text has to end up outside the surface, not wrap round into it.
    canvas.dc.origin = {kMax, kMin};
    bool drew = false;
    ExtTextOutOn(canvas.dc, TextStyle{*font, true, true}, kMax, kMax, ETO_OPAQUE, nullptr, u"x",
                 nullptr, drew);
    canvas.Draw(*font, u"centred", {kMin, kMin, kMax, kMax},
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_TRUE(InkOf(canvas).Empty());

    canvas.dc.origin = {0, 0};
    // The width of this rectangle is 4294967295, which a LONG cannot hold. Only the order of the
    // edges is checked afterwards, not an exact size.
    RECT huge{kMin, kMin, kMax, kMax};
    canvas.Measure(*font, u"wrapped text", huge, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(huge.right, huge.left);
}

}  // namespace
}  // namespace ce::text
