// Popup menus tracked by stylus and keys: greyed items, separators, checks, submenus, results.
#include <functional>

#include "shell_fixture.h"

namespace shelltest {
namespace {

using PopupMenu = ShellTest;
namespace headless = ce::headless;

// Gives the positions Alpha 0, Beta 1 (greyed), separator 2, Gamma 3 and More 4. The submenu is
// built first because its handle is needed to attach it; from then on it belongs to the menu, and
// DestroyMenu on the menu frees both.
HMENU MakeMenu() {
    HMENU more = CreatePopupMenu();
    AppendMenuW(more, MF_STRING, 201, u"Delta");
    AppendMenuW(more, MF_STRING, 202, u"Epsilon");
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, u"Alpha");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 102, u"Beta");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 103, u"Gamma");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"More");
    return menu;
}

// The middle of the item of a menu shown at (20, 40) that has `items` items and `separators`
// separators above it.
POINT ItemPoint(int items, int separators = 0) {
    // From the menu's top at 40: 2 for its edge, 20 an item, 7 a separator and 10 to the middle.
    // Gamma, below two items and a separator, is at 40 + 2 + 40 + 7 + 10 = 99 before scaling.
    return {ShellTest::Scale(40), ShellTest::Scale(40 + 2 + 20 * items + 7 * separators + 10)};
}

// Callers use this before the menu is tracked; the tap waits in the queue until the menu reads it.
void TapItem(int items, int separators = 0) {
    const POINT p = ItemPoint(items, separators);
    headless::Tap(p.x, p.y);
}

// Runs one menu through keys and taps with TPM_RETURNCMD, where the result is the chosen id, or 0
// if nothing was chosen.
TEST_F(PopupMenu, ChoosesByKeysAndStylusAndSkipsWhatCannotBeChosen) {
    HWND main = MakeWindow(u"Fortalis");
    HMENU menu = MakeMenu();
    const struct {
        const char* name;
        std::function<void()> input;
        int result;
    } cases[] = {
        {"down, enter", [] { headless::Key(VK_DOWN), headless::Key(VK_RETURN); }, 101},
        {"greyed item ignores enter",
         [] {
             // The second step lands on the greyed item, where Enter does nothing. The menu is
             // still open, so Escape is needed to end the tracking.
             headless::Key(VK_DOWN), headless::Key(VK_DOWN), headless::Key(VK_RETURN);
             headless::Key(VK_ESCAPE);
         },
         0},
        {"down past the separator",
         [] {
             // Three steps are Alpha, Beta and Gamma: a greyed item is a stop on the way, a
             // separator is not.
             for (int i = 0; i < 3; ++i) {
                 headless::Key(VK_DOWN);
             }
             headless::Key(VK_RETURN);
         },
         103},
        {"submenu by keys",
         [] {
             for (int i = 0; i < 4; ++i) {
                 headless::Key(VK_DOWN);
             }
             // Right opens the submenu with its first item chosen, so one step down gives the
             // second, 202. Opened by a tap, nothing is chosen yet, and the same step gives 201.
             headless::Key(VK_RIGHT), headless::Key(VK_DOWN), headless::Key(VK_RETURN);
         },
         202},
        {"left closes the submenu, escape the menu",
         [] {
             for (int i = 0; i < 4; ++i) {
                 headless::Key(VK_DOWN);
             }
             // Left closes just the submenu; Escape then closes the menu itself.
             headless::Key(VK_RIGHT), headless::Key(VK_LEFT), headless::Key(VK_ESCAPE);
         },
         0},
        {"tap", [] { TapItem(2, 1); }, 103},
        {"tap on greyed, then escape", [] { TapItem(1), headless::Key(VK_ESCAPE); }, 0},
        {"tap on the submenu item opens it",
         [] { TapItem(3, 1), headless::Key(VK_DOWN), headless::Key(VK_RETURN); }, 201},
        {"tap outside", [] { headless::Tap(ShellTest::Width() - 2, ShellTest::Height() - 2); }, 0},
    };
    for (const auto& c : cases) {
        ClearNotes();
        // The input has to be queued first, because TrackPopupMenuEx does not return until the
        // menu is closed.
        c.input();
        const BOOL result = TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                             Scale(20), Scale(40), main, nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        headless::RunUntilIdle();
        // With TPM_RETURNCMD the choice is returned and must not be sent as a command as well.
        EXPECT_TRUE(Commands().empty()) << c.name;
        // One loop covers the whole tracking, including the cases that open a submenu.
        EXPECT_EQ(Notes(WM_ENTERMENULOOP).size(), 1u) << c.name;
        EXPECT_EQ(Notes(WM_EXITMENULOOP).size(), 1u) << c.name;
    }
    DestroyMenu(menu);
}

// Without TPM_RETURNCMD the result says whether something was chosen, and the id reaches the owner
// as WM_COMMAND.
TEST_F(PopupMenu, WithoutReturnCmdTheChoiceComesAsACommand) {
    HWND main = MakeWindow(u"Fortalis");
    HMENU menu = MakeMenu();
    TapItem(0);
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, Scale(20), Scale(40), 0, main, nullptr));
    headless::RunUntilIdle();
    EXPECT_EQ(Commands(), std::vector<WORD>{101});

    ClearNotes();
    headless::Key(VK_ESCAPE);
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_LEFTALIGN, Scale(20), Scale(40), 0, main, nullptr));
    headless::RunUntilIdle();
    EXPECT_TRUE(Commands().empty());

    // Submenus open with WM_INITMENUPOPUP too.
    ClearNotes();
    TapItem(3, 1);
    // One Escape closes the submenu, the second the menu.
    headless::Key(VK_ESCAPE);
    headless::Key(VK_ESCAPE);
    TrackPopupMenu(menu, TPM_LEFTALIGN, Scale(20), Scale(40), 0, main, nullptr);
    // One message for the menu and one for its submenu.
    EXPECT_EQ(Notes(WM_INITMENUPOPUP).size(), 2u);
    DestroyMenu(menu);
}

// A bad menu, owner or parameter block must fail at once, before a menu loop starts that would
// wait for input.
TEST_F(PopupMenu, RefusesWhatIsNoMenuOrOwner) {
    HWND main = MakeWindow(u"Fortalis");
    HMENU menu = MakeMenu();
    EXPECT_FALSE(TrackPopupMenuEx(nullptr, 0, 0, 0, main, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Zeroed, so its cbSize is 0 and the block is refused although menu and owner are good.
    TPMPARAMS params{};
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, main, &params));
    EXPECT_TRUE(Notes(WM_ENTERMENULOOP).empty());
    DestroyMenu(menu);
}

}  // namespace
}  // namespace shelltest
