// The demo scene rendered on the device and compared, pixel for pixel, with stored pictures.
// PATIORA_UPDATE_PICTURES=1 stores the current rendering instead (review it before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ce/windows.h"
#include "core/device.h"
#include "demo_scene.h"
#include "gdi/surface.h"
#include "png_file.h"

namespace {

class DemoPicture : public testing::TestWithParam<const char*> {};

TEST_P(DemoPicture, MatchesTheStoredPicture) {
    const ce::device::Profile& profile = *ce::device::FindProfile(GetParam());
    ce::device::ConfigureForTesting(profile, std::filesystem::temp_directory_path());
    ce::gdi::ResizeScreen(profile.width, profile.height);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, profile.width, profile.height);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    demo::PaintScene(dc, RECT{0, 0, profile.width, profile.height});
    const ce::gdi::Surface rendered = *ce::gdi::BitmapSurface(bitmap);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);

    const std::filesystem::path stored =
        std::filesystem::path(PATIORA_DEMO_PICTURES) / ("demo_" + profile.name + ".png");
    if (const char* update = std::getenv("PATIORA_UPDATE_PICTURES"); update && *update == '1') {
        ASSERT_TRUE(gdi_test::WritePng(stored, rendered));
        GTEST_SKIP() << "stored " << stored;
    }
    ce::gdi::Surface expected;
    ASSERT_TRUE(gdi_test::ReadPng(stored, expected)) << stored;
    ASSERT_EQ(rendered.width, expected.width);
    ASSERT_EQ(rendered.height, expected.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < rendered.pixels.size(); ++i) {
        differing += rendered.pixels[i] != expected.pixels[i];
    }
    if (differing != 0) {
        const std::string actual = "demo_" + profile.name + ".actual.png";
        gdi_test::WritePng(actual, rendered);
        ADD_FAILURE() << differing << " pixels differ from " << stored << "; rendering in "
                      << std::filesystem::absolute(actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, DemoPicture, testing::Values("qvga", "vga"));

}  // namespace
