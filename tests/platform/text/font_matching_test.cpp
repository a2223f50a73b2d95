/*
 * Checks how a requested face, weight and slant become a font file, and how a font instance made
 * from a request measures and draws. The matching tests call MatchFontFile directly and compare
 * family, path and the flags for synthesized styles. The metrics and instance tests go through
 * FontInstance::Get, which must hand out one shared instance for equal requests. Expectations that
 * depend on Tahoma first look for the Wine copy of it, and are skipped or switched to DejaVu Sans
 * when it is absent.
 */
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "text/font_instance.h"
#include "text/font_matcher.h"

namespace ce::text {
namespace {

// Decides what the tests expect, not what the matcher does: without this file the Tahoma cases
// must resolve to DejaVu Sans.
bool WineTahomaInstalled() {
    return std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf");
}

TEST(FontMatching, FacesResolveToInstalledFilesOrDejaVuSans) {
    const std::string tahoma = WineTahomaInstalled() ? "Tahoma" : "DejaVu Sans";
    struct Case {
        std::u16string face;
        int weight;
        bool italic;
        std::string family;
        bool synthesizeBold;
        bool synthesizeItalic;
    };
    // Weight 700 expects no synthesized bold because a real bold file is to be found, while the
    // italic case expects a slant made from the upright file.
    const Case cases[] = {
        {u"Tahoma", 400, false, tahoma, false, false},
        {u"tahoma", 700, false, tahoma, false, false},  // names compare without case
        {u"", 400, false, tahoma, false, false},        // no name: the interface face
        {u"Tahoma", 400, true, tahoma, false, true},    // Tahoma has no italic face
        {u"No Such Face Anywhere", 400, false, "DejaVu Sans", false, false},
        {u"No Such Face Anywhere", 700, false, "DejaVu Sans", false, false},
    };
    for (const Case& c : cases) {
        // Copies each UTF-16 unit into one char, which is enough for the ASCII names in the table.
        SCOPED_TRACE(std::string(c.face.begin(), c.face.end()) + " " + std::to_string(c.weight));
        const FontFileChoice& choice = MatchFontFile(c.face, c.weight, c.italic);
        EXPECT_EQ(choice.family, c.family);
        EXPECT_TRUE(std::filesystem::exists(choice.path)) << choice.path;
        EXPECT_EQ(choice.synthesizeBold, c.synthesizeBold);
        EXPECT_EQ(choice.synthesizeItalic, c.synthesizeItalic);
    }
}

TEST(FontMatching, BoldUsesTheBoldFile) {
    const FontFileChoice& regular = MatchFontFile(u"Tahoma", 400, false);
    const FontFileChoice& bold = MatchFontFile(u"Tahoma", 700, false);
    // Different paths rule out a match that returns the regular file and merely reports no
    // synthesis.
    EXPECT_NE(regular.path, bold.path);
    EXPECT_FALSE(bold.synthesizeBold);
}

// The interface face is chosen without fontconfig, but between its two files as fontconfig
// would: the bold file from half-way between its regular and bold weights on.
TEST(FontMatching, TheBoldFileStartsWhereFontconfigPutsIt) {
    if (!WineTahomaInstalled()) {
        GTEST_SKIP() << "no wine Tahoma";
    }
    const std::string boldFile = MatchFontFile(u"Tahoma", 700, false).path;
    // The values crowd around 550, where the choice flips, and run past both ends of the usual
    // weight range to cover negative and oversized requests.
    for (int weight : {-1, 0, 100, 400, 500, 549, 550, 551, 552, 600, 700, 900, 1000, 5000}) {
        // Fontconfig's own scale has regular at 80 and bold at 200, so the midpoint is 140. Weight
        // 550 converts to exactly 140 and stays regular because the comparison is strict; 551
        // converts to 141 and is bold.
        const bool fontconfigBold =
            FcWeightFromOpenType(weight) > (FC_WEIGHT_REGULAR + FC_WEIGHT_BOLD) / 2;
        EXPECT_EQ(MatchFontFile(u"TAHOMA", weight, false).path == boldFile, fontconfigBold)
            << weight;
    }
}

TEST(FontMetrics, HeightsFollowTheSignOfTheRequest) {
    struct Case {
        std::u16string face;
        int height;
    };
    // Negative heights ask for a character height and positive ones for a cell height, so both
    // signs appear for both faces.
    const Case cases[] = {{u"Tahoma", -11}, {u"Tahoma", -21},      {u"Tahoma", 16},
                          {u"Tahoma", 13},  {u"DejaVu Sans", -15}, {u"DejaVu Sans", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        FontRequest request;
        request.face = c.face;
        request.height = c.height;
        const FontMetrics& m = FontInstance::Get(request)->Metrics();
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_GT(m.descent, 0);
        // Internal leading is the part of the line above the em square: for Tahoma at -11 the line
        // is 13 and the leading 2, which leaves 11.
        if (c.height < 0) {
            // A character height: the em square is exactly that tall.
            EXPECT_EQ(m.height - m.internalLeading, -c.height);
        } else {
            // A cell height: the whole line is that tall (to a pixel of rounding).
            EXPECT_NEAR(m.height, c.height, 1);
        }
        EXPECT_GT(m.aveCharWidth, 0);
        EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
        // The underline has to end within the descent, or it would be drawn below the line's own
        // cell. The strike-out offset counts up from the baseline, so it must fall between zero
        // and the ascent.
        EXPECT_LE(m.underlineOffset + m.underlineThickness, m.descent);
        EXPECT_GT(m.strikeOutOffset, 0);
        EXPECT_LT(m.strikeOutOffset, m.ascent);
    }
}

TEST(FontMetrics, TahomaAtEightPointsMatchesItsDesign) {
    if (!WineTahomaInstalled()) {
        GTEST_SKIP() << "Tahoma is not installed";
    }
    FontRequest request;
    request.face = u"Tahoma";
    // Eight points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus sign makes
    // it a character height.
    request.height = -11;
    const FontMetrics& m = FontInstance::Get(request)->Metrics();
    EXPECT_EQ(m.ascent, 11);
    EXPECT_EQ(m.descent, 2);
    EXPECT_EQ(m.height, 13);
    EXPECT_EQ(m.internalLeading, 2);
}

TEST(FontInstances, EqualRequestsShareOneInstance) {
    FontRequest a;
    a.face = u"Tahoma";
    a.height = -11;
    FontRequest b = a;
    b.face = u"TAHOMA";
    EXPECT_EQ(FontInstance::Get(a), FontInstance::Get(a));
    // Compares the instances themselves, not their contents, so a face name in other case must
    // lead to the same cached object.
    EXPECT_EQ(FontInstance::Get(a), FontInstance::Get(b));
    b.weight = 700;
    EXPECT_NE(FontInstance::Get(a), FontInstance::Get(b));
}

// Sizes of one file share its face; each glyph must still come out at its own instance's size,
// whichever size was set up or drawn last.
TEST(FontInstances, SizesOfOneFileDrawAtTheirOwnSize) {
    FontRequest small;
    small.face = u"Tahoma";
    small.height = -13;
    FontRequest large = small;
    large.height = -31;
    const auto smallFont = FontInstance::Get(small);
    const auto largeFont = FontInstance::Get(large);
    // The order matters: the large glyph is drawn between the two small ones, so the small E fails
    // if the shared face is still set to 31. The references are read only after later glyphs are
    // fetched, so they must stay valid across those calls.
    const Glyph& smallH = smallFont->GlyphFor(U'H');
    const Glyph& largeH = largeFont->GlyphFor(U'H');
    const Glyph& smallE = smallFont->GlyphFor(U'E');
    for (const Glyph* glyph : {&smallH, &smallE}) {
        // A capital must be taller than half its em and no taller than the em, here 7 to 13 rows.
        // The large H needs at least 16, so the two ranges cannot overlap.
        EXPECT_GT(glyph->height, 13 / 2);
        EXPECT_LE(glyph->height, 13);
    }
    EXPECT_GT(largeH.height, 31 / 2);
    EXPECT_LE(largeH.height, 31);
}

TEST(FontInstances, DamagedRequestsStayBounded) {
    // The first value is the smallest int, written as a subtraction because 2147483648 does not
    // fit an int. It has no positive counterpart, so simply negating it to get a character height
    // would overflow.
    for (int height : {-2147483647 - 1, 2147483647, -100000}) {
        FontRequest request;
        request.face = u"Tahoma";
        request.height = height;
        request.width = 2147483647;
        const auto font = FontInstance::Get(request);
        EXPECT_LE(font->PixelSize(), 2048);
        EXPECT_GT(font->Metrics().height, 0);
    }
}

}  // namespace
}  // namespace ce::text

namespace ce::text {
namespace {

TEST(FontInstances, CharactersTheFaceLacksComeFromDejaVuSans) {
    FontRequest tahoma;
    tahoma.face = u"Tahoma";
    tahoma.height = -15;
    FontRequest dejaVu = tahoma;
    dejaVu.face = u"DejaVu Sans";
    const auto primary = FontInstance::Get(tahoma);
    const auto fallback = FontInstance::Get(dejaVu);
    for (char32_t suit : {U'\u2660', U'\u2665', U'\u2666', U'\u2663'}) {
        if (primary->HasCharacter(suit)) {
            continue;  // a Tahoma stand-in with the suits draws them itself
        }
        ASSERT_TRUE(fallback->HasCharacter(suit));
        const Glyph& drawn = primary->GlyphFor(suit);
        const Glyph& expected = fallback->GlyphFor(suit);
        EXPECT_EQ(drawn.advance, expected.advance);
        EXPECT_EQ(drawn.coverage, expected.coverage);
        // Without this check two blank glyphs would pass as equal.
        EXPECT_FALSE(drawn.coverage.empty());
    }
}

}  // namespace
}  // namespace ce::text
