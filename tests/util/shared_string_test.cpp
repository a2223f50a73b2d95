/*
 * Checks the shared, copy-on-write strings in their narrow and wide forms. The tests look at
 * buffer addresses and capacities as well as at the text, because sharing, adoption and growth
 * cannot be seen in the text alone. The later ones go through what is built on the strings:
 * widening, searching, cutting, formatting and error texts.
 */
#include "util/shared_string.h"
#include "util/error_text.h"
#include "util/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using util::SharedStringA;
using util::SharedStringW;

// Makes wide text printable in a failed check; units from 0x80 up become '?', so two different
// texts can look alike.
std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (char16_t u : text) {
        narrow += u < 0x80 ? static_cast<char>(u) : '?';
    }
    return narrow;
}

// A default string, a null pointer, an empty literal and a zero length must all give a readable,
// terminated text, so callers can pass Text() on without a null check.
TEST(SharedString, EmptyForms) {
    for (const SharedStringA& text :
         {SharedStringA(), SharedStringA(static_cast<const char*>(nullptr)), SharedStringA(""),
          SharedStringA("abc", 0)}) {
        EXPECT_EQ(text.Length(), 0u);
        ASSERT_NE(text.Text(), nullptr);
        EXPECT_EQ(text.Text()[0], '\0');
    }
}

TEST(SharedString, AdoptTakesTheBufferItself) {
    char* buffer = SharedStringA::AllocateBuffer(10);
    // Five characters are copied without the terminator: Adopt has to write it, and the block's
    // address must stay the same.
    std::memcpy(buffer, "Skins", 5);
    const SharedStringA text = SharedStringA::Adopt(buffer, 5, 10);
    EXPECT_EQ(text.Text(), buffer) << "no copy";
    EXPECT_STREQ(text.Text(), "Skins") << "terminated at its length";
    EXPECT_EQ(text.Capacity(), 10u);
}

TEST(SharedString, RunningOutOfMemoryThrowsThePlatformsCode) {
    try {
        // This many two-byte units do not fit in a size_t once counted in bytes, so the size must
        // be checked before it is multiplied.
        SharedStringW::AllocateBuffer(SIZE_MAX - 1);
        ADD_FAILURE() << "no exception";
    } catch (const util::OutOfMemoryError& error) {
        EXPECT_EQ(error.Code(), 0x8007000Eu);
    }
    SharedStringA text("x");
    EXPECT_THROW(text.SetLength(SIZE_MAX - 1), std::bad_alloc);
    EXPECT_STREQ(text.Text(), "x") << "unchanged";
}

TEST(SharedString, CopiesShareUntilOneChanges) {
    SharedStringA first("Fortalis");
    SharedStringA second = first;
    EXPECT_EQ(first.Text(), second.Text()) << "one shared block";

    second.Append(" Web", 4);
    EXPECT_STREQ(first.Text(), "Fortalis") << "the other handle keeps its text";
    EXPECT_STREQ(second.Text(), "Fortalis Web");

    SharedStringA third = first;
    // Asking for a writable buffer must first give this handle a block of its own, otherwise the
    // 'f' would show in first too.
    third.Buffer()[0] = 'f';
    third.SetLength(4);
    EXPECT_STREQ(first.Text(), "Fortalis");
    EXPECT_STREQ(third.Text(), "fort");

    SharedStringA fourth = first;
    // Releasing one handle empties that handle only; the block lives on while fourth refers to it.
    first.Release();
    EXPECT_EQ(first.Length(), 0u);
    EXPECT_STREQ(fourth.Text(), "Fortalis") << "the last handle still holds the text";
}

// Growth depends on the new length, not on the old capacity. The last step goes from 8 to 17
// characters and so to a capacity of 21; an append that fits, or adds nothing, keeps the block.
TEST(SharedString, AppendGrowsToTheNewLengthPlusFour) {
    struct Step {
        const char* added;
        std::size_t capacity;
    };
    const Step steps[] = {
        {"abc", 7},   // 3 + 4
        {"defg", 7},  // fits: no growth
        {"h", 12},    // 8 + 4
        {"", 12},    {"ijklmnopq", 21},
    };
    SharedStringA text;
    std::string expected;
    for (const Step& step : steps) {
        text.Append(step.added, std::char_traits<char>::length(step.added));
        expected += step.added;
        EXPECT_EQ(text.Capacity(), step.capacity) << "after " << expected;
    }
    EXPECT_EQ(text.View(), expected);

    // Doubling 17 characters to 34 exceeds the capacity of 21, so the block is replaced while the
    // source still points into it. The old characters have to stay readable until they are copied.
    text.Append(text);  // from its own characters
    EXPECT_EQ(text.View(), expected + expected);
}

TEST(SharedString, SetLengthGrowsAndCuts) {
    SharedStringW text(u"Skins");
    text.SetLength(8);
    EXPECT_EQ(text.Length(), 8u);
    // The last of the added units reads as zero.
    EXPECT_EQ(text[7], 0);
    text.SetLength(2);
    EXPECT_EQ(text.View(), u"Sk");
    EXPECT_EQ(text.Text()[2], 0) << "terminated";
}

// 0xE9 & 0x7F is 0x69 and 0xFF & 0x7F is 0x7F: characters beyond ASCII are cut down, not converted
// by a code page.
TEST(SharedString, WidenKeepsTheLowSevenBits) {
    const SharedStringW wide = util::Widen(SharedStringA("\x41\xE9\xFF z"));
    ASSERT_EQ(wide.Length(), 5u);
    EXPECT_EQ(wide[0], 0x41);
    EXPECT_EQ(wide[1], 0x69);
    EXPECT_EQ(wide[2], 0x7F);
    EXPECT_EQ(util::Widen("Penelope's Web", 14).View(), u"Penelope's Web");
}

// The three words start at 0, 6 and 12. The start index is the first place tried, going up or down
// from there, so a backward search from 16 finds 12 and one from 11 finds 6. Going backward a
// start past the end is accepted; a negative start, an empty pattern or one longer than the text
// finds nothing.
TEST(SharedString, Find) {
    const SharedStringA text("Hello hello HELLO");
    struct Case {
        const char* pattern;
        int start;
        bool forward;
        bool ignoreCase;
        int found;
    };
    const Case cases[] = {
        {"hello", 0, true, false, 6},
        {"hello", 0, true, true, 0},
        {"hello", 1, true, true, 6},
        {"HELLO", 13, true, true, -1},
        {"hello", 16, false, true, 12},
        {"hello", 11, false, true, 6},
        {"Hello", 11, false, false, 0},
        {"hello", 100, false, false, 6},
        {"o", 4, true, false, 4},
        {"xyz", 0, true, true, -1},
        {"", 0, true, false, -1},
        {"Hello", -1, true, false, -1},
        {"Hello hello HELLO!", 0, true, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text.Find(c.pattern, c.start, c.forward, c.ignoreCase), c.found)
            << c.pattern << " from " << c.start << (c.forward ? " forward" : " backward")
            << (c.ignoreCase ? " ignoring case" : "");
    }
}

// A start past the end moves to the last character, so (10, 2) gives "f" and not an empty text. A
// negative start becomes 0 without shortening the count: (-3, 2) gives "ab".
TEST(SharedString, SubstringClamps) {
    const SharedStringA text("abcdef");
    struct Case {
        int start;
        int count;
        const char* result;
    };
    const Case cases[] = {
        {2, 3, "cde"}, {10, 2, "f"}, {4, 10, "ef"}, {0, 0, ""}, {-3, 2, "ab"}, {1, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SharedStringA::Substring(text, c.start, c.count).Text(), c.result)
            << c.start << ", " << c.count;
    }
    EXPECT_EQ(SharedStringA::Substring(SharedStringA(), 0, 3).Length(), 0u);
}

// The buffer starts at 1024 characters. A text of exactly 1024 still fits, so the capacity does
// not count the terminator; 5000 takes three doublings, through 2048 and 4096 to 8192.
TEST(SharedString, FormatDoublesItsBufferUntilTheTextFits) {
    struct Case {
        std::size_t length;
        std::size_t buffer;
    };
    for (const Case c :
         {Case{10, 1024}, Case{1024, 1024}, Case{1025, 2048}, Case{1500, 2048}, Case{5000, 8192}}) {
        // The two angle brackets make up the rest of the length and show that neither end of the
        // text was cut.
        const std::u16string body(c.length - 2, u'x');
        const SharedStringW text = util::Format(u"<%s>", body.c_str());
        EXPECT_EQ(text.Length(), c.length);
        EXPECT_EQ(text.Capacity(), c.buffer) << "for " << c.length << " characters";
        EXPECT_EQ(text.View(), u"<" + body + u">");
    }
}

// A code the device has a text for gives that text; any other gives a sentence with the number in
// it.
TEST(ErrorText, TheDevicesTextElseTheCode) {
    EXPECT_EQ(Narrow(util::ErrorText(1400).View()), "The window handle is not valid.");
    EXPECT_EQ(Narrow(util::ErrorText(99999).View()), "Error 99999 occured");
}

}  // namespace
