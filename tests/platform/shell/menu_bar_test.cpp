// Menu bars from the program's resources: the softkey form and the icon form (with the
// four-image strip), their commands, popups, tool tips and visibility.
#include <functional>

#include "shell_fixture.h"

namespace shelltest {
namespace {

using MenuBar = ShellTest;
namespace headless = ce::headless;

// The bar is 26 pixels high at 96 dpi (the first test checks 26, or 52 on VGA), so 13 below its
// top is the middle. Taps at this height meet a key in both forms of the bar.
int KeyY() {
    return ShellTest::BarTop() + ShellTest::Scale(13);
}

// The centre of the icon bar's button that starts at `left96` (96-dpi pixels).
int IconX(int left96) {
    // Buttons are 24 wide, so 12 is half of one: the button at 54 is tapped at 66. The sum is
    // scaled here, so callers pass unscaled offsets.
    return ShellTest::Scale(left96 + 12);
}

// Filters the log down to the menu loop's messages and the command, keeping their order and any
// repeats. Tests compare the result with a full list, so a missing, extra or misplaced message
// fails them, while unrelated traffic such as painting does not.
std::vector<UINT> MenuMessages() {
    std::vector<UINT> out;
    for (const Note& n : NotesLog()) {
        if (n.message == WM_ENTERMENULOOP || n.message == WM_INITMENUPOPUP ||
            n.message == WM_EXITMENULOOP || n.message == WM_COMMAND) {
            out.push_back(n.message);
        }
    }
    return out;
}

// Checks where the softkey bar stands, then asks it for its popup by command id. The bar must span
// the whole width and end on the screen's last row.
TEST_F(MenuBar, SoftkeyBarSitsAtTheBottomAndAnswersItsPopup) {
    HWND main = MakeWindow(u"Fortalis");
    HWND bar = MakeBar(main, resource_ids::IDR_SOFTKEY_BAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    RECT r;
    GetWindowRect(bar, &r);
    const RECT expected{0, BarTop(), Width(), Height()};
    EXPECT_TRUE(EqualRect(&r, &expected));
    EXPECT_EQ(BarTop(), Height() - (IsVga() ? 52 : 26));

    // The command id travels in lParam and the menu handle comes back as the message's result,
    // hence the cast from LRESULT.
    HMENU popup =
        reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, resource_ids::IDM_MENU));
    ASSERT_NE(popup, nullptr);
    // Separators count as items here: 12 commands and 3 separators make 15, at positions 0 to 14.
    EXPECT_EQ(GetMenuItemCount(popup), 15);
    EXPECT_EQ(GetMenuItemID(popup, 0), UINT{resource_ids::IDM_NEW_GAME});
    EXPECT_EQ(GetMenuItemID(popup, 14), UINT{resource_ids::IDM_ABOUT});
    EXPECT_EQ(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, resource_ids::IDM_UNDO),
              0);  // "Undo" has no popup
    // An id that the bar does not have gets the same zero as a key without a popup.
    EXPECT_EQ(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 12345), 0);
}

// Drives both softkeys by stylus, and the menu by stylus and keys. ClearNotes before each round
// keeps the commands of one round out of the next comparison.
TEST_F(MenuBar, SoftkeysSendTheirCommandsAndOpenTheMenuAboveTheBar) {
    HWND main = MakeWindow(u"Fortalis");
    ASSERT_NE(MakeBar(main, resource_ids::IDR_SOFTKEY_BAR), nullptr);
    ClearNotes();
    // A quarter of the width is the middle of the left key, three quarters the middle of the right
    // one.
    headless::Tap(Width() / 4, KeyY());
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_UNDO});

    // Menu, then two steps down and Enter: "Restart Game".
    ClearNotes();
    // The tap and the keys are queued together and handled when the queue runs, so the keys are
    // already waiting when the menu starts to read input.
    headless::Tap(Width() * 3 / 4, KeyY());
    headless::Key(VK_DOWN);
    headless::Key(VK_DOWN);
    headless::Key(VK_RETURN);
    headless::RunUntilIdle();
    // The command comes after WM_EXITMENULOOP: the owner hears of the choice once the menu loop is
    // over.
    EXPECT_EQ(MenuMessages(),
              (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}));
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_RESTART});
    // Goes over the whole log, not just the menu's messages: whatever was noted must have been
    // sent to the bar's owner.
    for (const Note& n : NotesLog()) {
        EXPECT_EQ(n.window, main);
    }

    // The menu's bottom is on the bar's top: its lowest item, "About…", is just above it.
    ClearNotes();
    headless::Tap(Width() * 3 / 4, KeyY());
    // The menu ends at the right edge of the screen, so 30 in from there is inside it. 12 up is
    // the 2 of the menu's edge plus half of an item 20 high.
    headless::Tap(Width() - Scale(30), BarTop() - Scale(12));
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_ABOUT});

    // Up from nothing chosen wraps to the last item.
    ClearNotes();
    headless::Tap(Width() * 3 / 4, KeyY());
    headless::Key(VK_UP);
    headless::Key(VK_RETURN);
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_ABOUT});
}

// Three ways to leave the menu without choosing must give the same three messages; a tap on the
// top item then shows that the computed menu position is right.
TEST_F(MenuBar, MenuClosesWithoutACommandOnEscapeATapOutsideOrASeparator) {
    HWND main = MakeWindow(u"Fortalis");
    ASSERT_NE(MakeBar(main, resource_ids::IDR_SOFTKEY_BAR), nullptr);
    // Works upwards from the bar, on which the menu stands: 12 items of 20, 3 separators of 7 and
    // 2 at either end make 265 pixels at 96 dpi. A change to the menu resource changes these
    // counts.
    const int menuTop = BarTop() - Scale(2 + 12 * 20 + 3 * 7 + 2);
    // The steps are stored as functions and run inside the loop, since the menu has to be opened
    // before their input is sent.
    const struct {
        const char* name;
        std::vector<std::function<void()>> input;
    } cases[] = {
        {"escape", {[] { headless::Key(VK_ESCAPE); }}},
        {"tap outside", {[] { headless::Tap(2, ShellTest::Scale(60)); }}},
        {"separator, then escape",
         {[=] {
              // Below the edge and seven items, 3 into the separator: 2 + 140 + 3 = 145, where the
              // separator covers 142 to 149. The tap leaves the menu open, so the case needs
              // Escape to finish.
              headless::Tap(ShellTest::Width() - ShellTest::Scale(30),
                            menuTop + ShellTest::Scale(2 + 7 * 20 + 3));
          },
          [] { headless::Key(VK_ESCAPE); }}},
    };
    for (const auto& c : cases) {
        ClearNotes();
        headless::Tap(Width() * 3 / 4, KeyY());
        for (const auto& step : c.input) {
            step();
        }
        headless::RunUntilIdle();
        // The list has no WM_COMMAND, which is how the case shows that nothing was chosen.
        EXPECT_EQ(MenuMessages(),
                  (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}))
            << c.name;
    }
    // The top item by the stylus.
    ClearNotes();
    headless::Tap(Width() * 3 / 4, KeyY());
    // 2 for the edge and 10 for half an item reach the middle of the first one.
    headless::Tap(Width() - Scale(30), menuTop + Scale(12));
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_NEW_GAME});
}

// Taps the icon bar's buttons by their offsets, then opens the Menu button's popup and walks it by
// keys.
TEST_F(MenuBar, IconBarButtonsSendTheirCommandsAndTheMenuButtonDropsItsMenu) {
    HWND main = MakeWindow(u"Fortalis");
    HWND bar = MakeIconBar(main);
    ASSERT_NE(bar, nullptr);
    // Undo, Show Next Move, separator, Help, separator, Menu: 24 pixels a button, 6 a separator.
    for (const auto& [left, command] : {std::pair{0, resource_ids::IDM_UNDO},
                                        {24, resource_ids::IDM_NEXT_MOVE},
                                        {54, resource_ids::IDM_GAME_RULES}}) {
        ClearNotes();
        // With the widths above, the buttons start at 0, 24, 54 and 84 and the separators at 48
        // and 78.
        headless::Tap(IconX(left), KeyY());
        headless::RunUntilIdle();
        EXPECT_EQ(Commands(), std::vector<WORD>{static_cast<WORD>(command)}) << left;
    }
    ClearNotes();
    // The first separator covers 48 to 54, so 51 is its middle; a tap there must not fall to a
    // neighbouring button.
    headless::Tap(Scale(51), KeyY());  // the separator
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());

    ClearNotes();
    headless::Tap(IconX(84), KeyY());
    // The first step chooses the first item, and separators are stepped over. Six steps therefore
    // reach the sixth command, which is at position 6, counted from zero, because one separator
    // precedes it.
    for (int item = 0; item < 6; ++item) {
        headless::Key(VK_DOWN);  // past the separator: "Best Times…"
    }
    headless::Key(VK_RETURN);
    headless::RunUntilIdle();
    EXPECT_EQ(MenuMessages(),
              (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}));
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_BEST_TIMES});
    // Ties the walk to the resource: the command that came must be the one at position 6 of the
    // popup.
    EXPECT_EQ(GetMenuItemID(reinterpret_cast<HMENU>(
                                SendMessageW(bar, SHCMBM_GETSUBMENU, 0, resource_ids::IDM_MENU)),
                            6),
              UINT{resource_ids::IDM_BEST_TIMES});
}

// Covers both ways to a tip: the stylus held down on a button, and the stylus moved over one
// without pressing.
TEST_F(MenuBar, ToolTipsShowOnALongPressOrWhileHovering) {
    HWND main = MakeWindow(u"Fortalis");
    ASSERT_NE(MakeIconBar(main), nullptr);
    ClearNotes();
    headless::StylusDown(IconX(0), KeyY());
    // Looks on both sides of the delay: no tip at 300, a tip once 600 have passed.
    headless::Advance(300);
    EXPECT_EQ(FindWindowW(u"ShellToolTip", nullptr), nullptr);
    headless::Advance(300);
    // The tip's window text is the text it shows, so finding it by class and title checks the
    // wording too.
    HWND tip = FindWindowW(u"ShellToolTip", u"Undo");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT r;
    GetWindowRect(tip, &r);
    // The tip must end at or above the bar's top, so that it does not cover the buttons.
    EXPECT_LE(r.bottom, BarTop());
    // Lifted on the same button, where a short tap would have sent the Undo command.
    headless::StylusUp(IconX(0), KeyY());
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());  // a press that asked what the button is does not press it
    EXPECT_FALSE(IsWindow(tip));

    // No StylusDown comes first, so this is hovering. The tip appears within 600 and is gone after
    // 3000 more, without any further input.
    headless::StylusMove(IconX(24), KeyY());
    headless::Advance(600);
    tip = FindWindowW(u"ShellToolTip", u"Show Next Move");
    ASSERT_NE(tip, nullptr);
    headless::Advance(3000);
    EXPECT_FALSE(IsWindow(tip));
}

// Follows two windows with a bar each through activation, ownership, hiding and destruction.
TEST_F(MenuBar, ComesAndGoesWithItsWindowsActivation) {
    HWND main = MakeWindow(u"Fortalis");
    HWND mainBar = MakeBar(main, resource_ids::IDR_SOFTKEY_BAR);
    HWND other = MakeWindow(u"Other");
    HWND otherBar = MakeBar(other, resource_ids::IDR_OK_CANCEL_BAR);
    ASSERT_TRUE(mainBar && otherBar);
    // Making the second window activated it, so the first window's bar has already given way.
    EXPECT_FALSE(IsWindowVisible(mainBar));
    EXPECT_TRUE(IsWindowVisible(otherBar));

    SetActiveWindow(main);
    headless::RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(mainBar));
    EXPECT_FALSE(IsWindowVisible(otherBar));

    // A window it owns without a bar of its own (a message box) leaves the bar in place.
    HWND box = MakeWindow(u"Message", 0, main);
    // Confirms that the box really took the activation; without that, the visible bar in the next
    // check would prove nothing.
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_TRUE(IsWindowVisible(mainBar));
    DestroyWindow(box);

    // The program hides and shows it; activation does not bring back a hidden bar.
    ShowWindow(mainBar, SW_HIDE);
    // The activation then leaves and returns, which brought the bar back earlier in this test.
    // Here the program's own hiding has to outlast it.
    headless::RunUntilIdle();
    SetActiveWindow(other);
    SetActiveWindow(main);
    headless::RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(mainBar));
    SIPINFO sip{};
    sip.cbSize = sizeof(sip);
    SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0);
    // A hidden bar takes no room: the visible desktop reaches the bottom of the screen instead of
    // ending at the bar's top.
    EXPECT_EQ(sip.rcVisibleDesktop.bottom, Height());
    ShowWindow(mainBar, SW_SHOW);
    headless::RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(mainBar));

    // The bar goes with its owner, without a DestroyWindow of its own.
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(mainBar));
}

// The taskbar is hidden through one bar's window and shown again through the window of the bar
// that replaces it. The hiding must not outlive the destroyed bar, and the new bar must still
// work.
TEST_F(MenuBar, ReplacingTheBarInTheOtherFormKeepsTheTaskbar) {
    HWND main = MakeWindow(u"Fortalis");
    HWND icons = MakeIconBar(main);
    ASSERT_NE(icons, nullptr);
    // The bar itself is passed here, not the main window.
    ASSERT_TRUE(SHFullScreen(icons, SHFS_HIDETASKBAR));
    DestroyWindow(icons);
    HWND softkeys = MakeBar(main, resource_ids::IDR_SOFTKEY_BAR);
    ASSERT_NE(softkeys, nullptr);
    ASSERT_TRUE(SHFullScreen(softkeys, SHFS_SHOWTASKBAR));
    headless::RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(softkeys));
    EXPECT_TRUE(IsWindowVisible(FindWindowW(u"ShellTaskbar", nullptr)));
    ClearNotes();
    headless::Tap(Width() / 4, KeyY());
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_UNDO});
}

// With SHCMBF_HMENU the id names a menu resource instead of a toolbar, and the bar makes its keys
// from the menu's top-level items.
TEST_F(MenuBar, AMenuGivesOneKeyPerTopLevelItem) {
    HWND main = MakeWindow(u"Fortalis");
    HWND bar = MakeBar(main, resource_ids::IDR_HELP_CANCEL_MENU, 0, 0,
                       SHCMBF_HMENU);  // one item: the popup "Menu"
    ASSERT_NE(bar, nullptr);
    // The popup is asked for with 0 here, where bars made from toolbar resources are asked with a
    // command id.
    HMENU popup = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 0));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemID(popup, 0), UINT{resource_ids::IDM_HELP});
    ClearNotes();
    // The single item takes the left key, so that is where its popup opens.
    headless::Tap(Width() / 4, KeyY());
    headless::Key(VK_DOWN);
    headless::Key(VK_RETURN);
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_HELP});
}

// A disabled owner, as under a modal dialog, must get no command from a tap on its bar.
TEST_F(MenuBar, KeysDoNothingWhileTheOwnerIsDisabled) {
    HWND main = MakeWindow(u"Fortalis");
    ASSERT_NE(MakeBar(main, resource_ids::IDR_SOFTKEY_BAR), nullptr);
    EnableWindow(main, FALSE);
    ClearNotes();
    headless::Tap(Width() / 4, KeyY());
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());
}

// The hardware softkeys, F1 for left and F2 for right, must act on both forms of the bar like taps
// on its keys.
TEST_F(MenuBar, TheSoftkeysPressTheShownBarsLeftAndRightKey) {
    HWND main = MakeWindow(u"Fortalis");
    // Holds functions rather than handles, so that a bar is made inside the loop and destroyed at
    // its end, before the next form is made for the same window.
    const struct {
        const char* form;
        std::function<HWND()> make;
        WORD left;  // the left key's command; the right key opens the Menu command's popup
    } forms[] = {{"softkeys", [&] { return MakeBar(main, resource_ids::IDR_SOFTKEY_BAR); },
                  resource_ids::IDM_UNDO},
                 {"icons", [&] { return MakeIconBar(main); }, resource_ids::IDM_UNDO}};
    for (const auto& form : forms) {
        HWND bar = form.make();
        ASSERT_NE(bar, nullptr) << form.form;
        ClearNotes();
        headless::Key(VK_F1);
        headless::RunUntilIdle();
        EXPECT_EQ(Commands(), std::vector<WORD>{form.left}) << form.form;
        // The bar uses the keys up: neither the press nor the release may reach a window.
        EXPECT_TRUE(Notes(WM_KEYDOWN).empty() && Notes(WM_KEYUP).empty()) << form.form;

        // The right key opens its menu; pressed again it closes it, choosing nothing.
        ClearNotes();
        // Both presses are queued before the menu opens, so the second is read by the open menu.
        headless::Key(VK_F2);
        headless::Key(VK_F2);
        headless::RunUntilIdle();
        EXPECT_EQ(MenuMessages(),
                  (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}))
            << form.form;
        ClearNotes();
        headless::Key(VK_F2);
        headless::Key(VK_DOWN);
        headless::Key(VK_RETURN);
        headless::RunUntilIdle();
        // One step down from nothing chosen is the first item.
        EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_NEW_GAME}) << form.form;
        EXPECT_TRUE(Notes(WM_KEYDOWN).empty()) << form.form;
        DestroyWindow(bar);
    }

    // A bar of one key has nothing on the right; the right softkey is still the bar's.
    ASSERT_NE(MakeBar(main, resource_ids::IDR_NEW_GAME_BAR), nullptr);
    ClearNotes();
    // F2 goes first. The single command in the log then shows that F2 sent nothing, and the empty
    // WM_KEYDOWN list that it was not passed on to the window.
    headless::Key(VK_F2);
    headless::Key(VK_F1);
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), std::vector<WORD>{resource_ids::IDM_NEW_GAME});
    EXPECT_TRUE(Notes(WM_KEYDOWN).empty());
}

// The counterpart of the test above: with no bar, a hidden bar or a box in front, the softkeys are
// ordinary keys for the focused window.
TEST_F(MenuBar, WithoutAWorkingBarTheSoftkeysReachTheFocusedWindow) {
    HWND main = MakeWindow(u"Fortalis");
    // Reads the log anew at each call, so it reports the keys since the last ClearNotes.
    const auto keysSeen = [&] {
        std::vector<WPARAM> keys;
        for (const Note& n : Notes(WM_KEYDOWN)) {
            keys.push_back(n.wParam);
        }
        return keys;
    };
    ClearNotes();
    headless::Key(VK_F1);
    headless::RunUntilIdle();
    EXPECT_EQ(keysSeen(), std::vector<WPARAM>{VK_F1}) << "no bar";

    HWND bar = MakeBar(main, resource_ids::IDR_SOFTKEY_BAR);
    ASSERT_NE(bar, nullptr);
    ShowWindow(bar, SW_HIDE);
    headless::RunUntilIdle();
    ClearNotes();
    headless::Key(VK_F2);
    headless::RunUntilIdle();
    EXPECT_EQ(keysSeen(), std::vector<WPARAM>{VK_F2}) << "the program hid its bar";
    EXPECT_TRUE(Commands().empty());

    // A message box over the window: its owner's bar is shown, yet the user is with the box.
    ShowWindow(bar, SW_SHOW);
    HWND box = MakeWindow(u"Box", 0, main);
    // Disabling the owner while its box is up is what a modal message box does.
    EnableWindow(main, FALSE);
    headless::RunUntilIdle();
    // The case means something only while the bar is in view; otherwise it would repeat the hidden
    // one.
    ASSERT_TRUE(IsWindowVisible(bar));
    ClearNotes();
    headless::Key(VK_F1);
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());
    // The count is asserted first because the next line indexes the list.
    ASSERT_EQ(Notes(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Notes(WM_KEYDOWN)[0].window, box);
}

// Each row spoils one part of the request and names the error that must be left behind; a valid
// request with SHCMBF_HIDDEN follows.
TEST_F(MenuBar, RefusesBadRequestsWithTheReason) {
    HWND main = MakeWindow(u"Fortalis");
    // The rows refuse the sizes 0 and 40 and use 36 as the good one; the request at the end passes
    // with sizeof instead.
    const struct {
        DWORD size;
        bool parent;
        UINT id;
        int bitmap;
        int images;
        DWORD error;
    } cases[] = {
        {0, true, resource_ids::IDR_SOFTKEY_BAR, 0, 0, ERROR_INVALID_PARAMETER},
        {40, true, resource_ids::IDR_SOFTKEY_BAR, 0, 0, ERROR_INVALID_PARAMETER},
        {36, false, resource_ids::IDR_SOFTKEY_BAR, 0, 0, ERROR_INVALID_WINDOW_HANDLE},
        {36, true, 999, 0, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {36, true, resource_ids::IDR_ICON_BAR, 0, 0,
         ERROR_INVALID_PARAMETER},  // image buttons without a strip
        {36, true, resource_ids::IDR_ICON_BAR, 999, 4, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SHMENUBARINFO info{};
        info.cbSize = c.size;
        info.hwndParent = c.parent ? main : nullptr;
        info.nToolBarId = c.id;
        info.nBmpId = c.bitmap;
        info.cBmpImages = c.images;
        // Filled with a real handle, so that a null afterwards must have been written by the call.
        info.hwndMB = main;
        // Cleared so that an error left by the previous row cannot pass for this one's.
        SetLastError(0);
        EXPECT_FALSE(SHCreateMenuBar(&info)) << c.id;
        EXPECT_EQ(GetLastError(), c.error) << c.size << " " << c.id;
        // The handle is checked just for requests whose size is accepted.
        if (c.size == 36) {
            EXPECT_EQ(info.hwndMB, nullptr);
        }
    }
    SHMENUBARINFO ours{};
    ours.cbSize = sizeof(ours);
    ours.hwndParent = main;
    ours.nToolBarId = resource_ids::IDR_SOFTKEY_BAR;
    ours.dwFlags = SHCMBF_HIDDEN;
    ASSERT_TRUE(SHCreateMenuBar(&ours));
    headless::RunUntilIdle();
    // The bar exists but stays out of sight, even after pending messages have run.
    EXPECT_FALSE(IsWindowVisible(ours.hwndMB));
}

}  // namespace
}  // namespace shelltest
