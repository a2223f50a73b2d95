/*
 * Exercises the GDI text calls from font handles down to the pixels they leave behind. TextCanvas
 * gives each test a white bitmap selected into a memory DC, so a pixel that is no longer white is
 * ink, and drawing can be checked against what the metric and extent calls report. The last test
 * does the same on the shared screen surface, where the origin, the clip area and the dirty flag
 * come into play. Tests that select a font put the previous object back before deleting theirs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "ce/errors.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "device/device.h"
#include "gdi/surface.h"
#include "gdi/window_dc.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The copy adds no terminator and checks no length: the zeroed structure ends the name, so the
// face may have at most 31 units.
LOGFONTW LogFont(const std::u16string& face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = OEM_CHARSET;
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return lf;
}

// A white memory bitmap in a DC of its own, drawing transparent text.
class TextCanvas : public ::testing::Test {
  protected:
    void SetUp() override {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, 120, 40);
        ASSERT_NE(bitmap_, nullptr);
        SelectObject(dc_, bitmap_);
        // With a transparent background only the glyphs and their lines change pixels; an opaque
        // one could paint the cell behind the text too.
        SetBkMode(dc_, TRANSPARENT);
        Clear();
    }
    void TearDown() override {
        // The DC goes first because a bitmap should not be deleted while it is still selected into
        // one.
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    void Clear() {
        ce::gdi::Surface& s = Pixels();
        std::fill(s.pixels.begin(), s.pixels.end(), kWhite);
    }
    ce::gdi::Surface& Pixels() { return *ce::gdi::BitmapSurface(bitmap_); }
    // Returns one past the rightmost column that is not white, so it compares directly with a
    // rectangle's right edge: ink ending in column 109 gives 110. A blank bitmap gives -1.
    int InkRight() {
        int right = -1;
        const ce::gdi::Surface& s = Pixels();
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                if (s.pixels[y * s.width + x] != kWhite) {
                    right = std::max(right, x + 1);
                }
            }
        }
        return right;
    }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

TEST_F(TextCanvas, TheClockDrawsRightAlignedInBoldTahoma) {
    LOGFONTW lf = LogFont(u"Tahoma", 16, FW_BOLD);
    HFONT font = CreateFontIndirectW(&lf);
    ASSERT_NE(font, nullptr);
    HGDIOBJ previous = SelectObject(dc_, font);
    EXPECT_NE(previous, nullptr);
    SetTextColor(dc_, RGB(0, 0, 0));

    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc_, &tm));
    EXPECT_NEAR(tm.tmHeight, 16, 1);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);

    RECT box{10, 5, 110, 35};
    EXPECT_EQ(DrawTextW(dc_, u"12:30", -1, &box, DT_RIGHT), tm.tmHeight);
    EXPECT_LE(InkRight(), 110);
    // The last digit may keep a little blank space on its right, so ink may end up to two pixels
    // short of the box edge.
    EXPECT_GE(InkRight(), 108);

    SelectObject(dc_, previous);
    EXPECT_TRUE(DeleteObject(font));
}

TEST_F(TextCanvas, TheDefaultFontIsEightPointTahomaAtTheDeviceDensity) {
    // The profile is shared by the whole process, so it is saved here and restored at the end;
    // otherwise later tests would run at the density of the last one tried.
    const ce::device::Profile saved = ce::device::CurrentProfile();
    const std::filesystem::path root = ce::device::Root();
    for (const char* name : {"qvga", "qvga-131", "vga"}) {
        SCOPED_TRACE(name);
        const ce::device::Profile& profile = *ce::device::FindProfile(name);
        ce::device::ConfigureForTesting(profile, root);
        // On the first pass the DC still has its initial font. Later passes start with the stock
        // font selected by the pass before, which must follow the new density without being
        // selected again.
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(dc_, &tm));
        // Eight points in pixels, rounded to nearest by adding half of 72: 96 dpi gives 804 / 72 =
        // 11, and 192 dpi gives 1572 / 72 = 21. Internal leading is taken off because the size
        // refers to the em square, not the line.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, (8 * profile.dpi + 36) / 72);

        // The stock font is the default font, and so is a zero height.
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        TEXTMETRICW stock{};
        GetTextMetricsW(dc_, &stock);
        EXPECT_EQ(stock.tmHeight, tm.tmHeight);
        LOGFONTW lf = LogFont(u"Tahoma", 0);
        HFONT zero = CreateFontIndirectW(&lf);
        HGDIOBJ previous = SelectObject(dc_, zero);
        TEXTMETRICW zeroHeight{};
        GetTextMetricsW(dc_, &zeroHeight);
        EXPECT_EQ(zeroHeight.tmHeight, tm.tmHeight);
        SelectObject(dc_, previous);
        DeleteObject(zero);
    }
    ce::device::ConfigureForTesting(saved, root);
}

TEST_F(TextCanvas, AFaceThatDoesNotExistDrawsAsDejaVuSans) {
    // Draws one fixed text on a cleared canvas and returns a copy of the pixels, so that later
    // calls, which reuse the same bitmap, leave earlier results intact.
    const auto render = [&](const std::u16string& face) {
        LOGFONTW lf = LogFont(face, -13);
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ previous = SelectObject(dc_, font);
        Clear();
        RECT box{2, 2, 118, 38};
        DrawTextW(dc_, u"Quartz glyph jinx", -1, &box, DT_SINGLELINE);
        SelectObject(dc_, previous);
        DeleteObject(font);
        return Pixels().pixels;
    };
    const auto dejaVu = render(u"DejaVu Sans");
    EXPECT_EQ(render(u"Velmora Imaginary Sans"), dejaVu);
    // Shows that the comparison can tell faces apart; if each face drew alike, the equality above
    // would mean nothing.
    EXPECT_NE(render(u"Tahoma"), dejaVu);
}

TEST_F(TextCanvas, StaleAndForeignHandlesAreRefused) {
    LOGFONTW lf = LogFont(u"Tahoma", -11);
    HFONT font = CreateFontIndirectW(&lf);
    LOGFONTW described{};
    // On success GetObjectW returns the number of bytes it stored, so the full size means the
    // whole description was filled in.
    ASSERT_EQ(GetObjectW(font, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.lfHeight, -11);
    EXPECT_EQ(std::u16string(described.lfFaceName), u"Tahoma");
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);

    ASSERT_TRUE(DeleteObject(font));
    // The variable still holds the old handle value, which must no longer be accepted for
    // selecting, describing or deleting.
    EXPECT_EQ(SelectObject(dc_, font), nullptr);
    EXPECT_EQ(GetObjectW(font, sizeof described, &described), 0);
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);

    // Text calls on a DC that is gone fail with the platform's error and touch nothing.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    RECT box{0, 0, 50, 20};
    SIZE size{};
    TEXTMETRICW tm{};
    // Cleared first so that the code read below can only come from the DrawTextW call.
    SetLastError(0);
    EXPECT_EQ(DrawTextW(gone, u"x", 1, &box, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ExtTextOutW(gone, 0, 0, 0, nullptr, u"x", 1, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32W(gone, u"x", 1, &size));
    EXPECT_FALSE(GetTextMetricsW(gone, &tm));
    // Here the DC is valid and the rectangle is missing, so the error must name the parameter and
    // not the handle.
    EXPECT_EQ(DrawTextW(dc_, u"x", 1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(TextCanvas, ExtentsMeasureWhatDrawingTakes) {
    SIZE whole{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc_, u"Hello", 5, &whole));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    EXPECT_EQ(whole.cy, tm.tmHeight);

    INT partial[5] = {};
    SIZE size{};
    struct Case {
        int maxExtent;
        int fit;
    };
    // Entry i of the partial array is the width of the first i + 1 characters, so the last entry
    // equals the whole extent. This call has to come before the case table, which takes its limits
    // from the array.
    ASSERT_TRUE(GetTextExtentExPointW(dc_, u"Hello", 5, 1000, nullptr, partial, &size));
    EXPECT_EQ(size.cx, whole.cx);
    EXPECT_EQ(partial[4], whole.cx);
    // The limit is inclusive: exactly the width of the first character fits one, and a pixel less
    // fits none. At the full width five fit, one pixel below it four.
    const Case cases[] = {{0, 0},          {partial[0] - 1, 0}, {partial[0], 1},
                          {partial[2], 3}, {whole.cx - 1, 4},   {whole.cx, 5}};
    for (const Case& c : cases) {
        INT fit = -1;
        GetTextExtentExPointW(dc_, u"Hello", 5, c.maxExtent, &fit, nullptr, &size);
        EXPECT_EQ(fit, c.fit) << c.maxExtent;
    }

    RECT measured{0, 0, 0, 0};
    EXPECT_EQ(DrawTextW(dc_, u"Hello", -1, &measured, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(measured.right, whole.cx);
    RECT counted{0, 0, 0, 0};
    // The count stops the text after "Hello", so the measured width must match the shorter string.
    DrawTextW(dc_, u"Hello world", 5, &counted, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(counted.right, whole.cx);

    // A character beyond the basic plane is one character of two units.
    INT pair[2] = {};
    GetTextExtentExPointW(dc_, u"\U0001F600", 2, 1000, nullptr, pair, &size);
    // Both halves of the surrogate pair report the width of the whole character, so no limit can
    // separate them.
    EXPECT_EQ(pair[0], pair[1]);
    EXPECT_EQ(size.cx, pair[0]);
}

TEST_F(TextCanvas, UnderlineAndStrikeOutRunUnderAndThroughTheText) {
    struct Case {
        BYTE underline;
        BYTE strikeOut;
    };
    const Case cases[] = {{1, 0}, {0, 1}};
    for (const Case& c : cases) {
        LOGFONTW lf = LogFont(u"Tahoma", -15);
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strikeOut;
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ previous = SelectObject(dc_, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_, &tm);
        EXPECT_EQ(tm.tmUnderlined, c.underline);
        EXPECT_EQ(tm.tmStruckOut, c.strikeOut);
        SIZE size{};
        // The space matters: the letters cannot ink the gap between them, so a row filled across
        // the whole width can only be the line.
        GetTextExtentPoint32W(dc_, u"a b", 3, &size);
        Clear();
        ExtTextOutW(dc_, 0, 0, 0, nullptr, u"a b", 3, nullptr);
        // A row that is inked across the whole run, through the gap between the letters.
        int fullRow = -1;
        const ce::gdi::Surface& s = Pixels();
        // Stops at the first full row and leaves -1 if there is none, which fails the lower bound
        // in either case below.
        for (int y = 0; y < tm.tmHeight && fullRow < 0; ++y) {
            bool full = true;
            for (int x = 0; x < size.cx; ++x) {
                full = full && s.pixels[y * s.width + x] != kWhite;
            }
            fullRow = full ? y : -1;
        }
        if (c.underline) {
            // The text is drawn at y 0, so bitmap rows count from the top of the cell and the row
            // numbered tmAscent is the first below the baseline. The underline belongs there or
            // lower, the strike-out above it but below the internal leading.
            EXPECT_GE(fullRow, tm.tmAscent);
            EXPECT_LT(fullRow, tm.tmHeight);
        } else {
            EXPECT_GT(fullRow, tm.tmInternalLeading);
            EXPECT_LT(fullRow, tm.tmAscent);
        }
        SelectObject(dc_, previous);
        DeleteObject(font);
    }
}

}  // namespace

namespace {

TEST(ScreenText, DrawsAtTheWindowOriginInsideItsAreaAndMarksTheScreen) {
    ce::gdi::ResizeScreen(240, 320);
    // Taken after the resize, so the reference describes the 240 by 320 screen used below.
    ce::gdi::Surface& screen = ce::gdi::ScreenSurface();
    std::fill(screen.pixels.begin(), screen.pixels.end(), kWhite);
    const RECT window{30, 40, 130, 52};  // a window whose client area is this part of the screen
    // The DC gets an origin and a list of visible rectangles; text at 0,0 must land at 30,40 and
    // stay inside the one rectangle given.
    HDC dc = ce::gdi::CreateScreenDC(nullptr, {window.left, window.top}, {window});
    SetBkMode(dc, TRANSPARENT);

    // The flag is shared state, so it is reset to tie what follows to the calls made here.
    ce::gdi::ScreenDirty() = false;
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, u"Moves: 12", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_FALSE(ce::gdi::ScreenDirty());  // measuring draws nothing

    RECT box{0, 0, 300, 300};  // larger than the window: the window's area still limits it
    DrawTextW(dc, u"Moves: 12", -1, &box, DT_SINGLELINE);
    EXPECT_TRUE(ce::gdi::ScreenDirty());
    // Starts as an inverted box that the first inked pixel replaces on each side. Right and bottom
    // are kept one past the ink, to match the edges of a RECT.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.pixels[y * screen.width + x] != kWhite) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    EXPECT_GE(left, window.left);
    // Allows up to two blank columns before the first letter.
    EXPECT_LE(left, window.left + 2);
    EXPECT_GE(top, window.top);
    EXPECT_LE(right, window.left + measured.right);
    EXPECT_LE(bottom, window.bottom);  // the cell is 13 rows, the window 12: cut at its edge
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // With an ascent of 11 the ink ends at 40 + 11 = 51, one row above the window's edge at 52, so
    // the cut takes nothing from this text.
    EXPECT_EQ(bottom, window.top + tm.tmAscent);  // capitals and digits stand on the baseline
    ce::gdi::ReleaseScreenDC(dc);
}

}  // namespace
