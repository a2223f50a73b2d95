// The VGA build with its own resources on a 192-dpi screen.
#include <filesystem>

#include "device/headless.h"
#include "field/game_field.h"
#include "program_driver.h"

namespace app::testing {
namespace {

namespace headless = ce::headless;

class VgaProgramTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice("vga"); }
};

TEST_F(VgaProgramTest, StartsWithItsCardsAndIconBar) {
    int cardWidth = 0;
    bool softkeyForm = true;
    RECT rect{};
    const int code =
        Run({[&] {
                cardWidth = Main().Field()->Layout().cardWidth;
                softkeyForm = Main().MenuBar().IsSoftkeyForm();
                GetWindowRect(Main().Hwnd(), &rect);
                headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) / "start-vga.png");
            }},
            true);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(cardWidth, 52);
    EXPECT_FALSE(softkeyForm);
    // The work area less the menu bar: 52 pixels at 192 dpi.
    EXPECT_EQ(rect.bottom, headless::Screen().height - 52);
}

}  // namespace
}  // namespace app::testing
