// LoadBitmapW and LoadImageW: bitmaps become drawing objects with the compiled pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "ce/resources.h"
#include "gdi/surface.h"
#include "res/icon.h"

namespace {

// Loads bitmap 501 and icon 101 through the LoadBitmapW and LoadImageW calls, then looks behind
// the returned handles at the surface or icon image to compare sizes and pixels. Bitmaps are
// drawing objects that the caller deletes, while icons are looked up through ce::res::FindIcon.
// The last test joins the two by drawing an icon into a bitmap selected in a memory DC and reading
// that bitmap's surface directly.
TEST(LoadBitmap, MakesABitmapOfTheCompiledPixels) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(501));
    ASSERT_NE(bitmap, nullptr);
    const ce::gdi::Surface* surface = ce::gdi::BitmapSurface(bitmap);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, 3);
    EXPECT_EQ(surface->height, 2);
    EXPECT_EQ(surface->pixels, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                           0xFF00FF, 0xFF0000}));
    // Every load is a bitmap of its own, which the caller deletes.
    HBITMAP second =
        static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(501), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(second));
}

TEST(LoadBitmap, MissingBitmapIsRefused) {
    SetLastError(0);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(502)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // Bitmap 500 exists, so it is the image type 7 that is refused here, not the name.
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(500), 7, 0, 0, 0), nullptr);
}

TEST(LoadImage, IconsBySizeOrTheDefaultSize) {
    HANDLE small = LoadImageW(nullptr, MAKEINTRESOURCEW(101), IMAGE_ICON, 16, 16, 0);
    // LR_DEFAULTSIZE wins over the 16 x 16 passed beside it, so the 32-pixel image is expected.
    HANDLE standard =
        LoadImageW(nullptr, MAKEINTRESOURCEW(101), IMAGE_ICON, 16, 16, LR_DEFAULTSIZE);
    ASSERT_NE(ce::res::FindIcon(static_cast<HICON>(small)), nullptr);
    ASSERT_NE(ce::res::FindIcon(static_cast<HICON>(standard)), nullptr);
    EXPECT_EQ(ce::res::FindIcon(static_cast<HICON>(small))->width, 16);
    EXPECT_EQ(ce::res::FindIcon(static_cast<HICON>(standard))->width, 32);
}

TEST(DrawIcon, DrawsOnlyTheIconsPixelsInsideTheClip) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(dc, 40, 40);
    SelectObject(dc, target);
    ce::gdi::Surface* surface = ce::gdi::BitmapSurface(target);
    // A known background shows up any pixel that DrawIcon touches outside the opaque square.
    std::fill(surface->pixels.begin(), surface->pixels.end(), 0x123456u);
    HICON icon = ce::res::LoadIconImage(nullptr, MAKEINTRESOURCEW(101), 16, 16);

    // The fixture icon is an opaque 8 x 8 square in the middle of a clear 16 x 16 image;
    // drawn at (30, -6) it lies partly outside the bitmap.
    ASSERT_TRUE(DrawIcon(dc, 30, -6, icon));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The square covers 4 to 11 of the icon on both axes. Moved by (30, -6) it spans x 34
            // to 41 and y -2 to 5, which the 40 x 40 bitmap cuts to x 34 to 39 and y 0 to 5.
            const bool square = x >= 34 && x < 40 && y >= 0 && y < 6;
            EXPECT_EQ(surface->pixels[static_cast<std::size_t>(y * 40 + x)],
                      square ? 0x0A141Eu : 0x123456u)
                << x << "," << y;
        }
    }
    EXPECT_FALSE(DrawIcon(dc, 0, 0, nullptr));
    // The DC goes first because a bitmap still selected into a DC cannot be deleted.
    DeleteDC(dc);
    DeleteObject(target);
}

}  // namespace
