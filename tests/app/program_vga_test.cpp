// The VGA build with its own resources on a 192-dpi screen.
#include <filesystem>

#include "device/headless.h"
#include "field/game_field.h"
#include "program_driver.h"
#include "resources/ids.h"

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

// Each dialog of the menu as the VGA build shows it, kept as a picture, and closed again.
TEST_F(VgaProgramTest, ShowsEachDialogAndClosesIt) {
    struct Case {
        UINT command;
        const char* picture;
    };
    const Case cases[] = {
        {resource_ids::IDM_GAME_RULES, "rules"},        {resource_ids::IDM_OPTIONS, "options"},
        {resource_ids::IDM_BEST_TIMES, "best-times"},   {resource_ids::IDM_ABOUT, "about"},
        {resource_ids::IDM_STATISTICS, "statistics"},   {resource_ids::IDM_SKINS, "skins"},
        {resource_ids::IDM_GAME_NUMBER, "game-number"}, {68, "loss"}};
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back([c] {
            if (c.command == 68) {  // Fortalis deal 68 has no move: the loss dialog
                Main().Prefs().curGameNumber = 68;
                PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_RESTART, 0);
            } else {
                PostMessageW(Main().Hwnd(), WM_COMMAND, c.command, 0);
            }
        });
        steps.push_back([c] {
            EXPECT_NE(TheFrame(), nullptr) << c.picture;
            EXPECT_NE(FrameTitle(), u"") << c.picture;
            headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                              (std::string("dialog-") + c.picture + "-vga.png"));
            FrameCommand(c.command == 68 ? resource_ids::IDM_NEW_GAME : IDCANCEL);
        });
        steps.push_back([c] { EXPECT_EQ(TheFrame(), nullptr) << c.picture; });
    }
    EXPECT_EQ(Run(steps, true), 0);
}

}  // namespace
}  // namespace app::testing
