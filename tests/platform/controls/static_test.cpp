// Static controls: text placement and wrapping, pictures, colours from the parent, taps.
#include <gtest/gtest.h>

#include "host.h"

namespace {

using ce::testing::Host;
using ce::testing::InkBounds;
using ce::testing::ScreenColour;
namespace headless = ce::headless;

constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(Static, PlacesTextByAlignment) {
    struct Case {
        DWORD style;
        const char* name;
    };
    for (const Case c :
         {Case{SS_LEFT, "left"}, Case{SS_CENTER, "centre"}, Case{SS_RIGHT, "right"}}) {
        Host host;
        host.Add(WC_STATICW, u"Time", c.style, 20, 20, 200, 20, 1);
        const RECT ink = InkBounds({20, 20, 220, 40}, kWhite);
        ASSERT_GT(ink.right, ink.left) << c.name;
        // The label spans 20 to 220. The right side of the ink is exclusive, so a gap of 0 on
        // either side means that the text touches that edge.
        const int leftGap = ink.left - 20;
        const int rightGap = 220 - ink.right;
        switch (c.style) {
            case SS_LEFT:
                EXPECT_LE(leftGap, 2) << c.name;
                break;
            case SS_RIGHT:
                EXPECT_LE(rightGap, 2) << c.name;
                break;
            default:
                // Centred text is judged by comparing the two gaps, which needs no knowledge of
                // how wide the font draws the word.
                EXPECT_LE(std::abs(leftGap - rightGap), 2) << c.name;
                break;
        }
    }
}

TEST(Static, WrapsLongTextUnlessToldNotTo) {
    const char16_t* text = u"Please tap New Game to start a new deal of cards";
    for (const DWORD style : {SS_LEFT, SS_LEFTNOWORDWRAP}) {
        Host host;
        host.Add(WC_STATICW, text, style, 0, 0, 100, 60, 1);
        // Count the bands of rows with ink, separated by blank rows.
        int lines = 0;
        bool inLine = false;
        for (int y = 0; y < 60; ++y) {
            // A slice one pixel high tells whether that row of the screen has any ink.
            const RECT row = InkBounds({0, y, 100, y + 1}, kWhite);
            const bool ink = row.right > row.left;
            // A line is counted only on its first inked row, so rows of blank, ink, ink, blank,
            // ink give 2. This relies on at least one blank row between lines of text.
            lines += (ink && !inLine) ? 1 : 0;
            inLine = ink;
        }
        if (style == SS_LEFT) {
            EXPECT_EQ(lines, 3);
        } else {
            EXPECT_EQ(lines, 1);
        }
    }
}

TEST(Static, ShowsGreyTextWhenDisabled) {
    Host host;
    // Upright strokes give pixels of nearly the full text colour, which thin or slanted ones may
    // not reach once smoothed.
    HWND label = host.Add(WC_STATICW, u"IIIII", SS_LEFT, 0, 0, 100, 20, 1);
    auto darkest = [] {
        int best = 255;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) {
                // Red alone is enough, since black, grey and white have equal channels.
                best = std::min<int>(best, GetRValue(ScreenColour(x, y)));
            }
        }
        return best;
    };
    // Makes sure that the enabled text is nearly black first, so the lighter result below can only
    // come from disabling the label.
    EXPECT_LT(darkest(), 0x40);
    EnableWindow(label, FALSE);
    headless::RunUntilIdle();
    // Anti-aliased grey text: nothing darker than the grey, but clearly drawn.
    EXPECT_GE(darkest(), 0x80);
    EXPECT_LT(darkest(), 0xC0);
}

TEST(Static, UsesTheBrushAndTextColourOfItsParent) {
    Host host;
    // Brush and colour are set before Add, because Add runs the device until the label has been
    // painted. The Host deletes the brush.
    host.staticBrush = CreateSolidBrush(RGB(0, 0x80, 0));
    host.staticText = RGB(0xFF, 0, 0);
    host.Add(WC_STATICW, u"IIII", SS_LEFT, 10, 10, 100, 20, 1);
    // This point is near the label's lower right corner, beyond the text, so it shows the brush
    // alone.
    EXPECT_EQ(ScreenColour(105, 25), RGB(0, 0x80, 0));
    EXPECT_EQ(InkBounds({10, 10, 110, 30}, RGB(0, 0x80, 0)).left, 10);
    bool red = false;
    for (int x = 10; x < 40 && !red; ++x) {
        for (int y = 10; y < 30 && !red; ++y) {
            const COLORREF c = ScreenColour(x, y);
            // Smoothed edges mix red with the green behind them. Strong red with little green
            // picks out the core of a stroke, and blue stays 0 because neither colour has any.
            red = GetRValue(c) > 0xC0 && GetGValue(c) < 0x60 && GetBValue(c) == 0;
        }
    }
    EXPECT_TRUE(red);
}

TEST(Static, ReportsTapsOnlyWithNotify) {
    for (const bool notify : {false, true}) {
        Host host;
        host.Add(WC_STATICW, u"Tap", SS_LEFT | (notify ? SS_NOTIFY : 0), 10, 10, 100, 20, 7);
        headless::Tap(20, 15);
        headless::RunUntilIdle();
        // STN_CLICKED is 0, so whole lists are compared: one holding that code still differs from
        // an empty one.
        EXPECT_EQ(host.Codes(WM_COMMAND),
                  notify ? std::vector<UINT>{STN_CLICKED} : std::vector<UINT>{});
    }
}

TEST(Static, DrawsTheBitmapItIsGiven) {
    Host host;
    HWND picture = host.Add(WC_STATICW, u"", SS_BITMAP, 30, 40, 50, 50, 1);
    HDC screen = GetDC(nullptr);
    // Made from the screen's DC, because a new memory DC starts with a monochrome bitmap and would
    // give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 6);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 0xFF));
    const RECT all{0, 0, 8, 6};
    FillRect(memory, &all, blue);
    // A bitmap can be selected into only one DC at a time, so it is taken out before the control
    // gets it.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)),
              0);
    EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0),
              reinterpret_cast<LRESULT>(bitmap));
    headless::RunUntilIdle();
    // The bitmap is drawn unscaled from the control's corner. Its 8 by 6 pixels cover x 30 to 37
    // and y 40 to 45, so (37, 45) is its last pixel and (38, 45) is outside.
    EXPECT_EQ(ScreenColour(30, 40), RGB(0, 0, 0xFF));
    EXPECT_EQ(ScreenColour(37, 45), RGB(0, 0, 0xFF));
    EXPECT_EQ(ScreenColour(38, 45), kWhite);
    // Setting an image returns the one before it: none the first time, this bitmap now. The test
    // still owns the bitmap and deletes it after the window is gone.
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, 0),
              reinterpret_cast<LRESULT>(bitmap));
    DestroyWindow(picture);
    DeleteObject(bitmap);
    DeleteObject(blue);
}

TEST(Static, KeepsItsTextAndFont) {
    Host host;
    HWND label = host.Add(WC_STATICW, u"One", SS_LEFT, 0, 0, 100, 20, 1);
    SetWindowTextW(label, u"Two words");
    WCHAR buffer[32];
    EXPECT_EQ(GetWindowTextW(label, buffer, 32), 9);
    EXPECT_EQ(std::u16string_view(buffer), u"Two words");
    EXPECT_EQ(GetWindowTextLengthW(label), 9);
    LOGFONTW lf{};
    lf.lfHeight = -20;
    // Seven characters, the six of the name and the terminator.
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Tahoma", 7);
    HFONT font = CreateFontIndirectW(&lf);
    // 0 means that no font has been set and the control uses its default.
    EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), 0);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    // WM_SETFONT does not pass ownership, so the test deletes the font itself, after the label
    // that uses it.
    DestroyWindow(label);
    DeleteObject(font);
}

}  // namespace
