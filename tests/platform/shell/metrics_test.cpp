// System metrics, the work area, the visible desktop and the display orientation.
#include "shell_fixture.h"

namespace shelltest {
namespace {

using Metrics = ShellTest;

// Sizes given at 96 dpi must come back scaled, and the screen size as it is. An unknown index
// gives 0.
TEST_F(Metrics, ScaleWithTheScreen) {
    const struct {
        int index;
        int at96;
    } cases[] = {{SM_CXVSCROLL, 13}, {SM_CYHSCROLL, 13}, {SM_CXSMICON, 16},
                 {SM_CYSMICON, 16},  {SM_CXICON, 32},    {SM_CYICON, 32}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetSystemMetrics(c.index), Scale(c.at96)) << c.index;
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), Height());
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    // A fixed pair of numbers, so that an error in Scale itself cannot hide in the comparisons
    // above.
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), IsVga() ? 32 : 16);
}

// The taskbar takes 26 pixels at 96 dpi off the top, 52 on VGA. A missing buffer and an unknown
// action both fail.
TEST_F(Metrics, WorkAreaIsTheScreenBelowTheTaskbar) {
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.left, 0);
    EXPECT_EQ(work.top, IsVga() ? 52 : 26);
    EXPECT_EQ(work.right, Width());
    EXPECT_EQ(work.bottom, Height());
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfoW(12345, 0, &work, 0));
}

// The work area follows the active window's choice about the taskbar, so it changes as the
// activation moves.
TEST_F(Metrics, WorkAreaTakesTheWholeScreenWhileTheActiveWindowHidesTheTaskbar) {
    HWND main = MakeWindow(u"Fortalis");
    ASSERT_TRUE(SHFullScreen(main, SHFS_HIDETASKBAR));
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.top, 0);

    HWND other = MakeWindow(u"Other");  // active now, and it shows the taskbar
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.top, Scale(26));

    // Activated again before it asks for the taskbar, since the work area goes by the active
    // window.
    SetActiveWindow(main);
    ASSERT_TRUE(SHFullScreen(main, SHFS_SHOWTASKBAR));
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.top, Scale(26));
    DestroyWindow(other);
    // The handle is stale by now, and the call must refuse it.
    EXPECT_FALSE(SHFullScreen(other, SHFS_HIDETASKBAR));
}

// Measures the visible desktop without and then with a menu bar. The bar shortens the visible
// desktop but not the work area.
TEST_F(Metrics, VisibleDesktopEndsAboveTheMenuBar) {
    SIPINFO sip{};
    sip.cbSize = sizeof(sip);
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    EXPECT_EQ(sip.rcVisibleDesktop.bottom, Height());
    EXPECT_FALSE(sip.fdwFlags & SIPF_ON);

    HWND main = MakeWindow(u"Fortalis");
    ASSERT_NE(MakeBar(main, resource_ids::IDR_SOFTKEY_BAR), nullptr);
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    const RECT expected{0, Scale(26), Width(), BarTop()};
    EXPECT_TRUE(EqualRect(&sip.rcVisibleDesktop, &expected));
    EXPECT_EQ(sip.rcSipRect.bottom, BarTop());
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.bottom, Height());  // the program takes the bar off itself

    // A wrong cbSize is refused with an error code; a null structure is refused too.
    sip.cbSize = 12;
    EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, nullptr, 0));
}

// Requests to raise the input panel report success, yet the panel stays down. Unknown flags and a
// destroyed window are still refused.
TEST_F(Metrics, InputPanelCallsKeepItDown) {
    EXPECT_TRUE(SipShowIM(SIPF_OFF));
    EXPECT_TRUE(SipShowIM(SIPF_ON));
    EXPECT_FALSE(SipShowIM(0x100));
    EXPECT_TRUE(SHSipPreference(nullptr, SIP_FORCEDOWN));
    HWND main = MakeWindow(u"Fortalis");
    EXPECT_TRUE(SHSipPreference(main, SIP_UP));
    DestroyWindow(main);
    EXPECT_FALSE(SHSipPreference(main, SIP_DOWN));
    SIPINFO sip{};
    sip.cbSize = sizeof(sip);
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
    // Checked after both SIPF_ON and SIP_UP were accepted, so it shows that neither had an effect.
    EXPECT_FALSE(sip.fdwFlags & SIPF_ON);
}

// CDS_TEST is used here as a query that fills in the fields named by dmFields; without it the call
// is a request to change the display.
TEST_F(Metrics, DisplayOrientationIsPortraitAndCannotTurn) {
    DEVMODEW mode{};
    mode.dmSize = 192;
    mode.dmFields = DM_DISPLAYORIENTATION;
    // Not a valid orientation, so DMDO_0 afterwards must have been written by the call.
    mode.dmDisplayOrientation = 77;
    EXPECT_EQ(sizeof(DEVMODEW), 192u);
    ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(mode.dmDisplayOrientation, DMDO_0);

    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(Width()));
    EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(Height()));

    mode.dmFields = DM_DISPLAYORIENTATION;
    // Turning is refused as a bad mode, while asking for the orientation already in force
    // succeeds.
    mode.dmDisplayOrientation = DMDO_90;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr), DISP_CHANGE_BADMODE);
    mode.dmDisplayOrientation = DMDO_0;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
    // A structure size that does not match is refused even for a query.
    mode.dmSize = 100;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr),
              DISP_CHANGE_BADPARAM);
}

}  // namespace
}  // namespace shelltest
