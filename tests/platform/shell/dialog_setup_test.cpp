// SHInitDialog sizing and the done button, the activation and setting-change helpers.
#include "shell_fixture.h"

namespace shelltest {
namespace {

using DialogSetup = ShellTest;
namespace headless = ce::headless;

TEST_F(DialogSetup, SizesTheDialogToTheWorkArea) {
    // Sizing flags move the dialog below the top bar, and a menu bar takes another strip at the
    // bottom. SHIDIF_FULLSCREENNOMENUBAR ignores an existing bar and uses the full height.
    // SHIDIF_DONEBUTTON alone leaves the rectangle as created.
    const struct {
        DWORD flags;
        bool bar;
        int bottomAbove;  // 96-dpi pixels left free at the bottom
        bool moved;
    } cases[] = {
        {SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN, true, 26, true},
        {SHIDIF_SIZEDLG, true, 26, true},
        {SHIDIF_SIZEDLGFULLSCREEN, false, 0, true},
        {SHIDIF_FULLSCREENNOMENUBAR, true, 0, true},
        {SHIDIF_DONEBUTTON, true, 0, false},
    };
    for (const auto& c : cases) {
        HWND main = MakeWindow(u"Fortalis");
        // Created away from the work area, so an unmoved dialog is easy to tell: 10 + 50 = 60 and
        // 20 + 60 = 80 give the rectangle expected for the last row.
        HWND dialog = CreateWindowExW(0, u"Noting", u"Options", WS_POPUP, 10, 20, 50, 60, main,
                                      nullptr, nullptr, nullptr);
        if (c.bar) {
            ASSERT_NE(MakeBar(dialog, resource_ids::IDR_OK_CANCEL_BAR), nullptr);
        }
        // The mask declares the flags field as valid; the next test shows that the call fails with
        // a mask of 0.
        SHINITDLGINFO info{SHIDIM_FLAGS, dialog, c.flags};
        ASSERT_TRUE(SHInitDialog(&info)) << c.flags;
        RECT r;
        GetWindowRect(dialog, &r);
        const RECT expected = c.moved ? RECT{0, Scale(26), Width(), Height() - Scale(c.bottomAbove)}
                                      : RECT{10, 20, 60, 80};
        EXPECT_TRUE(EqualRect(&r, &expected)) << c.flags << ": " << r.top << " " << r.bottom;
        // Destroying the owner also destroys the popup it owns, so each row starts with new
        // windows.
        DestroyWindow(main);
    }
}

TEST_F(DialogSetup, RefusesWhatIsNoDialog) {
    HWND main = MakeWindow(u"Fortalis");
    SHINITDLGINFO info{0, main, SHIDIF_SIZEDLG};
    EXPECT_FALSE(SHInitDialog(&info));
    EXPECT_FALSE(SHInitDialog(nullptr));
    HWND child = CreateWindowExW(0, u"Noting", u"", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, main,
                                 nullptr, nullptr, nullptr);
    info = {SHIDIM_FLAGS, child, SHIDIF_SIZEDLGFULLSCREEN};
    // A child window is accepted but not resized: the call succeeds and the width stays 20, even
    // with a full-screen flag.
    EXPECT_TRUE(SHInitDialog(&info));
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.right - r.left, 20);
    DestroyWindow(main);
    // The mask and flags are still valid from the call above, so the failure comes from the
    // destroyed window alone.
    info.hDlg = main;
    EXPECT_FALSE(SHInitDialog(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(DialogSetup, SettingChangeGivesAFullScreenDialogTheWorkAreaAgain) {
    HWND main = MakeWindow(u"Fortalis");
    HWND dialog = CreateWindowExW(0, u"Noting", u"Options", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                  main, nullptr, nullptr, nullptr);
    ASSERT_NE(MakeBar(dialog, resource_ids::IDR_OK_CANCEL_BAR), nullptr);
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
    ASSERT_TRUE(SHInitDialog(&info));
    // Moves the dialog off the work area first; otherwise the rectangle checked below could simply
    // be left over from SHInitDialog.
    MoveWindow(dialog, 5, 5, 30, 30, FALSE);
    SHACTIVATEINFO sai{};
    sai.cbSize = 12;
    ASSERT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, &sai));
    RECT r;
    GetWindowRect(dialog, &r);
    // With a menu bar present the dialog ends at the top edge of that bar.
    const RECT expected{0, Scale(26), Width(), BarTop()};
    EXPECT_TRUE(EqualRect(&r, &expected));

    // The main window is no full-screen dialog: the shell leaves its size alone.
    MoveWindow(main, 0, Scale(26), 40, 40, FALSE);
    ASSERT_TRUE(SHHandleWMSettingChange(main, SPI_SETSIPINFO, 0, &sai));
    GetWindowRect(main, &r);
    EXPECT_EQ(r.right, 40);

    // A structure size of 0 is refused although the same dialog and setting were accepted above
    // with 12.
    sai.cbSize = 0;
    EXPECT_FALSE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, &sai));
    EXPECT_FALSE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, nullptr));
}

TEST_F(DialogSetup, ActivationKeepsTheFocusOfTheWindowLeft) {
    HWND main = MakeWindow(u"Fortalis");
    HWND child = CreateWindowExW(0, u"Noting", u"", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, main,
                                 nullptr, nullptr, nullptr);
    SetFocus(child);
    SHACTIVATEINFO sai{};
    sai.cbSize = sizeof(sai);
    // Deactivation records the focused child in the structure, so the caller has to keep the same
    // structure from one activation message to the next.
    ASSERT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_INACTIVE, 0), 0, &sai, 0));
    EXPECT_EQ(sai.hwndLastFocus, child);
    EXPECT_EQ(sai.fActive, 0u);
    EXPECT_EQ(sai.fSipOnDeactivation, 0u);
    ASSERT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_ACTIVE, 0), 0, &sai, 0));
    EXPECT_EQ(sai.fActive, 1u);
    EXPECT_EQ(sai.fSipUp, 0u);

    // The size is checked exactly enough that 13 fails, while sizeof(sai) was accepted above.
    sai.cbSize = 13;
    EXPECT_FALSE(SHHandleWMActivate(main, MAKEWPARAM(WA_ACTIVE, 0), 0, &sai, 0));
    // Back to a size that the setting-change test shows in use, so that the last refusal is about
    // the destroyed window.
    sai.cbSize = 12;
    DestroyWindow(main);
    EXPECT_FALSE(SHHandleWMActivate(main, MAKEWPARAM(WA_ACTIVE, 0), 0, &sai, 0));
}

}  // namespace
}  // namespace shelltest
