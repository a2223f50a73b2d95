// The name helpers shared by files and registry: case folding, and the device's UTF-8 conversion.
#include "core/utf8.h"
#include "files/case_fold.h"

#include <gtest/gtest.h>

namespace {

TEST(CaseFold, FoldsEachScriptToItsLowerCase) {
    struct Case {
        char16_t unit;
        char16_t folded;
    };
    // '@' and '[' sit just outside A to Z, and 0x00D7 is a sign among capital letters, so range
    // edges must be exact. In some ranges the capitals are even (0x0100) and in others odd
    // (0x0139). Both 0x03A3 and 0x03C2 fold to 0x03C3, and a surrogate stays as it is.
    const Case cases[] = {
        {u'A', u'a'},     {u'z', u'z'},     {u'@', u'@'},     {u'[', u'['},     {0x00C0, 0x00E0},
        {0x00DE, 0x00FE}, {0x00D7, 0x00D7}, {0x00DF, 0x00DF}, {0x00B5, 0x03BC}, {0x0178, 0x00FF},
        {0x0100, 0x0101}, {0x0139, 0x013A}, {0x017D, 0x017E}, {0x017F, u's'},   {0x0130, 0x0130},
        {0x0391, 0x03B1}, {0x03A3, 0x03C3}, {0x03C2, 0x03C3}, {0x0386, 0x03AC}, {0x038F, 0x03CE},
        {0x0401, 0x0451}, {0x0416, 0x0436}, {0x0460, 0x0461}, {0x04C1, 0x04C2}, {0x0531, 0x0561},
        {0x1E9E, 0x00DF}, {0x1EA0, 0x1EA1}, {0xFF21, 0xFF41}, {0xD800, 0xD800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ce::text::FoldCase(c.unit), c.folded) << std::hex << int(c.unit);
    }
    EXPECT_TRUE(ce::text::EqualIgnoringCase(u"Program Files", u"PROGRAM files"));
    EXPECT_FALSE(ce::text::EqualIgnoringCase(u"Skins", u"Skin"));
}

TEST(Utf8, RoundTripsAndRefusesWhatIsNotWellFormed) {
    const std::u16string text = u"A\u00e9\u20ac\U0001F0A1";  // 1, 2, 3 and 4 bytes
    std::string utf8;
    ASSERT_TRUE(ce::core::ToUtf8Exact(text, utf8));
    EXPECT_EQ(utf8, "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x82\xa1");
    std::u16string back;
    ASSERT_TRUE(ce::core::FromUtf8Exact(utf8, back));
    EXPECT_EQ(back, text);

    EXPECT_FALSE(ce::core::ToUtf8Exact(u"\xD800x", utf8)) << "an unpaired high surrogate";
    EXPECT_FALSE(ce::core::ToUtf8Exact(u"\xDC00", utf8)) << "a lone low surrogate";
    // In order: a cut-off sequence, two overlong forms of '/', an encoded surrogate, a value above
    // U+10FFFF, a byte UTF-8 does not use, and a stray continuation byte.
    for (const char* bad : {"\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "\xff", "a\x80"}) {
        EXPECT_FALSE(ce::core::FromUtf8Exact(bad, back)) << bad;
    }
}

// Text that is shown or passed on keeps going: what is not well formed becomes U+FFFD.
TEST(Utf8, PlainFormsReplaceWhatIsNotWellFormed) {
    EXPECT_EQ(ce::core::ToUtf8(u"\xD800x\U0001F0A1"), "\xef\xbf\xbdx\xf0\x9f\x82\xa1");
    // The literal is split because a hex escape takes every hex digit after it, so "\x80b" would
    // be one escape. The two-byte sequences c0 af and e2 82 each become a single U+FFFD.
    EXPECT_EQ(ce::core::FromUtf8("a\x80"
                                 "b\xc0\xaf"
                                 "c\xe2\x82"),
              u"a\uFFFDb\uFFFDc\uFFFD");
}

}  // namespace
