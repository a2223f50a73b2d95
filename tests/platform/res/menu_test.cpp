// Menus loaded from resources and built by hand: structure, ids, states, ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/errors.h"
#include "ce/resources.h"
#include "res/menu.h"

namespace {

// One line per item: text and id, "-" for separators, "popup" for popups.
std::vector<std::string> Describe(HMENU menu) {
    // The handle must name a live menu, as its model is read straight away.
    std::vector<std::string> lines;
    const ce::res::Menu* model = ce::res::FindMenu(menu);
    for (const ce::res::MenuItem& item : model->items) {
        // Each UTF-16 unit is narrowed to one char, which keeps the text intact only while the
        // menus under test use ASCII.
        std::string text(item.text.begin(), item.text.end());
        // Separators and popups are sorted out before the id is used, since neither has a command
        // to print.
        if (item.flags & MF_SEPARATOR) {
            lines.push_back("-");
        } else if (item.flags & MF_POPUP) {
            lines.push_back("popup " + text);
        } else {
            lines.push_back(text + " " + std::to_string(item.id));
        }
    }
    return lines;
}

TEST(LoadMenu, BuildsPopupsSeparatorsAndIds) {
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(200));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Describe(menu), (std::vector<std::string>{"popup File", "Quit 120"}));
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu);  // a popup has no command
    EXPECT_EQ(GetMenuItemID(menu, 1), 120u);

    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(ce::res::FindMenu(file)->isPopup);
    EXPECT_EQ(Describe(file),
              (std::vector<std::string>{"Open 100", "Save 101", "-", "popup Recent"}));
    EXPECT_EQ(GetMenuItemCount(file), 4);
    // Position 1 is a plain command and position 2 is past the end; both answer null.
    EXPECT_EQ(GetSubMenu(menu, 1), nullptr);
    EXPECT_EQ(GetSubMenu(menu, 2), nullptr);
    // A position past the end gives the same answer as a popup, so the value alone does not tell
    // the two apart.
    EXPECT_EQ(GetMenuItemID(file, 4), 0xFFFFFFFFu);

    // Separators count as positions: Open 0, Save 1, the separator 2, Recent 3.
    HMENU recent = GetSubMenu(file, 3);
    EXPECT_EQ(Describe(recent), (std::vector<std::string>{"First 110"}));
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST(LoadMenu, UnknownMenuIsRefused) {
    SetLastError(0);
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(201)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(MenuItems, CheckAndEnableAnswerThePreviousState) {
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(200));
    // By command, the search reaches into popups at any depth.
    EXPECT_EQ(CheckMenuItem(menu, 110, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // Item 110 starts out checked in the resource and the call before this one cleared it, so the
    // previous state is now unchecked. The order of these calls matters.
    EXPECT_EQ(CheckMenuItem(menu, 110, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Item 101 is loaded grayed. Enabling it answers MF_GRAYED, and graying it again answers
    // MF_ENABLED.
    EXPECT_EQ(EnableMenuItem(menu, 101, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(menu, 101, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_TRUE(ce::res::FindMenu(file)->items[0].flags & MF_CHECKED);

    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
    // An item that is not found gives -1, which is not FALSE, so a caller has to compare with -1
    // and not test for truth. MF_ENABLED is 0 and would look like a failure.
    EXPECT_EQ(EnableMenuItem(file, 9, MF_BYPOSITION | MF_GRAYED), -1);
    DestroyMenu(menu);
}

TEST(MenuItems, AppendInsertAndRemove) {
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING, 1, u"One"));
    ASSERT_TRUE(AppendMenuW(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING | MF_GRAYED, 3, u"Three"));
    ASSERT_TRUE(InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, 0, u"Zero"));
    // By command, the 3 names the item with id 3, and the new item goes in ahead of it.
    ASSERT_TRUE(InsertMenuW(popup, 3, MF_BYCOMMAND | MF_STRING, 2, u"Two"));
    // Position 0xFFFFFFFF means the end of the menu, so this works as an append.
    ASSERT_TRUE(InsertMenuW(popup, 0xFFFFFFFF, MF_BYPOSITION | MF_STRING, 4, u"Four"));
    EXPECT_EQ(Describe(popup),
              (std::vector<std::string>{"Zero 0", "One 1", "-", "Two 2", "Three 3", "Four 4"}));

    HMENU bar = CreateMenu();
    // With MF_POPUP the id argument carries the submenu's handle. The bar owns the popup from here
    // on, and GetSubMenu gives back that same handle.
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"Menu"));
    EXPECT_EQ(GetSubMenu(bar, 0), popup);
    // With no item 77 to insert before, the call fails; it does not fall back to appending.
    EXPECT_FALSE(InsertMenuW(bar, 77, MF_BYCOMMAND, 5, u"Nowhere"));
    EXPECT_FALSE(AppendMenuW(bar, MF_POPUP, 0x1234, u"Not a menu"));

    EXPECT_TRUE(RemoveMenu(bar, 3, MF_BYCOMMAND));  // found inside the popup
    // A position counts within the given menu alone, so the popup itself is passed to drop "Zero".
    EXPECT_TRUE(DeleteMenu(popup, 0, MF_BYPOSITION));
    EXPECT_EQ(Describe(popup), (std::vector<std::string>{"One 1", "-", "Two 2", "Four 4"}));
    // This also destroys the attached popup, which therefore gets no DestroyMenu of its own.
    DestroyMenu(bar);
}

TEST(MenuItems, DestroyingAMenuDestroysItsPopups) {
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(200));
    // The submenu handles are fetched while the tree is alive, because a destroyed menu can no
    // longer be asked for them.
    HMENU file = GetSubMenu(menu, 0);
    HMENU recent = GetSubMenu(file, 3);
    ASSERT_TRUE(DestroyMenu(menu));
    for (HMENU gone : {menu, file, recent}) {
        EXPECT_EQ(ce::res::FindMenu(gone), nullptr);
        // Cleared on each pass, so that the error read below comes from this handle and not from
        // the one before.
        SetLastError(0);
        EXPECT_EQ(GetMenuItemCount(gone), -1);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    }
    EXPECT_FALSE(DestroyMenu(menu));
}

}  // namespace
