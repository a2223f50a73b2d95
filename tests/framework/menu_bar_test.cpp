// The menu bar over the program's own menu-bar resources on the headless device: both forms,
// switching between them, the second softkey's popup, and what a failure tells the user.
#include "framework/menu_bar.h"

#include <functional>
#include <string>
#include <vector>

#include "ce/windows.h"
#include "device/headless.h"
#include "framework/wnd.h"
#include "program_run.h"
#include "resources/ids.h"
#include "util/device.h"
#include "util/error_text.h"

#include <gtest/gtest.h>

namespace {

// The screen's pixels.
std::vector<std::uint32_t> ScreenPixels() {
    const auto& screen = ce::headless::Screen();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < screen.height; ++y) {
        // Takes width pixels from each row, so two pictures of the same screen size can be
        // compared element by element.
        pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + screen.width);
    }
    return pixels;
}

// Gives each test a new device and a visible frame window to own the bar. The frame is a fixture
// member, so it outlives the bars that the tests create as locals.
class MenuBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ce::headless::Start("qvga");
        // A failed assertion here ends the set-up, and the test body is then not run without its
        // frame.
        ASSERT_TRUE(
            frame.Create(nullptr, nullptr, 0, 0, 240, 320, u"Frame", WS_POPUP | WS_VISIBLE));
    }
    CeWnd frame;
};

TEST_F(MenuBarTest, SoftkeyFormKeepsTheSecondSoftkeysPopup) {
    struct Case {
        UINT bar;
        UINT secondCommand;
        bool popup;
    };
    const Case cases[] = {
        {resource_ids::IDR_SOFTKEY_BAR, resource_ids::IDM_MENU, true},
        {resource_ids::IDR_OK_CANCEL_BAR, IDCANCEL, false},  // no popup
        {resource_ids::IDR_NEW_GAME_BAR, 0, false},          // one softkey only
    };
    for (const Case& c : cases) {
        // The bar gets both resources, and the flag after them picks the softkey form, so c.bar is
        // the one in use here.
        CMenuBar bar(frame.Hwnd(), util::InstanceHandle(), resource_ids::IDR_ICON_BAR, c.bar, true,
                     resource_ids::IDB_MENU_ICONS, 4, 0);
        ASSERT_NE(bar.GetMenuBarHWND(), nullptr) << c.bar;
        EXPECT_TRUE(IsWindowVisible(bar.GetMenuBarHWND()));
        // Without a second softkey the command is 0; with one that has no popup, the command is
        // set and the menu stays null.
        EXPECT_EQ(bar.SecondSoftkeyCommand(), c.secondCommand) << c.bar;
        EXPECT_EQ(bar.SecondSoftkeyMenu() != nullptr, c.popup) << c.bar;
    }
}

TEST_F(MenuBarTest, SwitchingFormsRebuildsTheBarOnlyOnAChange) {
    CMenuBar bar(frame.Hwnd(), util::InstanceHandle(), resource_ids::IDR_ICON_BAR,
                 resource_ids::IDR_SOFTKEY_BAR, false, resource_ids::IDB_MENU_ICONS, 4, 0);
    HWND icons = bar.GetMenuBarHWND();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(bar.SecondSoftkeyMenu(), nullptr) << "the icon form has no softkeys";

    // The result tells whether the bar was rebuilt, so asking for the present form gives false.
    EXPECT_FALSE(bar.SetSoftkeyMode(false));
    EXPECT_EQ(bar.GetMenuBarHWND(), icons) << "same form: same bar";

    EXPECT_TRUE(bar.SetSoftkeyMode(true));
    HWND softkeys = bar.GetMenuBarHWND();
    ASSERT_NE(softkeys, nullptr);
    // A change of form destroys the old bar window, so a handle kept from before the switch must
    // be fetched again.
    EXPECT_FALSE(IsWindow(icons));
    EXPECT_EQ(bar.SecondSoftkeyCommand(), resource_ids::IDM_MENU);
    EXPECT_FALSE(bar.SetSoftkeyMode(true));
    EXPECT_EQ(bar.GetMenuBarHWND(), softkeys);

    // Hiding leaves the window in place: the same handle is visible again after the next call.
    bar.ShowMenuBar(false);
    EXPECT_FALSE(IsWindowVisible(softkeys));
    bar.ShowMenuBar(true);
    EXPECT_TRUE(IsWindowVisible(softkeys));
}

TEST_F(MenuBarTest, FailuresAreToldInAMessageBox) {
    struct Case {
        bool parent;
        UINT softkeyBar;
        const char16_t* text;  // nullptr: no box at all
        UINT type;
    };
    // The text of the shell's error, as the error-text operation gives it.
    const util::SharedStringW missing = util::ErrorText(ERROR_RESOURCE_NAME_NOT_FOUND);
    const Case cases[] = {
        {true, 0, nullptr, 0},  // softkey form without a bar
        {false, resource_ids::IDR_SOFTKEY_BAR, u"Window was empty.", MB_OK},
        {true, 999, missing.Text(), MB_TOPMOST | MB_ICONERROR},  // no such menu-bar resource
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.softkeyBar);
        HWND made = nullptr;
        std::u16string caption;
        std::vector<std::uint32_t> shown;
        // The constructor shows the message itself and waits in it, so the bar is built inside
        // RunWithSteps, where a step can inspect the box and close it.
        framework_test::RunWithSteps(
            [&] {
                CMenuBar bar(c.parent ? frame.Hwnd() : nullptr, util::InstanceHandle(),
                             resource_ids::IDR_ICON_BAR, c.softkeyBar, true,
                             resource_ids::IDB_MENU_ICONS, 4, 0);
                made = bar.GetMenuBarHWND();
                return 0;
            },
            {[&] {
                // When no box is open the caption comes back empty, which the first row relies on.
                caption = framework_test::TheBox().caption;
                shown = ScreenPixels();
                ce::headless::Key(VK_RETURN);
            }});
        EXPECT_EQ(made, nullptr);
        if (!c.text) {
            EXPECT_EQ(caption, u"") << "no message";
            // Without a box there is no picture to compare.
            continue;
        }
        EXPECT_EQ(caption, u"Error") << "no caption of its own";
        // The same box shown directly looks the same.
        std::vector<std::uint32_t> expected;
        // A null caption makes the platform use its own title, the "Error" expected above.
        framework_test::RunWithSteps([&] { return MessageBoxW(nullptr, c.text, nullptr, c.type); },
                                     {[&] {
                                         expected = ScreenPixels();
                                         ce::headless::Key(VK_RETURN);
                                     }});
        // Comparing pixels covers the text, icon and buttons, and so the row's type as well.
        EXPECT_TRUE(shown == expected);
    }
}

}  // namespace
