// LoadStringW: exact lengths, the read-only pointer for a zero-sized buffer, truncation.
#include <gtest/gtest.h>

#include <string>

#include "ce/errors.h"
#include "ce/resources.h"

namespace {

TEST(LoadString, CopiesTheWholeTextAndAnswersItsLength) {
    struct Case {
        UINT id;
        std::u16string text;
    };
    // String tables are stored in bundles of 16, so id 15 (15 / 16 = 0) ends the first bundle and
    // id 16 (16 / 16 = 1) starts the second. The pair catches an error of one at the border.
    const Case cases[] = {
        {1, u"One"},
        {15, u"Last of the first bundle"},
        {16, u"First of the second bundle"},
        {40, u"Ellipsis\u2026 and \"quotes\"\nnext line"},
        {2, u"qvga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        WCHAR buffer[100];
        // Filled with a visible character so that a missing terminator shows up as extra text in
        // the comparison.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        const int length = LoadStringW(nullptr, c.id, buffer, 100);
        EXPECT_EQ(length, static_cast<int>(c.text.size()));
        EXPECT_EQ(std::u16string(buffer), c.text);
    }
}

TEST(LoadString, ZeroSizedBufferReceivesAPointerIntoTheTable) {
    LPCWSTR text = nullptr;
    // With size 0 the buffer argument is the address of a pointer to be set, hence the cast. The
    // length is then needed to read the text, as nothing here relies on a terminator.
    const int length = LoadStringW(nullptr, 16, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 26);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, 26), u"First of the second bundle");
    // The same text every time: it is the table's, not a copy.
    LPCWSTR again = nullptr;
    LoadStringW(nullptr, 16, reinterpret_cast<LPWSTR>(&again), 0);
    EXPECT_EQ(again, text);
}

TEST(LoadString, ShortBufferTruncatesAndTerminates) {
    struct Case {
        int size;
        std::u16string kept;
    };
    // The size counts the terminator: 6 keeps five letters, 27 keeps all 26, and 1 leaves room for
    // the terminator only, so the answer is 0.
    for (const Case& c : {Case{1, u""}, Case{2, u"F"}, Case{6, u"First"},
                          Case{27, u"First of the second bundle"}}) {
        SCOPED_TRACE(c.size);
        // Larger than the biggest size tried, 27, so the element just past the stated size can
        // still be read.
        WCHAR buffer[40];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(LoadStringW(nullptr, 16, buffer, c.size), static_cast<int>(c.kept.size()));
        EXPECT_EQ(std::u16string(buffer), c.kept);
        EXPECT_EQ(buffer[c.size], u'#');  // nothing written past the buffer
    }
}

TEST(LoadString, MissingStringIsEmptyWithLengthZero) {
    // Ids 3, 17 and 41 are gaps in bundles that hold other strings, while 70000 does not fit in 16
    // bits.
    for (UINT id : {0u, 3u, 17u, 41u, 9999u, 70000u}) {
        SCOPED_TRACE(id);
        WCHAR buffer[8] = {u'x', u'y'};
        EXPECT_EQ(LoadStringW(nullptr, id, buffer, 8), 0);
        EXPECT_EQ(buffer[0], 0);
    }
    LPCWSTR text = u"untouched";
    // The pointer starts out non-null, so finding null afterwards proves that the call stored it.
    EXPECT_EQ(LoadStringW(nullptr, 3, reinterpret_cast<LPWSTR>(&text), 0), 0);
    EXPECT_EQ(text, nullptr);
}

}  // namespace
