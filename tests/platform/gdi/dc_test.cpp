// Device contexts: screen DCs with origin and clip, memory DCs, selection and deletion of
// drawing objects, and refusal of handles that are not (or no longer) what they claim.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "device/device.h"
#include "gdi/dc.h"
#include "gdi/surface.h"
#include "gdi/window_dc.h"

namespace {

using ce::gdi::Surface;

// Pixels hold red in the high byte, 0xRRGGBB, whereas a COLORREF holds it in the low one. x
// indexes the row directly and must be below the screen width.
std::uint32_t ScreenPixel(int x, int y) {
    return ce::gdi::ScreenSurface().Row(y)[x];
}

TEST(ScreenDc, FillsOnlyInsideItsClipAtItsOrigin) {
    ce::gdi::ResizeScreen(20, 10);
    // Cleared so that the true value checked after the fill can only come from drawing.
    ce::gdi::ScreenDirty() = false;
    // Logical (0, 0) at screen (5, 2); may draw on two separate strips.
    HDC dc = ce::gdi::CreateScreenDC(nullptr, POINT{5, 2}, {RECT{0, 0, 8, 10}, RECT{12, 0, 20, 4}});
    ASSERT_NE(dc, nullptr);
    // Moved by the origin this spans -5 to 105 across and -8 to 102 down, more than the whole
    // screen, so only the clip limits the fill.
    const RECT all{-10, -10, 100, 100};
    EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_TRUE(ce::gdi::ScreenDirty());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The clip is in screen coordinates and is not moved by the origin: columns 0 to 7 are
            // filled although logical 0 is at column 5. Pixels outside keep the white of a resized
            // screen.
            const bool inside = x < 8 || (x >= 12 && y < 4);
            EXPECT_EQ(ScreenPixel(x, y), inside ? 0x000000u : 0xFFFFFFu) << x << "," << y;
        }
    }
    EXPECT_TRUE(ce::gdi::ReleaseScreenDC(dc));
    EXPECT_FALSE(ce::gdi::ReleaseScreenDC(dc));
}

using Box = std::array<LONG, 4>;

// What the presenter is told to show, as left, top, right, bottom.
std::vector<Box> TakeChanges() {
    // Arrays compare with == and print in failure messages. Taking the changes also empties the
    // list, so each call reports only what was drawn since the last one.
    std::vector<Box> boxes;
    for (const RECT& r : ce::gdi::TakeScreenChanges()) {
        boxes.push_back({r.left, r.top, r.right, r.bottom});
    }
    return boxes;
}

TEST(ScreenDc, NotesWhereItDrewForThePresenter) {
    ce::gdi::ResizeScreen(40, 30);
    EXPECT_EQ(TakeChanges(), (std::vector<Box>{Box{0, 0, 40, 30}}))
        << "a new screen is shown whole";
    EXPECT_TRUE(TakeChanges().empty());

    // Origin (5, 2), clip to one strip: output lands where the strip and the call meet.
    HDC dc = ce::gdi::CreateScreenDC(nullptr, POINT{5, 2}, {RECT{0, 0, 30, 20}});
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 10);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT square{1, 1, 4, 4};
    const RECT overlapping{3, 3, 6, 6};
    const RECT apart{10, 10, 12, 12};
    const RECT beyond{20, 15, 40, 40};
    // The origin moves the first two squares to (6, 3, 9, 6) and (8, 5, 11, 8); they overlap and
    // are reported as their union, (6, 3, 11, 8). The third stays apart at (15, 12, 17, 14).
    FillRect(dc, &square, black);
    FillRect(dc, &overlapping, black);
    FillRect(dc, &apart, black);
    // Starts at screen (25, 17), and the 10 x 10 source would reach (35, 27), but the clip ends it
    // at (30, 20).
    BitBlt(dc, 20, 15, 20, 20, memory, 0, 0, SRCCOPY);
    FillRect(memory, &beyond, black);  // not the screen
    EXPECT_EQ(TakeChanges(),
              (std::vector<Box>{Box{6, 3, 11, 8}, Box{15, 12, 17, 14}, Box{25, 17, 30, 20}}));
    // Taking the changes clears the dirty flag as well.
    EXPECT_FALSE(ce::gdi::ScreenDirty());

    // Many small changes are merged into a few boxes that still cover them.
    for (int i = 0; i < 12; ++i) {
        // One-pixel dots with one-pixel gaps do not touch, so twelve boxes would be needed without
        // merging. The first dot is at screen column 5 and the last, logical 22, ends at 28.
        const RECT dot{2 * i, 0, 2 * i + 1, 1};
        FillRect(dc, &dot, black);
    }
    const std::vector<Box> dots = TakeChanges();
    EXPECT_LE(dots.size(), 8u);
    EXPECT_EQ(dots.front()[0], 5);
    EXPECT_EQ(dots.back()[2], 28);
    // The bitmap must leave the DC before DeleteObject can succeed on it.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ce::gdi::ReleaseScreenDC(dc);
}

TEST(ScreenDc, FillRectTakesASystemColourIndexPlusOne) {
    ce::gdi::ResizeScreen(4, 4);
    HDC dc = ce::gdi::CreateScreenDC(nullptr, POINT{0, 0}, {RECT{0, 0, 4, 4}});
    const RECT r{1, 1, 3, 3};
    // A small integer is passed in place of a handle. Adding one keeps colour index 0 distinct
    // from a null brush.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1)));
    const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
    // Reorders the COLORREF into the 0xRRGGBB layout of the surface.
    const std::uint32_t pixel = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    EXPECT_EQ(ScreenPixel(1, 1), pixel);
    EXPECT_EQ(ScreenPixel(0, 0), 0xFFFFFFu);
    ce::gdi::ReleaseScreenDC(dc);
}

TEST(MemoryDc, DrawsIntoTheSelectedBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 6, 4);
    ASSERT_NE(bitmap, nullptr);
    // A new memory DC already holds a bitmap, so the result is not null. It is kept to be put back
    // later, which releases this one.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_NE(previous, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    // Reaches past the 6 x 4 bitmap and is cut to columns 4 and 5 of rows 2 and 3. Row 1 keeps the
    // black of a new bitmap.
    const RECT r{4, 2, 10, 10};
    FillRect(dc, &r, brush);
    const Surface* surface = ce::gdi::BitmapSurface(bitmap);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Row(3)[5], 0x123456u);
    EXPECT_EQ(surface->Row(1)[5], 0x000000u);

    // Selected, the bitmap cannot be deleted; once the DC lets go it can.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(dc, previous), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(MemoryDc, ABitmapIsInOneDcAtATime) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
    EXPECT_NE(SelectObject(first, bitmap), nullptr);
    // Refused with null while the first DC holds the bitmap; deleting that DC lets it go, and the
    // same call then succeeds.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    DeleteDC(first);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(MemoryDc, ABrushDeletedWhileSelectedGoesWhenReleased) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(dc, brush);
    // Unlike a bitmap, a brush may be deleted while selected: the call succeeds and the handle is
    // dead at once, though the DC has yet to let go.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);  // already gone for the program
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetObjectType(brush), 0u);
    DeleteDC(dc);
}

TEST(Handles, StaleAndForeignHandlesAreRefused) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(0);
    // From here dc and brush are stale, while live and white remain valid. Each row below pairs a
    // bad handle with good arguments where it can, so that the handle is what gets refused.
    ASSERT_TRUE(DeleteDC(dc));
    ASSERT_TRUE(DeleteObject(brush));
    const RECT r{0, 0, 1, 1};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // A DC handle passed as a brush and a brush handle passed as a DC are foreign.
    HDC live = CreateCompatibleDC(nullptr);
    HDC brushAsDc = reinterpret_cast<HDC>(white);
    HBRUSH dcAsBrush = reinterpret_cast<HBRUSH>(live);

    struct Case {
        const char* name;
        bool ok;
    };
    // The calls run in written order while the table is being built, and each row stores whether
    // the call gave its own failure value: 0, FALSE, null or CLR_INVALID. The loop afterwards only
    // reports, so one wrong result does not hide the others.
    const Case cases[] = {
        {"FillRect stale dc", FillRect(dc, &r, white) == 0},
        {"FillRect stale brush", FillRect(live, &r, brush) == 0},
        {"FillRect dc as brush", FillRect(live, &r, dcAsBrush) == 0},
        {"FillRect brush as dc", FillRect(brushAsDc, &r, white) == 0},
        {"InvertRect stale", InvertRect(dc, &r) == FALSE},
        {"DeleteDC twice", DeleteDC(dc) == FALSE},
        {"DeleteObject twice", DeleteObject(brush) == FALSE},
        {"SelectObject stale object", SelectObject(live, brush) == nullptr},
        {"SelectObject stale dc", SelectObject(dc, white) == nullptr},
        {"SetTextColor stale", SetTextColor(dc, 0) == CLR_INVALID},
        {"SetBkMode stale", SetBkMode(dc, TRANSPARENT) == 0},
        {"GetDeviceCaps stale", GetDeviceCaps(dc, LOGPIXELSX) == 0},
        {"GetObjectW stale", GetObjectW(brush, 0, nullptr) == 0},
        {"ReleaseScreenDC memory dc", !ce::gdi::ReleaseScreenDC(live)},
        {"BitBlt stale target", BitBlt(dc, 0, 0, 1, 1, live, 0, 0, SRCCOPY) == FALSE},
        {"BitBlt stale source", BitBlt(live, 0, 0, 1, 1, dc, 0, 0, SRCCOPY) == FALSE},
        {"StretchBlt stale", StretchBlt(live, 0, 0, 2, 2, dc, 0, 0, 1, 1, SRCCOPY) == FALSE},
        {"TransparentImage stale source",
         TransparentImage(live, 0, 0, 1, 1, brush, 0, 0, 1, 1, 0) == FALSE},
        {"TransparentImage brush source",
         TransparentImage(live, 0, 0, 1, 1, white, 0, 0, 1, 1, 0) == FALSE},
        {"Rectangle stale", Rectangle(dc, 0, 0, 2, 2) == FALSE},
        {"LineTo stale", LineTo(dc, 2, 2) == FALSE},
        {"CreateCompatibleBitmap stale", CreateCompatibleBitmap(dc, 2, 2) == nullptr},
        {"DeleteDC of a brush", DeleteDC(brushAsDc) == FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.ok) << c.name;
    }
    // The calls in the table may have left an error code, so it is reset before this one is
    // tested.
    SetLastError(0);
    FillRect(dc, &r, white);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DeleteDC(live);
}

TEST(MemoryDc, DescribesItsBitmap) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 52, 70);
    BITMAP info{};
    // A null buffer asks for the size needed, and nothing is written.
    EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 52);
    EXPECT_EQ(info.bmHeight, 70);
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    EXPECT_EQ(GetObjectW(bitmap, 4, &info), 0);  // too small a buffer
    DeleteObject(bitmap);
    // Sizes that are no picture, or that would exhaust memory, are refused.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    // This is 10,000,000,000 pixels, more than 32 bits can count, so the size must be checked
    // without wrapping.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
}

TEST(MemoryDc, DibSectionRowsAreThePicture) {
    // 3 x 2 at 24 bits, rows bottom-up and padded to 4 bytes: 12 bytes a row.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    // A positive height puts the bottom row first in memory.
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* rows = static_cast<BYTE*>(bits);
    rows[0] = 0x33;  // bottom row, first pixel: blue, green, red
    rows[1] = 0x22;
    rows[2] = 0x11;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, dib);
    // The first row in memory is y = 1, and its bytes 33 22 11 are blue, green and red.
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0x11, 0x22, 0x33));
    SetPixel(dc, 2, 0, RGB(0xAA, 0xBB, 0xCC));  // top row, last pixel
    // y = 0 is the second row in memory, at byte 12, and the third pixel starts 2 x 3 = 6 bytes
    // into it. Drawing has to reach the caller's bytes, not just a private picture.
    EXPECT_EQ(rows[12 + 6], 0xCC);
    EXPECT_EQ(rows[12 + 7], 0xBB);
    EXPECT_EQ(rows[12 + 8], 0xAA);

    // A 32-bit top-down section shares the picture's own pixels.
    info.bmiHeader.biBitCount = 32;
    // A negative height puts the top row first.
    info.bmiHeader.biHeight = -2;
    void* bits32 = nullptr;
    HBITMAP dib32 = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits32, nullptr, 0);
    ASSERT_NE(dib32, nullptr);
    // With three pixels a row, index 4 is 1 x 3 + 1: row 1, column 1.
    static_cast<std::uint32_t*>(bits32)[4] = 0x00445566;
    EXPECT_EQ(ce::gdi::BitmapSurface(dib32)->Row(1)[1], 0x445566u);

    info.bmiHeader.biBitCount = 8;
    EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits32, nullptr, 0), nullptr);
    // Releases the 24-bit section so that it can be deleted; the 32-bit one was never selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(dib);
    DeleteObject(dib32);
}

TEST(Device, CapabilitiesAndSystemColours) {
    // The profile pointer is used unchecked, so "vga" has to be a known name.
    ce::device::ConfigureForTesting(*ce::device::FindProfile("vga"), "/nonexistent");
    ce::gdi::ResizeScreen(480, 640);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 640);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    DeleteDC(dc);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    // The flag bit must be ignored in the lookup, so both forms give the same colour.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT | SYS_COLOR_INDEX_FLAG), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetSysColorBrush(COLOR_STATIC), GetSysColorBrush(COLOR_STATIC));
    // Deleting a stock object reports success without destroying it, so the brush can still be
    // used afterwards.
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_STATIC)));  // stock: stays
    EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_STATIC)), OBJ_BRUSH);
    EXPECT_EQ(GetSysColorBrush(1000), nullptr);
}

TEST(MemoryDc, DefaultFontIsHeldAsNone) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ system = GetStockObject(SYSTEM_FONT);
    ASSERT_NE(system, nullptr);
    // A new DC reports the system font as its previous font, although internally it holds a null
    // pointer. Selecting that font keeps the null, so code reading the font field must treat null
    // as the default.
    EXPECT_EQ(SelectObject(dc, system), system);
    EXPECT_EQ(ce::gdi::FindDC(dc)->font, nullptr);
    DeleteDC(dc);
}

}  // namespace
