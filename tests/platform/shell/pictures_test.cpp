// A program on the headless device with each form of the main menu bar, pictured with a tool
// tip and with its menu open; the pictures are written beside the test for a person to look at.
#include <filesystem>
#include <functional>

#include "shell_fixture.h"

namespace shelltest {
namespace {

using Pictures = ShellTest;
namespace headless = ce::headless;

// Tells Program which bar to build. Program has the fixed signature of a WinMain and is handed
// over as a plain function, so the choice goes through this variable; a test must set it before
// RunProgram.
UINT barId = 0;

// A small program from start to finish: it makes the window and its bar, for the OK/Cancel form
// also a dialog, fits the window between taskbar and bar, and then runs a message loop while the
// test's steps act on it.
int WINAPI Program(HINSTANCE, HINSTANCE, LPWSTR, int) {
    SHInitExtraControls();
    SipShowIM(SIPF_OFF);
    HWND main = CreateWindowExW(0, u"Noting", u"Fortalis", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = main;
    info.nToolBarId = barId;
    info.hInstRes = GetModuleHandleW(nullptr);
    // The icon form needs an image strip, chosen for the screen's resolution; the other forms
    // leave the strip fields at zero.
    if (barId == resource_ids::IDR_ICON_BAR) {
        info.nBmpId =
            ShellTest::IsVga() ? resource_ids::IDB_MENU_ICONS_VGA : resource_ids::IDB_MENU_ICONS;
        info.cBmpImages = 4;
    }
    // Ends the program before its message loop if the bar cannot be made.
    if (!SHCreateMenuBar(&info)) {
        return 1;
    }
    ShowWindow(info.hwndMB, SW_SHOW);
    if (barId == resource_ids::IDR_OK_CANCEL_BAR) {
        // A full-screen dialog with the done button and its own softkeys over the main window.
        HWND dialog = CreateWindowExW(0, u"Noting", u"Options", WS_POPUP, 0, 0, 10, 10, main,
                                      nullptr, nullptr, nullptr);
        // The request is used again with just the parent changed, so the dialog gets a bar from
        // the same resource.
        info.hwndParent = dialog;
        SHCreateMenuBar(&info);
        SHINITDLGINFO init{SHIDIM_FLAGS, dialog, 13};
        SHInitDialog(&init);
        // Shown last, when its bar and its dialog setup are in place.
        ShowWindow(dialog, SW_SHOW);
    }
    SHFullScreen(main, SHFS_SHOWSIPBUTTON);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The work area ends at the bottom of the screen even with a bar there, so the bar's 26 pixels
    // have to be taken off by hand.
    work.bottom -= ShellTest::Scale(26);
    MoveWindow(main, work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
    UpdateWindow(main);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

// Makes the folder if needed and puts the profile's name in front, so that runs on different
// screen profiles do not overwrite each other's pictures.
std::filesystem::path Picture(const char* name) {
    std::filesystem::create_directories(SHELL_TEST_PICTURES);
    return std::filesystem::path(SHELL_TEST_PICTURES) /
           (std::string(SHELL_TEST_PROFILE) + "_" + name + ".png");
}

// Counts the different pixel values in the rectangle, right and bottom edges excluded. A blank
// area gives 1, so a higher count shows that something was drawn. The search is linear, which
// suits areas of few colours.
int Colours(const RECT& r) {
    std::vector<std::uint32_t> seen;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = headless::Pixel(x, y);
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
                seen.push_back(p);
            }
        }
    }
    return static_cast<int>(seen.size());
}

// Must be called while the menu is open, since it looks for the popup's window; the rectangle
// starts zeroed in case there is none.
RECT PopupRect() {
    RECT r{};
    GetWindowRect(FindWindowW(u"ShellPopupMenu", nullptr), &r);
    return r;
}

// The steps are separate so that the program can handle the input of one before the next looks at
// the screen.
TEST_F(Pictures, IconBarWithAToolTipAndItsMenuOpen) {
    barId = resource_ids::IDR_ICON_BAR;
    // Filled in by a step and checked at the end, because the menu's window is gone by then.
    RECT menu{};
    const int keyY = BarTop() + Scale(13);
    headless::RunProgram(Program,
                         {
                             [&] {
                                 EXPECT_TRUE(headless::SavePng(Picture("icon_bar")));
                                 // 108 is the right end of the Menu button, 84 + 24, so the count
                                 // covers the buttons and little else.
                                 EXPECT_GT(Colours({0, BarTop(), Scale(108), Height()}), 4);
                                 // 36 is the middle of the second button, 24 + 12. Holding it for
                                 // 600 brings up its tip.
                                 headless::StylusDown(Scale(36), keyY);
                                 headless::Advance(600);
                             },
                             [&] {
                                 EXPECT_TRUE(headless::SavePng(Picture("icon_bar_tip")));
                                 headless::StylusUp(Scale(36), keyY);
                                 // 96 is the middle of the Menu button, 84 + 12.
                                 headless::Tap(Scale(96), keyY);
                             },
                             [&] {
                                 menu = PopupRect();
                                 headless::Key(VK_DOWN);
                             },
                             [&] {
                                 EXPECT_TRUE(headless::SavePng(Picture("icon_bar_menu")));
                                 headless::Key(VK_ESCAPE);
                             },
                         });
    // The menu lines up with the left edge of its button.
    EXPECT_EQ(menu.left, Scale(84));
    EXPECT_EQ(menu.bottom, BarTop());
    // Neither the long press nor the menu closed by Escape may send a command.
    EXPECT_EQ(Commands(), std::vector<WORD>{});
}

// Opens the right softkey's menu, pictures it with its second item chosen and then takes that
// item.
TEST_F(Pictures, SoftkeyBarWithItsMenuOpen) {
    barId = resource_ids::IDR_SOFTKEY_BAR;
    RECT menu{};
    const int keyY = BarTop() + Scale(13);
    headless::RunProgram(
        Program, {
                     [&] {
                         EXPECT_TRUE(headless::SavePng(Picture("softkey_bar")));
                         // A pixel in the corner of the taskbar, for its plain background colour.
                         const std::uint32_t blue = headless::Pixel(1, 1);
                         EXPECT_EQ(blue, 0x0050A8u);
                         EXPECT_GT(Colours({0, 0, Width() / 2, Scale(26)}), 2);  // the title
                         headless::Tap(Width() * 3 / 4, keyY);
                     },
                     [&] {
                         menu = PopupRect();
                         headless::Key(VK_DOWN);
                         headless::Key(VK_DOWN);
                     },
                     [&] {
                         EXPECT_TRUE(headless::SavePng(Picture("softkey_menu")));
                         headless::Key(VK_RETURN);
                     },
                 });
    // Under the right softkey the menu lines up with the screen's right edge, unlike the icon
    // bar's.
    EXPECT_EQ(menu.right, Width());
    EXPECT_EQ(menu.bottom, BarTop());
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_RESTART});
}

// Program puts a dialog over its main window for this bar; the test taps the done button at the
// right end of the taskbar.
TEST_F(Pictures, DoneButtonDialogWithItsSoftkeys) {
    barId = resource_ids::IDR_OK_CANCEL_BAR;
    headless::RunProgram(Program, {
                                      [&] {
                                          EXPECT_TRUE(headless::SavePng(Picture("done_dialog")));
                                          // 13 is half of the taskbar's height of 26.
                                          headless::Tap(Width() - Scale(16), Scale(13));
                                      },
                                  });
    // Asserted because front() on an empty vector is undefined.
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands().front(), 1);  // the dialog's IDOK
}

}  // namespace
}  // namespace shelltest
