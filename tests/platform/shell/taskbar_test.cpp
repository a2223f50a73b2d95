// The taskbar: the active window's title, the time, the "ok" button of a done-button dialog,
// hiding for full-screen windows.
#include "shell_fixture.h"

#include "core/backend.h"

namespace shelltest {
namespace {

using Taskbar = ShellTest;
namespace headless = ce::headless;

std::uint32_t Rgb(COLORREF c) {
    // A COLORREF keeps red in its lowest byte, while the screen pixels compared here keep it in
    // the highest of three: 0x563412 becomes 0x123456.
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

// Reads the screen row by row, right and bottom edges excluded, so two results for one rectangle
// are equal only if each pixel matches in place.
std::vector<std::uint32_t> Pixels(const RECT& r) {
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            out.push_back(headless::Pixel(x, y));
        }
    }
    return out;
}

// True for an empty list as well, so it proves something only for an area that has pixels.
bool AllOf(const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
    return std::all_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p == colour; });
}

HWND TheTaskbar() {
    return FindWindowW(u"ShellTaskbar", nullptr);
}

// Together with TimeArea this splits the top strip at half the width without overlap, so a title
// change and a clock change can be checked apart.
RECT TitleArea() {
    return {0, 0, ShellTest::Width() / 2, ShellTest::Scale(26)};
}
RECT TimeArea() {
    return {ShellTest::Width() / 2, 0, ShellTest::Width(), ShellTest::Scale(26)};
}

TEST_F(Taskbar, ShowsTheActiveWindowsTitleAndFollowsIt) {
    ASSERT_TRUE(SHInitExtraControls());
    HWND main = MakeWindow(u"");
    ASSERT_NE(TheTaskbar(), nullptr);
    // The empty title leaves only the caption colour, the baseline that the later titles must
    // differ from.
    const std::uint32_t blue = Rgb(GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(headless::Pixel(1, 1), blue);
    EXPECT_TRUE(AllOf(Pixels(TitleArea()), blue));

    SetWindowTextW(main, u"Fortalis");
    headless::RunUntilIdle();
    const auto fortalis = Pixels(TitleArea());
    EXPECT_FALSE(AllOf(fortalis, blue));

    SetWindowTextW(main, u"Streets and Alleys");
    headless::RunUntilIdle();
    EXPECT_NE(Pixels(TitleArea()), fortalis);

    HWND other = MakeWindow(u"Fortalis");  // another window, the same title
    headless::RunUntilIdle();
    EXPECT_EQ(Pixels(TitleArea()), fortalis);
    // With the second window gone the first is active again, and its title is still the second one
    // it was given.
    DestroyWindow(other);
    headless::RunUntilIdle();
    EXPECT_NE(Pixels(TitleArea()), fortalis);
}

TEST_F(Taskbar, ShowsTheLocalTimeInTwentyFourHoursAndTurnsWithTheMinute) {
    // The fields run year, month, day of week, day, then the time, so this is 14 March at 21:59:58
    // UTC.
    headless::SetSystemTime({2026, 3, 6, 14, 21, 59, 58, 0});
    headless::SetLocalOffsetMinutes(60);  // 22:59:58 local
    ASSERT_TRUE(SHInitExtraControls());
    MakeWindow(u"Fortalis");
    const auto before = Pixels(TimeArea());
    // This reaches 22:59:59, still the same minute, so an unchanged picture shows that seconds are
    // not drawn. The next step ends half a second past 23:00.
    headless::Advance(1000);
    EXPECT_EQ(Pixels(TimeArea()), before);
    headless::Advance(1500);  // 23:00
    const auto after = Pixels(TimeArea());
    EXPECT_NE(after, before);
    EXPECT_EQ(Pixels(TitleArea()).size(), before.size());
}

TEST_F(Taskbar, OkButtonSendsIdOkToADoneButtonDialog) {
    HWND plain = MakeWindow(u"Plain");
    ASSERT_TRUE(SHFullScreen(plain, SHFS_SHOWTASKBAR));
    // The tap point lies 16 scaled pixels in from the right edge and halfway down the strip of 26.
    const int x = Width() - Scale(16);
    const int y = Scale(13);
    headless::Tap(x, y);
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());

    HWND dialog = MakeWindow(u"Options", 0, plain);
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON};
    ASSERT_TRUE(SHInitDialog(&info));
    headless::RunUntilIdle();
    // The area also holds the clock, so the two equality checks around the press need the
    // displayed minute to stay the same.
    const auto withOk = Pixels(TimeArea());
    headless::StylusDown(x, y);
    headless::RunUntilIdle();
    EXPECT_NE(Pixels(TimeArea()), withOk);  // pressed
    headless::StylusUp(x, y);
    headless::RunUntilIdle();
    EXPECT_EQ(Pixels(TimeArea()), withOk);
    const auto notes = Notes(WM_COMMAND);
    // The log has not been cleared since SetUp, so the count of one also covers the earlier tap on
    // the plain window.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].window, dialog);
    EXPECT_EQ(LOWORD(notes[0].wParam), 1);  // IDOK

    // Sliding off the button before lifting sends nothing.
    ClearNotes();
    headless::StylusDown(x, y);
    // This point is near the left edge, far from the button that took the press.
    headless::StylusMove(Scale(20), y);
    headless::StylusUp(Scale(20), y);
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());

    // The caption-ok style asks for the same button.
    ClearNotes();
    HWND styled = MakeWindow(u"Styled", WS_EX_CAPTIONOKBTN);
    SHFullScreen(styled, SHFS_SHOWTASKBAR);
    headless::Tap(x, y);
    headless::RunUntilIdle();
    ASSERT_EQ(Notes(WM_COMMAND).size(), 1u);
    // The earlier dialog still exists, so the receiver shows that the command follows the active
    // window.
    EXPECT_EQ(Notes(WM_COMMAND)[0].window, styled);
}

TEST_F(Taskbar, HidesForAFullScreenWindowAndIsNoCloseRequestsTarget) {
    ASSERT_TRUE(SHInitExtraControls());  // the taskbar first, as on the device
    HWND main = MakeWindow(u"Fortalis");
    ASSERT_TRUE(SHFullScreen(main, SHFS_HIDETASKBAR));
    headless::RunUntilIdle();
    // Hiding must keep the window: it still has to be found by class while it is invisible.
    ASSERT_NE(TheTaskbar(), nullptr);
    EXPECT_FALSE(IsWindowVisible(TheTaskbar()));
    ASSERT_TRUE(SHFullScreen(main, SHFS_SHOWTASKBAR));
    headless::RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(TheTaskbar()));

    // The taskbar is the oldest top-level window, yet the host's close request is the
    // program's; a close sent to the taskbar itself leaves it standing.
    HWND menu = MakeBar(main, resource_ids::IDR_TIME_UP_BAR);
    ASSERT_NE(menu, nullptr);
    PostMessageW(TheTaskbar(), WM_CLOSE, 0, 0);
    headless::RunUntilIdle();
    EXPECT_TRUE(IsWindow(main));
    // NotingProc leaves WM_CLOSE to DefWindowProcW, which destroys the window, so the main window
    // goes and its menu bar with it, while the taskbar stays.
    ce::core::RequestClose();
    headless::RunUntilIdle();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(menu));
    EXPECT_NE(TheTaskbar(), nullptr);
}

}  // namespace
}  // namespace shelltest
