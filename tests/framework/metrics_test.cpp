// The display metrics of each device profile, the scaling rule and fonts at the screen's scale.
#include "ce/font.h"
#include "ce/gdi.h"
#include "device/headless.h"
#include "framework/display_metrics.h"
#include "framework/font.h"

#include <gtest/gtest.h>

namespace {

// Checks the values that depend on the screen's resolution. ReadDisplayMetrics fills global
// variables from the current device, so a test starts a profile first, then reads the metrics, and
// then looks at the globals or makes a font. The scaling functions take the resolution as an
// argument and need no device.
TEST(DisplayMetrics, AreReadFromTheScreen) {
    struct Case {
        const char* profile;
        int dpi;
        bool vga;
        bool intermediate;
    };
    const Case cases[] = {
        {"qvga", 96, false, false}, {"qvga-131", 131, false, true}, {"vga", 192, true, false}};
    for (const Case& c : cases) {
        ce::headless::Start(c.profile);
        ReadDisplayMetrics();
        EXPECT_EQ(g_HIDPI_LogPixelsX, c.dpi) << c.profile;
        EXPECT_EQ(g_HIDPI_LogPixelsY, c.dpi) << c.profile;
        EXPECT_DOUBLE_EQ(g_HIDPI_PIFontScale, c.dpi / 96.0) << c.profile;
        EXPECT_EQ(g_bIsVGA, c.vga) << c.profile;
        EXPECT_EQ(IsIntermediateScale(), c.intermediate) << c.profile;
        EXPECT_FALSE(g_bSquareScreen) << c.profile;
    }
}

TEST(DisplayMetrics, ScaleRoundsToTheNearestPixel) {
    struct Case {
        int length;
        int dpi;
        int scaled;
    };
    // Lengths are taken at 96 dpi: 26 * 131 / 96 is 35.48 and gives 35, and 3 * 131 / 96 is 4.09
    // and gives 4. The result -3 for -4 fits adding a half and then cutting towards zero: -3.5
    // becomes -3.
    const Case cases[] = {{26, 96, 26}, {26, 192, 52}, {26, 131, 35}, {1, 131, 1},
                          {3, 131, 4},  {0, 192, 0},   {-4, 96, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleX(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
        EXPECT_EQ(ScaleY(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    }
}

TEST(GetFont, HeightIsScaledAndTruncated) {
    struct Case {
        const char* profile;
        LONG height;
        LONG expected;
    };
    // The fraction is dropped: -12 * 131 / 96 is -16.375 and gives -16. At 192 dpi, 13 doubles to
    // 26.
    const Case cases[] = {{"qvga", -12, -12}, {"qvga-131", -12, -16}, {"vga", 13, 26}};
    for (const Case& c : cases) {
        ce::headless::Start(c.profile);
        // The font's height uses the metrics, so they must be read again after each change of
        // profile.
        ReadDisplayMetrics();
        // The three flags are italic, underline and strike-out; underline alone is off, so a
        // mix-up with either neighbour would show.
        HFONT font = GetFont(FW_BOLD, c.height, u"Tahoma", true, false, true);
        ASSERT_NE(font, nullptr) << c.profile;
        LOGFONTW described{};
        ASSERT_GT(GetObjectW(font, sizeof described, &described), 0);
        EXPECT_EQ(described.lfHeight, c.expected) << c.profile;
        EXPECT_EQ(described.lfWeight, FW_BOLD);
        EXPECT_TRUE(described.lfItalic);
        EXPECT_FALSE(described.lfUnderline);
        EXPECT_TRUE(described.lfStrikeOut);
        EXPECT_EQ(described.lfCharSet, 255);
        EXPECT_EQ(std::u16string_view(described.lfFaceName), u"Tahoma");
        // The font is the caller's to delete.
        DeleteObject(font);
    }
}

}  // namespace
