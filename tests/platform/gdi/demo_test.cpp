// The demo program run on the headless device, its screen compared pixel for pixel with stored
// pictures.
// PATIORA_UPDATE_PICTURES=1 stores the current rendering instead (review it before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ce/windows.h"
#include "demo_window.h"
#include "device/device.h"
#include "device/headless.h"
#include "gdi/surface.h"

namespace {

class DemoPicture : public testing::TestWithParam<const char*> {};

TEST_P(DemoPicture, MatchesTheStoredPicture) {
    ce::headless::Start(GetParam());
    const ce::device::Profile& profile = ce::device::CurrentProfile();
    ce::gdi::Surface rendered;
    // Once the demo has painted and waits for input, take the screen; then it is closed.
    const int result =
        ce::headless::RunProgram(demo::Main, {[&] { rendered = ce::headless::Screen(); }});
    EXPECT_EQ(result, 0);

    const std::filesystem::path stored =
        std::filesystem::path(PATIORA_DEMO_PICTURES) / ("demo_" + profile.name + ".png");
    if (const char* update = std::getenv("PATIORA_UPDATE_PICTURES"); update && *update == '1') {
        ASSERT_TRUE(ce::headless::SavePng(rendered, stored));
        GTEST_SKIP() << "stored " << stored;
    }
    ce::gdi::Surface expected;
    ASSERT_TRUE(ce::headless::LoadPng(stored, expected)) << stored;
    ASSERT_EQ(rendered.width, expected.width);
    ASSERT_EQ(rendered.height, expected.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < rendered.pixels.size(); ++i) {
        differing += rendered.pixels[i] != expected.pixels[i];
    }
    if (differing != 0) {
        const std::string actual = "demo_" + profile.name + ".actual.png";
        ce::headless::SavePng(rendered, actual);
        ADD_FAILURE() << differing << " pixels differ from " << stored << "; rendering in "
                      << std::filesystem::absolute(actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, DemoPicture, testing::Values("qvga", "vga"));

}  // namespace
