/*
 * Checks the wide printf-style formatter by comparing whole results. Each call goes through
 * Formatted, which hands its variable arguments to FormatV and narrows the answer so that failures
 * are readable.
 */
#include "util/shared_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (char16_t u : text) {
        narrow += u < 0x80 ? static_cast<char>(u) : '?';
    }
    return narrow;
}

// The arguments are not checked against the format, so each must have the exact type its
// conversion reads.
std::string Formatted(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const util::SharedStringW text = util::FormatV(format, args);
    va_end(args);
    return Narrow(text.View());
}

TEST(WideFormat, Conversions) {
    EXPECT_EQ(Formatted(u"%s at %s had an internal crash.", u"Fortalis", u"12:30"),
              "Fortalis at 12:30 had an internal crash.");
    EXPECT_EQ(Formatted(u"%d:%02d", 3, 7), "3:07");
    EXPECT_EQ(Formatted(u"%-6s|%6s|", u"ab", u"cd"), "ab    |    cd|");
    // A precision cuts the string, and each '*' takes its width from an int that stands before the
    // value.
    EXPECT_EQ(Formatted(u"%.2s|%*d|%-*d|", u"abcdef", 4, 42, 4, 42), "ab|  42|42  |");
    // In a wide format %S and %hs read narrow strings, while %s, %ls and %ws read wide ones; %C
    // and %c split in the same way.
    EXPECT_EQ(Formatted(u"%hs %S %ls %ws", "narrow", "upper", u"long", u"w"),
              "narrow upper long w");
    EXPECT_EQ(Formatted(u"%c%hc%C", u'W', 'n', 'C'), "WnC");
    EXPECT_EQ(Formatted(u"%u %x %X %#o %+d % d", 4000000000u, 255u, 255u, 8u, 5, 5),
              "4000000000 ff FF 010 +5  5");
    EXPECT_EQ(Formatted(u"%ld %lu %lld %I64d %zu", -7L, 7UL, -8LL, 9LL, std::size_t{10}),
              "-7 7 -8 9 10");
    // 2.25 is exact in binary and lies halfway, so it rounds to the even digit, 2.2.
    EXPECT_EQ(Formatted(u"%.1f %5.2f %e", 2.25, 3.14159, 1000.0), "2.2  3.14 1.000000e+03");
    EXPECT_EQ(Formatted(u"100%% %s", static_cast<const WCHAR*>(nullptr)), "100% (null)");
    EXPECT_EQ(Formatted(u"%q and %"), "%q and %") << "not conversions: kept as written";
    EXPECT_EQ(Formatted(u"caf\u00e9"), "caf?") << "units beyond ASCII pass through";
}

}  // namespace
