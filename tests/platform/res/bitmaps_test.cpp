// LoadBitmapW and LoadImageW: bitmaps become drawing objects with the compiled pixels.
#include <gtest/gtest.h>

#include <vector>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "ce/resources.h"
#include "gdi/surface.h"
#include "res/icon.h"

namespace {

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
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(500), 7, 0, 0, 0), nullptr);
}

TEST(LoadImage, IconsBySizeOrTheDefaultSize) {
    HANDLE small = LoadImageW(nullptr, MAKEINTRESOURCEW(101), IMAGE_ICON, 16, 16, 0);
    HANDLE standard =
        LoadImageW(nullptr, MAKEINTRESOURCEW(101), IMAGE_ICON, 16, 16, LR_DEFAULTSIZE);
    ASSERT_NE(ce::res::FindIcon(static_cast<HICON>(small)), nullptr);
    ASSERT_NE(ce::res::FindIcon(static_cast<HICON>(standard)), nullptr);
    EXPECT_EQ(ce::res::FindIcon(static_cast<HICON>(small))->width, 16);
    EXPECT_EQ(ce::res::FindIcon(static_cast<HICON>(standard))->width, 32);
}

}  // namespace
