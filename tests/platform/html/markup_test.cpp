// Reading markup and laying it out: breaks, entities, white space, wrapping, bad input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "device/headless.h"
#include "html/markup.h"
#include "page.h"

namespace {

using ce::html::Piece;
using html_test::LayOutMarkup;
using html_test::Lines;
using Texts = std::vector<std::u16string>;

class MarkupTest : public ::testing::Test {
  protected:
    // Layout measures text on the current device, so every test begins from the same one; a test
    // that needs another starts it itself.
    void SetUp() override { ce::headless::Start("qvga"); }
};

struct LinesCase {
    const char* what;
    std::u16string markup;
    Texts lines;
};

TEST_F(MarkupTest, BreaksFoldingAndIgnoredMarkup) {
    // Two rules are easy to confuse here: each br ends a line, so two in a row leave an empty one,
    // while paragraph ends only make sure a new line begins, so any run of empty paragraphs
    // collapses. An angle followed by a space or a digit is text. Tag names match in either case,
    // and a tag inside a script, such as the <b> in the alert, is not read as markup.
    const std::vector<LinesCase> cases = {
        {"plain text", u"Object", {u"Object"}},
        {"white space folds", u"  a \t\r\n  b   c  ", {u"a b c"}},
        {"br ends a line", u"a<br>b", {u"a", u"b"}},
        {"br twice leaves an empty line", u"a<br><br>b", {u"a", u"", u"b"}},
        {"br closed and in capitals", u"a<BR/>b<Br />c", {u"a", u"b", u"c"}},
        {"space after br folds away", u"a<br> b", {u"a", u"b"}},
        {"paragraphs", u"<p>a</p><p>b</p>c", {u"a", u"b", u"c"}},
        {"empty paragraphs collapse", u"a<p></p><p></p><p>b", {u"a", u"b"}},
        {"styles do not break words", u"<b>bo</b>ld <i>it</i>", {u"bold it"}},
        {"space inside a style", u"a<b> b </b>c", {u"a b c"}},
        {"page tags show nothing",
         u"<html><head><title>T</title></head><body>x</body></html>",
         {u"x"}},
        {"unknown tags and attributes",
         u"<font color=\"red\">r</font><a href='http://x'>l</a><blink>k</blink>",
         {u"rlk"}},
        {"script and style contents are left out",
         u"<script>alert('<b>')</script>a<style>p{}</style>b<SCRIPT>x</script >c",
         {u"abc"}},
        {"comments", u"a<!-- <b>hidden</b> -->b", {u"ab"}},
        {"a lone angle is text", u"1 < 2 > 0, a<3", {u"1 < 2 > 0, a<3"}},
        {"unbalanced closing tags", u"</b></i>a</p></ul>b", {u"a", u"b"}},
        {"headings are blocks", u"a<h1>T</h1>b", {u"a", u"T", u"b"}},
        {"list items", u"<ul><li>one<li>two</ul>after", {u"one", u"two", u"after"}},
        {"rules text",
         u"<b>Object</b><br>To move.<br><br><b>Rules</b><br>- 4 piles",
         {u"Object", u"To move.", u"", u"Rules", u"- 4 piles"}},
    };
    for (const LinesCase& c : cases) {
        EXPECT_EQ(Lines(c.markup), c.lines) << c.what;
    }
}

TEST_F(MarkupTest, Entities) {
    struct Case {
        std::u16string markup;
        std::u16string text;
    };
    // Numeric references work in decimal and hex and even without the semicolon (&#068 is D), but
    // a named one without it stays as typed. A surrogate, 1114112 (0x110000, one past the last
    // code point) and a number too large to hold each become U+FFFD, while control characters 0
    // and 7 vanish. Spaces and line feeds written as references fold like typed ones; no-break
    // spaces do not.
    const std::vector<Case> cases = {
        {u"&amp;", u"&"},
        {u"&lt;b&gt;", u"<b>"},
        {u"&quot;x&quot; &apos;", u"\"x\" '"},
        {u"a&nbsp;&nbsp;b", u"a\u00A0\u00A0b"},
        {u"&#65;&#x42;&#X43;&#068", u"ABCD"},
        {u"&#169; &copy;", u"\u00A9 \u00A9"},
        {u"&#128512;", u"\U0001F600"},
        {u"&#xD800;&#1114112;&#99999999999999;", u"\uFFFD\uFFFD\uFFFD"},
        {u"&#0;&#7;x", u"x"},
        {u"AT&T &bogus; &amp &; &#; &#x;", u"AT&T &bogus; &amp &; &#; &#x;"},
        {u"&#10;a&#32;&#32;b", u"a b"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        for (const Piece& piece : ce::html::ParseMarkup(c.markup)) {
            text += piece.text;
        }
        EXPECT_EQ(text, c.text) << std::string(c.markup.begin(), c.markup.end());
    }
}

TEST_F(MarkupTest, StylesNestAndUnbalancedClosesDoNotUnderflow) {
    // The inner </b> must not end the outer bold, so a, b and c share one style and arrive as a
    // single piece. The two surplus closes after d must leave no debt for later markup. The
    // heading text is bold without any <b> of its own.
    const auto pieces = ce::html::ParseMarkup(u"<b>a<b>b</b>c</b>d</b></b><i>e<u>f</u></i><h2>g");
    struct Expect {
        std::u16string text;
        bool bold, italic, underline;
        int heading;
    };
    const std::vector<Expect> expected = {
        {u"abc", true, false, false, 0}, {u"d", false, false, false, 0},
        {u"e", false, true, false, 0},   {u"f", false, true, true, 0},
        {u"g", true, false, false, 2},
    };
    std::vector<Expect> got;
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Kind::Text) {
            got.push_back(
                {p.text, p.style.bold, p.style.italic, p.style.underline, p.style.heading});
        }
    }
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_EQ(got[i].bold, expected[i].bold) << i;
        EXPECT_EQ(got[i].italic, expected[i].italic) << i;
        EXPECT_EQ(got[i].underline, expected[i].underline) << i;
        EXPECT_EQ(got[i].heading, expected[i].heading) << i;
    }
}

TEST_F(MarkupTest, PlainTextShowsAsItIs) {
    // The angles and the ampersand have to be escaped, or "<b>" would vanish and "&amp;" would
    // show as "&". Both kinds of line end give one break, and the double space survives although
    // markup would fold it.
    EXPECT_EQ(Lines(ce::html::PlainTextAsMarkup(u"a<b>&amp;\r\nc  d\ne")),
              (Texts{u"a<b>&amp;", u"c\u0020\u0020d", u"e"}));
}

TEST_F(MarkupTest, LongParagraphWrapsAtSpacesWithinTheWidth) {
    const std::u16string paragraph =
        u"8 <b>tableau</b> piles (below foundations) - build down regardless of suit. Only the "
        u"top card of each pile is available for play. Spaces may be filled by any available "
        u"card. At the start of the game 6 cards are dealt face up to each pile.";
    for (const int width : {240, 131, 480}) {
        const auto page = LayOutMarkup(paragraph, width);
        // The narrower widths must give at least four lines and the widest at least two, so that
        // wrapping really takes place at each width.
        ASSERT_GT(page.lines.size(), width == 480 ? 1u : 3u) << width;
        std::u16string joined;
        int previousTop = -1;
        for (const auto& line : page.lines) {
            EXPECT_GT(line.top, previousTop);
            previousTop = line.top;
            for (const auto& f : line.fragments) {
                // The page keeps a margin of 4 pixels on both sides, so at width 240 text may
                // occupy x 4 to 236.
                EXPECT_GE(f.x, 4);
                EXPECT_LE(f.x + f.width, width - 4) << std::string(f.text.begin(), f.text.end());
            }
        }
        for (const auto& text : html_test::LineTexts(page)) {
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text.front(), u' ');
            EXPECT_NE(text.back(), u' ');
            // Each wrap swallows exactly one space, so joining the lines with single spaces must
            // give the paragraph back; a lost word or a break inside one would show up in the
            // comparison.
            joined += (joined.empty() ? u"" : u" ") + text;
        }
        EXPECT_EQ(joined,
                  u"8 tableau piles (below foundations) - build down regardless of suit. "
                  u"Only the top card of each pile is available for play. Spaces may be "
                  u"filled by any available card. At the start of the game 6 cards are "
                  u"dealt face up to each pile.")
            << "lines break only at spaces, at width " << width;
    }
}

TEST_F(MarkupTest, WordLongerThanTheLineBreaksBetweenCharacters) {
    const std::u16string word(300, u'W');
    const auto page = LayOutMarkup(u"a " + word + u" b", 100);
    std::u16string joined;
    for (const auto& line : page.lines) {
        for (const auto& f : line.fragments) {
            // The right limit is the width of 100 less the margin of 4.
            EXPECT_LE(f.x + f.width, 96);
        }
    }
    for (const auto& text : html_test::LineTexts(page)) {
        joined += text;
    }
    // The lines are joined without spaces. The one after "a" is gone because the line wrapped
    // there, while the one before "b" remains because b still fits behind the last of the long
    // word.
    EXPECT_EQ(joined, u"a" + word + u" b");
    EXPECT_EQ(html_test::LineTexts(page).front(), u"a") << "the long word starts a line";
}

TEST_F(MarkupTest, ParagraphsAndListsShapeThePage) {
    const auto plain = LayOutMarkup(u"a<br>b", 240);
    const auto paragraphs = LayOutMarkup(u"<p>a</p><p>b</p>", 240);
    ASSERT_EQ(plain.lines.size(), 2u);
    ASSERT_EQ(paragraphs.lines.size(), 2u);
    EXPECT_EQ(paragraphs.lines[0].top, plain.lines[0].top) << "no gap at the top of the page";
    // Both pages put b on the second line, so any extra distance from the top is the gap between
    // paragraphs.
    EXPECT_GT(paragraphs.lines[1].top, plain.lines[1].top) << "a gap between paragraphs";

    const auto heading = LayOutMarkup(u"<h1>Title</h1>body", 240);
    ASSERT_EQ(heading.lines.size(), 2u);
    EXPECT_GT(heading.lines[0].height, heading.lines[1].height);

    // The second list sits inside the first item's list, so the lines are x, one, two and y: the
    // indent grows with each level, the bullet stands left of its text, and y returns to the
    // indent of x once both lists are closed.
    const auto list = LayOutMarkup(u"x<ul><li>one<ul><li>two</ul></ul>y", 240);
    ASSERT_EQ(list.lines.size(), 4u);
    EXPECT_FALSE(list.lines[0].bullet);
    EXPECT_TRUE(list.lines[1].bullet);
    EXPECT_TRUE(list.lines[2].bullet);
    EXPECT_GT(list.lines[1].fragments[0].x, list.lines[0].fragments[0].x);
    EXPECT_GT(list.lines[2].fragments[0].x, list.lines[1].fragments[0].x);
    EXPECT_LT(list.lines[1].bulletX, list.lines[1].fragments[0].x);
    EXPECT_EQ(list.lines[3].fragments[0].x, list.lines[0].fragments[0].x);
}

TEST_F(MarkupTest, TextScalesWithTheDensity) {
    const auto small = LayOutMarkup(u"Rules<br>x", 240);
    // Replaces the device started by SetUp, so the small page has to be laid out before this line.
    ce::headless::Start("vga");
    const auto large = LayOutMarkup(u"Rules<br>x", 480);
    ASSERT_EQ(small.lines.size(), 2u);
    ASSERT_EQ(large.lines.size(), 2u);
    // Sizes of text may be off by a few pixels because glyph measures are rounded at each density,
    // but the left edge must double exactly.
    EXPECT_NEAR(large.lines[0].height, 2 * small.lines[0].height, 2);
    EXPECT_NEAR(large.lines[0].fragments[0].width, 2 * small.lines[0].fragments[0].width, 3);
    EXPECT_EQ(large.lines[0].fragments[0].x, 2 * small.lines[0].fragments[0].x);
}

TEST_F(MarkupTest, NastyInputNeverBreaksTheReaderOrTheLayout) {
    // Opens 8000 tags and closes none, which strains anything that recurses per level or adds an
    // indent for each list until no width is left.
    std::u16string deep;
    for (int i = 0; i < 2000; ++i) {
        deep += u"<ul><li><b><i>";
    }
    // A high surrogate followed by an ordinary letter, and a low one with nothing before it that
    // it could pair with.
    const std::u16string lone{u'a', static_cast<char16_t>(0xD800), u'b',
                              static_cast<char16_t>(0xDC00)};
    // The explicit length of 3 keeps the character after the NUL, which a plain literal would lose
    // when converted to a string.
    const std::vector<std::u16string> inputs = {
        u"",
        u"<",
        u"<<<<>>>>",
        u"</",
        u"</>",
        u"<b",
        u"<b attr='>never closed",
        u"<b attr=\"x>y\">z",
        u"<!--",
        u"<!-- never closed <b>",
        u"<!>",
        u"<?xml ?>",
        u"&",
        u"&#",
        u"&#x",
        u"&#xFFFFFFFFFFFFFFFFFFFF;",
        u"&nbsp",
        u"<script>",
        u"<script>alert(1)",
        u"<title>no end",
        u"</script>",
        std::u16string(u"a\0b", 3),
        lone,
        deep,
        std::u16string(20000, u'<'),
        std::u16string(5000, u'&'),
        std::u16string(3000, u'x'),
        u"<li><li></li></ol></ol><p><h9>x</h9><h0>",
        u"\u00A0\u00A0\u00A0",
    };
    for (const std::u16string& input : inputs) {
        // With margins of 4 pixels on both sides, widths 0 and 1 leave less than no room and width
        // 9 leaves a single pixel. The main demand is that layout returns at all, without looping
        // over text that can never fit.
        for (const int width : {0, 1, 9, 240}) {
            const auto page = LayOutMarkup(input, width);
            EXPECT_GE(page.height, 0);
        }
    }
    // A '>' inside a quoted attribute does not end the tag, and a script that is never closed
    // swallows the rest of the input, so not even an empty line remains.
    EXPECT_EQ(Lines(u"<b attr=\"x>y\">z"), Texts{u"z"});
    EXPECT_EQ(Lines(u"<script>alert(1)"), Texts{});
    EXPECT_EQ(Lines(lone), Texts{u"a\uFFFDb\uFFFD"});
}

}  // namespace

namespace {

// Random mixtures of the pieces markup is made of, with the layout's promises checked on each.
TEST_F(MarkupTest, RandomMarkupKeepsTheLayoutsPromises) {
    // Entities and comments are split into parts so that they come together only by chance: "&#x",
    // "1", "F" and ";" in a row make a reference, and the two surrogates in a row a valid pair.
    // <h1> and </h2> never match, and the run of 40 letters is there to overflow narrow lines.
    const std::vector<std::u16string> tokens = {
        u"<b>",
        u"</b>",
        u"<i>",
        u"</i>",
        u"<u>",
        u"</u>",
        u"<br>",
        u"<p>",
        u"</p>",
        u"<h1>",
        u"</h2>",
        u"<ul>",
        u"</ul>",
        u"<li>",
        u"<",
        u">",
        u"&",
        u"&#",
        u"&#x",
        u"1",
        u"F",
        u";",
        u"amp;",
        u"nbsp;",
        u" ",
        u"\n",
        u"\t",
        u"word",
        u"Wide",
        u"<!--",
        u"-->",
        u"<script>",
        u"</script>",
        u"\"",
        u"'",
        u"=",
        u"/",
        std::u16string(1, static_cast<char16_t>(0xD800)),
        std::u16string(1, static_cast<char16_t>(0xDC00)),
        u"\u00A0",
        std::u16string(40, u'm'),
    };
    // The fixed seed makes every run identical, so the round number in a failure message can be
    // found again. Adding a token or drawing another number changes all the rounds that follow.
    std::mt19937 random(2026);
    for (int round = 0; round < 300; ++round) {
        std::u16string markup;
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i) {
            markup += tokens[random() % tokens.size()];
        }
        // Gives widths from 24 to 243, which leave 16 to 235 pixels between the margins.
        const int width = 24 + static_cast<int>(random() % 220);
        const auto page = LayOutMarkup(markup, width);
        // Starts at the top margin, so the first line may not begin above 4 and a page without
        // lines must be 8 high.
        int bottom = 4;
        for (const auto& line : page.lines) {
            // Later lines may leave a gap, as paragraphs do, but must not overlap the one before.
            EXPECT_GE(line.top, bottom) << "lines follow each other";
            EXPECT_GT(line.height, 0);
            bottom = line.top + line.height;
            for (const auto& f : line.fragments) {
                EXPECT_FALSE(f.text.empty());
                EXPECT_GE(f.x, 4);
                // A character wider than all the room there is still gets a line of its own.
                const bool lone = &f == &line.fragments.front() && f.text.size() <= 2;
                // Up to two units count as one character because UTF-16 needs a surrogate pair
                // beyond U+FFFF; the exception holds only for the first fragment of a line.
                EXPECT_TRUE(f.x + f.width <= width - 4 || lone)
                    << "width " << width << ", round " << round;
            }
        }
        EXPECT_EQ(page.height, bottom + 4);
    }
}

}  // namespace
