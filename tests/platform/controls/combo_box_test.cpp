// The drop-down list combo box: its item messages, the list that opens under (or over) the
// box, choosing by stylus and keys, and closing without a choice.
#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace {

using ce::testing::Host;
using ce::testing::ScreenColour;
namespace headless = ce::headless;

constexpr COLORREF kHighlight = RGB(0x00, 0x50, 0xA8);

// Shared setup for the combo tests. Make has to run first, since the other helpers work on the
// combo it creates; Box gives screen coordinates that the taps are built from.
struct ComboFixture : ::testing::Test {
    Host host;
    HWND combo = nullptr;
    // The height of 80 is more than the closed box takes up. Messages still waiting from the
    // creation are run before the notices are cleared, so a test sees only what its own steps
    // cause.
    void Make(int y = 35) {
        combo = host.Add(WC_COMBOBOXW, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 90, y, 100,
                         80, 5001);
        for (const char16_t* s : {u"1 min", u"3 min", u"5 min", u"10 min"}) {
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
        headless::RunUntilIdle();
        host.notices.clear();
    }
    RECT Box() const {
        RECT r{};
        GetWindowRect(combo, &r);
        return r;
    }
    // The open list, or nullptr.
    HWND List() const {
        // The list is looked up by its class name alone, and one that exists but is hidden counts
        // as closed.
        HWND list = FindWindowW(u"ComboLBox", nullptr);
        return (list && IsWindowVisible(list)) ? list : nullptr;
    }
    std::u16string Shown() const {
        WCHAR buffer[32]{};
        GetWindowTextW(combo, buffer, 32);
        return buffer;
    }
};

TEST_F(ComboFixture, ItemMessages) {
    Make();
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4);
    // Adding items selects none of them, and CB_ERR is how that is reported.
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // Inserting at 0 moves the rest down by one: "3 min" is then at index 2 and "10 min", six
    // characters long, at index 4. Index 5 is past the end.
    EXPECT_EQ(SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"30 s")), 0);
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(Shown(), u"3 min");
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 4, 0), 6);
    WCHAR text[16]{};
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text)), 6);
    EXPECT_EQ(std::u16string_view(text), u"10 min");
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(text)), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_SETITEMDATA, 1, 60), CB_OKAY);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 60);
    // The result is the number of items left. Selection and item data follow their items: the
    // selected "3 min" goes from 2 to 1, and the 60 stored with "1 min" from 1 to 0.
    EXPECT_EQ(SendMessageW(combo, CB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 0, 0), 60);
    // An index out of range is an error that also clears the selection, so the box shows no text
    // afterwards.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Shown(), u"");
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
    // Changes made by messages are not reported to the parent; only the user's own choices are.
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(ComboFixture, IsAsHighAsItsBoxWhateverHeightItWasGiven) {
    Make();
    const RECT box = Box();
    // The box was created 80 high, yet it must measure between 15 and 29.
    EXPECT_LT(box.bottom - box.top, 30);
    EXPECT_GT(box.bottom - box.top, 14);
}

TEST_F(ComboFixture, TapOpensTheListAndATapOnAnItemChoosesIt) {
    Make();
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    const RECT box = Box();
    headless::Tap(box.left + 20, (box.top + box.bottom) / 2);
    headless::RunUntilIdle();
    HWND list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    RECT dropped{};
    GetWindowRect(list, &dropped);
    // The list hangs directly from the lower edge of the box and is exactly as wide.
    EXPECT_EQ(dropped.top, box.bottom);
    EXPECT_EQ(dropped.left, box.left);
    EXPECT_EQ(dropped.right, box.right);
    // The tap brings the focus to the combo before the list opens, and the codes come in that
    // order.
    EXPECT_EQ(host.Codes(WM_COMMAND), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}));
    // Rows start one pixel below the list's top, inside its border, so the middle of row n is at
    // top + 1 + n * row + row / 2. The tap further down uses n = 2, the third item, "5 min".
    const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // The current item shows chosen in the open list.
    EXPECT_EQ(ScreenColour(dropped.left + 60, dropped.top + 1 + row / 2), kHighlight);

    host.notices.clear();
    headless::Tap(dropped.left + 20, dropped.top + 1 + 2 * row + row / 2);
    headless::RunUntilIdle();
    EXPECT_EQ(List(), nullptr);
    // The list reports its closing before the change of selection.
    EXPECT_EQ(host.Codes(WM_COMMAND), (std::vector<UINT>{CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Shown(), u"5 min");
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), combo);
}

TEST_F(ComboFixture, ClosesWithoutAChange) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing; the box is
        // passed in for the one case that taps it.
        void (*close)(const RECT& box);
    };
    const Case cases[] = {
        {"tap outside", [](const RECT&) { headless::Tap(5, 300); }},
        {"escape", [](const RECT&) { headless::Key(VK_ESCAPE); }},
        {"tap on the box", [](const RECT& box) { headless::Tap(box.left + 5, box.top + 5); }},
    };
    for (const Case& c : cases) {
        Make();
        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        const RECT box = Box();
        headless::Tap(box.left + 20, box.top + 5);
        headless::RunUntilIdle();
        ASSERT_NE(List(), nullptr) << c.name;
        // The open list moves from item 1 to item 2 while the combo itself keeps 1. Closing in any
        // of the three ways must drop that move, so the selection is still 1 and CBN_CLOSEUP comes
        // without CBN_SELCHANGE.
        headless::Key(VK_DOWN);  // moves in the open list only
        headless::RunUntilIdle();
        host.notices.clear();
        c.close(box);
        headless::RunUntilIdle();
        EXPECT_EQ(List(), nullptr) << c.name;
        EXPECT_EQ(host.Codes(WM_COMMAND), std::vector<UINT>{CBN_CLOSEUP}) << c.name;
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1) << c.name;
        // Make creates another combo in the same place for the next case, so this one has to go
        // first.
        DestroyWindow(combo);
    }
}

TEST_F(ComboFixture, EnterTakesTheItemChosenWithKeysInTheOpenList) {
    Make();
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Two steps down from item 1 reach item 3, and Enter carries that over to the combo.
    headless::Key(VK_DOWN);
    headless::Key(VK_DOWN);
    headless::Key(VK_RETURN);
    headless::RunUntilIdle();
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
}

TEST_F(ComboFixture, UpAndDownChangeTheSelectionWhenClosed) {
    Make();
    SetFocus(combo);
    headless::RunUntilIdle();
    // Drops the code for gaining the focus, so that only selection changes are left to compare at
    // the end.
    host.notices.clear();
    struct Step {
        WORD key;
        int selected;
    };
    // With nothing selected, the first Down picks item 0. The last Up is already at the top and
    // changes nothing, which is why four keys give only three CBN_SELCHANGE codes.
    for (const Step s : {Step{VK_DOWN, 0}, Step{VK_DOWN, 1}, Step{VK_UP, 0}, Step{VK_UP, 0}}) {
        headless::Key(s.key);
        headless::RunUntilIdle();
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), s.selected);
    }
    EXPECT_EQ(host.Codes(WM_COMMAND),
              (std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
}

TEST_F(ComboFixture, OpensAboveTheBoxNearTheBottomOfTheScreen) {
    Make(300);
    const RECT box = Box();
    headless::Tap(box.left + 20, box.top + 5);
    headless::RunUntilIdle();
    HWND list = List();
    ASSERT_NE(list, nullptr);
    RECT dropped{};
    GetWindowRect(list, &dropped);
    // At y 300 the list does not fit below, so its lower edge meets the top of the box instead.
    EXPECT_EQ(dropped.bottom, box.top);
}

TEST_F(ComboFixture, ALongListScrollsInsideThePopUp) {
    Make();
    // Twelve items in all, more than the list shows at once, so it gets a scroll bar.
    for (int i = 0; i < 8; ++i) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"more"));
    }
    const RECT box = Box();
    headless::Tap(box.left + 20, box.top + 5);
    headless::RunUntilIdle();
    HWND list = List();
    ASSERT_NE(list, nullptr);
    RECT dropped{};
    GetWindowRect(list, &dropped);
    // The down arrow of the bar, inside the list's border.
    headless::Tap(dropped.right - 1 - ce::testing::Scaled(13) / 2, dropped.bottom - 3);
    headless::RunUntilIdle();
    // Tapping the arrow scrolls by one row and neither closes the list nor chooses an item.
    ASSERT_EQ(List(), list);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);
    const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // After the scroll the first visible row is item 1, so choosing it must give 1 and not 0: the
    // row tapped is counted from the top index.
    headless::Tap(dropped.left + 20, dropped.top + 1 + row / 2);
    headless::RunUntilIdle();
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ComboFixture, LosingTheFocusClosesTheList) {
    Make();
    const RECT box = Box();
    headless::Tap(box.left + 20, box.top + 5);
    headless::RunUntilIdle();
    ASSERT_NE(List(), nullptr);
    // Moving the focus away by program has to close the list and release the capture, just as a
    // tap outside does.
    SetFocus(host.window);
    headless::RunUntilIdle();
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
