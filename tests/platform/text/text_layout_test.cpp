/*
 * Checks how text is split into lines, marked, shortened and placed, and how UTF-16 is decoded,
 * without looking at a single pixel. The layout tests lay text out with one shared font and
 * compare the resulting lines, positions and sizes with expectations built from that font's own
 * advances and metrics, so no pixel widths are hard-coded. The last test covers the conversions
 * between UTF-16, code points and UTF-8. Most tests run a table of cases through one loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ce/font.h"
#include "core/text_util.h"
#include "core/utf8.h"
#include "text/font_instance.h"
#include "text/text_layout.h"

namespace ce::text {
namespace {

FontInstance& Tahoma11() {
    FontRequest request;
    request.face = u"Tahoma";
    request.height = -11;
    // Initialised on the first call only, so later calls build a request but never use it. The
    // static pointer keeps the font alive, which is what makes returning a reference valid.
    static const auto font = FontInstance::Get(request);
    return *font;
}

// Plain sum of the advances, without kerning. Comparing it with a laid-out width therefore also
// requires the layout to add up advances in the same way.
int Width(std::u32string_view text) {
    int width = 0;
    for (char32_t c : text) {
        width += Tahoma11().Advance(c);
    }
    return width;
}

std::vector<std::u32string> LineTexts(const TextLayout& layout) {
    std::vector<std::u32string> texts;
    for (const LaidLine& line : layout.lines) {
        texts.push_back(line.text);
    }
    return texts;
}

TEST(TextLayout, LinesBreakAtLineEndsAndBetweenWords) {
    // The wider of the two expected lines, so that both fit whichever one is longer in this font.
    const int twoWords = std::max(Width(U"one two"), Width(U"three four"));
    struct Case {
        std::u16string text;
        UINT format;
        int width;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {u"one two three four", DT_WORDBREAK, twoWords, {U"one two", U"three four"}},
        {u"one two three four",
         DT_WORDBREAK,
         Width(U"three") + 1,
         {U"one", U"two", U"three", U"four"}},
        {u"one two three four", 0, twoWords, {U"one two three four"}},   // no wrapping asked
        {u"one   two", DT_WORDBREAK, Width(U"one "), {U"one", U"two"}},  // spaces at a break go
        {u"unbreakable word", DT_WORDBREAK, 10, {U"unbreakable", U"word"}},
        {u"a\nb\r\nc\rd", 0, 100, {U"a", U"b", U"c", U"d"}},
        {u"a\n\nb\n", 0, 100, {U"a", U"", U"b"}},  // an empty line counts, a final break not
        {u"a\nb", DT_SINGLELINE, 100, {U"a\nb"}},
        {u"", 0, 100, {}},
        {u"one two\nthree four five", DT_WORDBREAK, twoWords, {U"one two", U"three four", U"five"}},
    };
    for (const Case& c : cases) {
        // Narrows each UTF-16 unit to a char, which is enough for a trace because the case texts
        // are ASCII.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const TextLayout layout = LayOutText(Tahoma11(), c.text, {0, 0, c.width, 200}, c.format);
        EXPECT_EQ(LineTexts(layout), c.lines);
        // Follows from the line count, so the empty text, which has no lines, must give a height
        // of 0.
        EXPECT_EQ(layout.height, layout.lineHeight * static_cast<int>(c.lines.size()));
        EXPECT_EQ(layout.result, layout.height);
    }
}

TEST(TextLayout, PrefixesAreShownAndMarked) {
    struct Case {
        std::u16string text;
        UINT format;
        std::u32string shown;
        std::vector<std::size_t> underlined;
    };
    // The underlined positions index the shown text, not the source. In "Save &As" the mark is
    // removed and the A lands at index 5. A doubled mark yields one visible character and no
    // underline, and a mark at the very end disappears.
    const Case cases[] = {
        {u"&File", 0, U"File", {0}},
        {u"Save &As", 0, U"Save As", {5}},
        {u"Fish && Chips", 0, U"Fish & Chips", {}},
        {u"Trailing&", 0, U"Trailing", {}},
        {u"&File", DT_NOPREFIX, U"&File", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const TextLayout layout =
            LayOutText(Tahoma11(), c.text, {0, 0, 200, 20}, c.format | DT_SINGLELINE);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].text, c.shown);
        EXPECT_EQ(layout.lines[0].underlined, c.underlined);
        // The removed marks must not count towards the width.
        EXPECT_EQ(layout.lines[0].width, Width(c.shown));
    }
}

TEST(TextLayout, EndEllipsisShortensOnlyWhatDoesNotFit) {
    const std::u16string caption = u"Statistics of the current game";
    // Room for "Statistics of" without any dots, so fitting the dots costs some of these
    // characters too.
    const int width = Width(U"Statistics of");
    const TextLayout cut =
        LayOutText(Tahoma11(), caption, {0, 0, width, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(cut.lines.size(), 1u);
    const std::u32string& shown = cut.lines[0].text;
    // Must stop the test here, because the checks below index back to size() - 4.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), U"...");
    // Searching backwards from position 0 can only match at the start, so a result of 0 means that
    // the text before the dots is a prefix of the caption.
    EXPECT_EQ(ce::core::DecodeUtf16(caption).rfind(shown.substr(0, shown.size() - 3), 0), 0u);
    EXPECT_NE(shown[shown.size() - 4], U' ');  // no space before the dots
    EXPECT_LE(cut.lines[0].width, width);
    EXPECT_EQ(cut.lines[0].width, Width(shown));

    const TextLayout fits =
        LayOutText(Tahoma11(), u"Statistics", {0, 0, width, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(fits.lines[0].text, U"Statistics");
}

TEST(TextLayout, AlignmentPlacesLinesInTheRectangle) {
    // 100 wide and 40 high. The expected result is the distance from the rectangle's top to the
    // end of the text: at the bottom, y is 60 - height, the text ends at 60, and 60 - 20 gives 40.
    const RECT rect{10, 20, 110, 60};
    const int width = Width(U"Hello");
    const int height = Tahoma11().Metrics().height;
    struct Case {
        UINT format;
        int x;
        int y;
        int result;
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP, 10, 20, height},
        {DT_RIGHT, 110 - width, 20, height},
        {DT_CENTER, 10 + (100 - width) / 2, 20, height},
        {DT_SINGLELINE | DT_VCENTER, 10, 20 + (40 - height) / 2, (40 - height) / 2 + height},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 110 - width, 60 - height, 40},
        {DT_VCENTER, 10, 20, height},  // vertical placement needs a single line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const TextLayout layout = LayOutText(Tahoma11(), u"Hello", rect, c.format);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].x, c.x);
        EXPECT_EQ(layout.lines[0].y, c.y);
        EXPECT_EQ(layout.result, c.result);
    }
}

TEST(TextLayout, TabsExpandToStopsOnlyWhenAsked) {
    // The "a" is narrower than one stop, so the "b" has to start exactly at the first stop.
    const int stop = 8 * Tahoma11().Metrics().aveCharWidth;
    const TextLayout expanded =
        LayOutText(Tahoma11(), u"a\tb", {0, 0, 300, 20}, DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_EQ(expanded.lines[0].width, stop + Width(U"b"));
    const TextLayout plain = LayOutText(Tahoma11(), u"a\tb", {0, 0, 300, 20}, DT_SINGLELINE);
    // Without the flag the tab adds no width at all.
    EXPECT_EQ(plain.lines[0].width, Width(U"ab"));
}

TEST(Utf16, SurrogatePairsAreOneCharacter) {
    struct Case {
        std::u16string text;
        std::u32string points;
    };
    // The broken sequences are assembled unit by unit because a string literal cannot name a lone
    // surrogate. Each lone one becomes a single U+FFFD and its neighbours survive.
    const Case cases[] = {
        {u"a\U0001F600b", U"a\U0001F600b"},
        {std::u16string{u'a', char16_t(0xD800), u'b'}, U"a\uFFFDb"},  // lone high surrogate
        {std::u16string{char16_t(0xDC00)}, U"\uFFFD"},                // lone low surrogate
        {std::u16string{u'x', char16_t(0xD83D)}, U"x\uFFFD"},         // cut off at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ce::core::DecodeUtf16(c.text), c.points);
    }
    // A length of -1 reads up to the terminator, and a null pointer gives empty text even with a
    // positive length.
    EXPECT_EQ(ce::core::TextOf(u"abc", -1), u"abc");
    EXPECT_EQ(ce::core::TextOf(u"abc", 2), u"ab");
    EXPECT_EQ(ce::core::TextOf(nullptr, 5), u"");
    // One character for each UTF-8 length: 1, 2, 3 and 4 bytes, 10 in all.
    EXPECT_EQ(ce::core::EncodeUtf8(U"T\u00e9\u20ac\U0001F600"),
              "T\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

}  // namespace
}  // namespace ce::text
