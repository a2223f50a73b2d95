// The list box: its item messages, selection by stylus and keys with LBN_SELCHANGE, the
// selected row in the highlight colour, and scrolling with its bar and by dragging.
#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace {

using ce::testing::Host;
using ce::testing::ScreenColour;
namespace headless = ce::headless;

// Compared exactly, so the tests sample the row where no text is drawn. The list view tests hold
// the same value, and a new highlight colour has to be changed in both.
constexpr COLORREF kHighlight = RGB(0x00, 0x50, 0xA8);
constexpr COLORREF kWhite = RGB(255, 255, 255);

LRESULT Add(HWND list, const char16_t* text) {
    return SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// LB_GETTEXTLEN leaves out the terminator but LB_GETTEXT writes it, so the buffer is one longer
// and is cut back afterwards: "Green" needs 6 and ends as 5. A bad index gives a negative length,
// which is turned into "<err>" before it could become a huge size.
std::u16string Text(HWND list, int index) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return u"<err>";
    }
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// There is no LBS_SORT, so items stay in the order they were added, and the indexes in these tests
// depend on that.
constexpr DWORD kSkinList =
    WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

TEST(ListBox, ItemMessages) {
    Host host;
    HWND list = host.Add(WC_LISTBOXW, u"", kSkinList, 5, 5, 200, 100, 1036);
    EXPECT_EQ(Add(list, u"Classic"), 0);
    EXPECT_EQ(Add(list, u"Blue"), 1);
    // Inserting at 1 gives Classic, Green, Blue. Index -1 then appends Last as item 3, while 9
    // lies past the end and is refused without adding anything.
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"Green")), 1);
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"Last")),
              3);
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(Text(list, 1), u"Green");
    EXPECT_EQ(Text(list, 4), u"<err>");

    EXPECT_EQ(SendMessageW(list, LB_SETITEMDATA, 2, 0x12345678), LB_OKAY);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 2, 0), 0x12345678);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 7, 0), LB_ERR);

    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    // Deleting an item above the selection keeps the same item selected.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 0, 0), 3);
    // The delete returned the 3 items left. Blue moved from 2 to 1 and the selection moved with
    // it; the item data checked next shows that it is still the same item.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 0x12345678);
    // Starting from -1 searches the whole list. The match ignores case, so "last" finds Last, now
    // item 2 of Green, Blue, Last.
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"last")),
              2);
    // A bad index is not simply ignored: it returns LB_ERR and also clears the selection, as the
    // next line checks.
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(host.Codes(WM_COMMAND).empty());  // messages are not the user's choices
}

TEST(ListBox, TapSelectsAndNotifiesOnlyWithNotifyStyle) {
    for (const DWORD notify : {DWORD{0}, LBS_NOTIFY}) {
        Host host;
        HWND list = host.Add(WC_LISTBOXW, u"", WS_BORDER | notify, 5, 5, 200, 100, 1036);
        for (const char16_t* s : {u"One", u"Two", u"Three"}) {
            Add(list, s);
        }
        RECT row{};
        SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        // The list stands at 5 and has a border of 1 pixel, so its inside starts at 6 on the
        // screen. The row rectangle is relative to that inside.
        const int x = 6 + 50;
        const int y = 6 + (row.top + row.bottom) / 2;
        headless::Tap(x, y);
        headless::Tap(x, y);  // the same row again: no change
        headless::RunUntilIdle();
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(GetFocus(), list);
        std::vector<UINT> changes;
        // Other codes may arrive too, since the tap also gives the list the focus, so only
        // selection changes are counted.
        for (UINT code : host.Codes(WM_COMMAND)) {
            if (code == LBN_SELCHANGE) {
                changes.push_back(code);
            }
        }
        EXPECT_EQ(changes.size(), notify ? 1u : 0u);
        // The chosen row is filled with the highlight colour.
        EXPECT_EQ(ScreenColour(6 + 150, y), kHighlight);
        // Two pixels above the chosen row lies the row before it, which must have stayed white. At
        // 150 pixels across, the sample is clear of the short words.
        EXPECT_EQ(ScreenColour(6 + 150, 6 + row.top - 2), kWhite);
    }
}

TEST(ListBox, KeysMoveTheSelection) {
    Host host;
    HWND list = host.Add(WC_LISTBOXW, u"", kSkinList, 5, 5, 200, 60, 1036);
    for (int i = 0; i < 10; ++i) {
        Add(list, (u"Skin " + std::u16string(1, static_cast<char16_t>(u'0' + i))).c_str());
    }
    SetFocus(list);
    struct Step {
        WORD key;
        int selected;
    };
    // With nothing selected, the first Down picks item 0 and not item 1. The second Up is already
    // at the top and stays there.
    const Step steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_UP, 0},
                          {VK_UP, 0},   {VK_END, 9},  {VK_HOME, 0}};
    for (const Step& s : steps) {
        headless::Key(s.key);
        headless::RunUntilIdle();
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), s.selected);
    }
    // The end was shown while it was selected, and the top again after Home.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    int changes = 0;
    for (UINT code : host.Codes(WM_COMMAND)) {
        // The five changes are none to 0, 0 to 1, 1 to 0, 0 to 9 and 9 to 0.
        changes += code == LBN_SELCHANGE ? 1 : 0;
    }
    EXPECT_EQ(changes, 5);  // Up at the top changes nothing
}

TEST(ListBox, TypingALetterSelectsTheNextItemStartingWithIt) {
    Host host;
    HWND list = host.Add(WC_LISTBOXW, u"", kSkinList, 5, 5, 200, 100, 1036);
    for (const char16_t* s : {u"Blue", u"classic", u"Brown", u"Cards"}) {
        Add(list, s);
    }
    SetFocus(list);
    struct Step {
        const char16_t* typed;
        int selected;
    };
    // The search starts after the selected item, ignores case and wraps round. From none, b finds
    // Blue (0); B goes on to Brown (2); b wraps back to Blue; C finds classic (1) before Cards; x
    // matches nothing and leaves 1 selected.
    for (const Step s :
         {Step{u"b", 0}, Step{u"B", 2}, Step{u"b", 0}, Step{u"C", 1}, Step{u"x", 1}}) {
        headless::Type(s.typed);
        headless::RunUntilIdle();
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), s.selected)
            << static_cast<char>(*s.typed);
    }
}

TEST(ListBox, ScrollsWithItsBarAndTopIndex) {
    Host host;
    HWND list = host.Add(WC_LISTBOXW, u"", kSkinList, 0, 0, 200, 82, 1036);
    for (int i = 0; i < 20; ++i) {
        Add(list, u"Row");
    }
    const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // The list is 82 high and its border takes 2, so 80 pixels are left for whole rows. A row
    // height of 16, for example, would show 5.
    const int visible = 80 / rowHeight;
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 5, 0), LB_OKAY);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 5);
    SendMessageW(list, LB_SETTOPINDEX, 19, 0);
    // The top index stops where the last row reaches the bottom, so asking for 19 gives 20 -
    // visible; with 5 visible rows that is 15.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 20 - visible);
    SendMessageW(list, LB_SETTOPINDEX, 0, 0);

    // The middle of the bar, which is Scaled(13) wide and ends at the border: 199 - 6 = 193 at 96
    // dpi.
    const int bar = 199 - ce::testing::Scaled(13) / 2;
    struct Tap {
        int y;
        int top;
    };
    // The steps build on each other. At 78 the lower arrow box moves one row per tap and at 3 the
    // upper one moves back. The last tap, at 57 on a 96 dpi screen, falls in the track just above
    // the lower box and below the thumb, so it moves a whole page: 1 + visible.
    const Tap taps[] = {{78, 1}, {78, 2}, {3, 1}, {70 - ce::testing::Scaled(13), 1 + visible}};
    for (const Tap& t : taps) {
        headless::Tap(bar, t.y);
        headless::RunUntilIdle();
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), t.top) << t.y;
    }
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);  // the bar selects nothing
}

TEST(ListBox, DraggingBelowTheListScrollsIt) {
    Host host;
    HWND list = host.Add(WC_LISTBOXW, u"", kSkinList, 0, 0, 200, 82, 1036);
    for (int i = 0; i < 20; ++i) {
        Add(list, u"Row");
    }
    headless::StylusDown(50, 5);
    // The stylus stays at 120, below the list's bottom at 82, and each of the six moves scrolls by
    // one row. The top becomes 6 and the selection follows the last visible row, 6 + visible - 1,
    // which is the visible + 5 expected below.
    for (int i = 0; i < 6; ++i) {
        headless::StylusMove(50, 120);
    }
    headless::StylusUp(50, 120);
    headless::RunUntilIdle();
    const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int visible = 80 / rowHeight;
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), visible + 5);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 6);
    // The list captures the stylus for the drag and has to let go when it is lifted, or later
    // input would still go to it.
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
