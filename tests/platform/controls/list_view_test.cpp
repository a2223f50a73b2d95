// The list view in report style: columns and their widths, rows and cells, the header row,
// selection with LVN_ITEMCHANGED.
#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace {

using ce::testing::Host;
using ce::testing::InkBounds;
using ce::testing::Scaled;
using ce::testing::ScreenColour;
namespace headless = ce::headless;

constexpr COLORREF kHighlight = RGB(0x00, 0x50, 0xA8);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Columns must be added in order from 0, since the control has to return the index asked for. A
// failed ASSERT leaves only this helper, not the test that called it, and it needs the function to
// return void.
void AddColumn(HWND list, int index, const char16_t* text, int width, int format) {
    LVCOLUMNW c{};
    c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    c.fmt = format;
    c.cx = width;
    std::u16string copy(text);
    c.pszText = copy.data();
    c.iSubItem = index;
    ASSERT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&c)),
              index);
}

// Needs both columns to exist already. The insert sets column 0 and gives the row's index, which
// the second message then uses to fill column 1.
void AddRow(HWND list, int at, const char16_t* name, const char16_t* time) {
    std::u16string n(name);
    std::u16string t(time);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = at;
    item.pszText = n.data();
    const auto index = SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ASSERT_EQ(index, at);
    item.iSubItem = 1;
    item.pszText = t.data();
    ASSERT_TRUE(SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(&item)));
}

// The row travels in the message's WPARAM and the column in iSubItem. The buffer holds 31
// characters and a terminator, so longer text would be cut; it starts zeroed, so a cell that
// yields nothing reads as an empty string.
std::u16string Cell(HWND list, int row, int sub) {
    WCHAR buffer[32]{};
    LVITEMW item{};
    item.iSubItem = sub;
    item.pszText = buffer;
    item.cchTextMax = 32;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

// Each test gets a new fixture and with it a freshly started device. The list stays null until the
// test calls Make, which takes a height so that one test can force scrolling.
struct ListViewFixture : ::testing::Test {
    Host host;
    HWND list = nullptr;
    void Make(int height = 161) {
        list =
            host.Add(WC_LISTVIEWW, u"", WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
                     5, 5, 230, height, 1004);
        AddColumn(list, 0, u"Name", 140, LVCFMT_CENTER);
        AddColumn(list, 1, u"Time", 40, LVCFMT_CENTER);
        // As the best times list fills itself: each row inserted at the top.
        for (int i = 9; i >= 0; --i) {
            // Counting down while inserting at 0 pushes earlier rows down, so the last two
            // inserted end on top: Ann is row 0, Bob row 1 and the dashes rows 2 to 9.
            if (i < 2) {
                AddRow(list, 0, i == 0 ? u"Ann" : u"Bob", i == 0 ? u"2:05" : u"10:00");
            } else {
                AddRow(list, 0, u"---", u"---");
            }
        }
        headless::RunUntilIdle();
        // Drops whatever was reported while filling, so a test sees only what its own input
        // causes.
        host.notices.clear();
    }
};

TEST_F(ListViewFixture, KeepsRowsCellsAndColumnWidths) {
    Make();
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 10);
    EXPECT_EQ(Cell(list, 0, 0), u"Ann");
    EXPECT_EQ(Cell(list, 0, 1), u"2:05");
    EXPECT_EQ(Cell(list, 1, 1), u"10:00");
    EXPECT_EQ(Cell(list, 9, 0), u"---");
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 140);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 40);
    // There is no column 2, and a missing column reports width 0.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), 0);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(170, 0)));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 170);
    // The last column, sized to use the header, fills the rest of the row.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1,
                 MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE_USEHEADER), 0));
    // The inside is 228 wide, the 230 of the control less a border of 1 on each side, so the last
    // column gets 58.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 228 - 170);
    // LVSCW_AUTOSIZE is negative, so it is cut to a WORD to fit the low half of the parameter, and
    // the control has to read that half as signed.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(static_cast<WORD>(LVSCW_AUTOSIZE), 0));
    const auto fitted = SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0);
    // The fitted width depends on the font, so only a range is checked. Staying below 60 shows
    // that the column shrank from 170 to its short texts.
    EXPECT_GT(fitted, 15);
    EXPECT_LT(fitted, 60);
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewFixture, DrawsAHeaderAndCentresTheCells) {
    Make();
    // The header row is filled grey and ends with a darker rule.
    EXPECT_EQ(ScreenColour(6 + 2, 6 + 2), RGB(0xE0, 0xE0, 0xE0));
    // "Ann" in column 0 (140 wide) is centred about x = 6 + 70.
    int headerBottom = 6;
    // Walks down at x = 8, left of the centred title, so no letter can end the grey run early.
    while (ScreenColour(6 + 2, headerBottom) == RGB(0xE0, 0xE0, 0xE0)) {
        ++headerBottom;
    }
    EXPECT_EQ(ScreenColour(6 + 2, headerBottom), RGB(0x80, 0x80, 0x80));
    // The rule belongs to the header, hence the + 1. Rows are taken to be as high as the header,
    // so row 0 starts one rowHeight below the inside's top.
    const int rowHeight = headerBottom + 1 - 6;
    const RECT first = InkBounds({6, 6 + rowHeight, 6 + 140, 6 + 2 * rowHeight}, kWhite);
    ASSERT_GT(first.right, first.left);
    EXPECT_LE(std::abs((first.left + first.right) / 2 - (6 + 70)), 2);
    // Column 1 covers 146 to 186 on the screen, so its text should be centred about 166. Two
    // pixels are allowed for rounding and for uneven space around the glyphs.
    const RECT time = InkBounds({6 + 140, 6 + rowHeight, 6 + 180, 6 + 2 * rowHeight}, kWhite);
    EXPECT_LE(std::abs((time.left + time.right) / 2 - (6 + 160)), 2);
}

TEST(ListView, TheBestTimesFitWithoutAScrollBar) {
    struct Case {
        const char* profile;
        int height;  // of the best times list on that screen
    };
    for (const Case c : {Case{"qvga", 161}, Case{"qvga-131", 207}, Case{"vga", 312}}) {
        Host host(c.profile);
        HWND list = host.Add(WC_LISTVIEWW, u"", WS_BORDER | LVS_REPORT, 5, 5, 200, c.height, 1);
        for (int i = 0; i < 10; ++i) {
            // Blank rows leave nothing but a scroll bar that could put ink in the area checked
            // below.
            LVITEMW item{};
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        headless::RunUntilIdle();
        // The bar's column stays blank: no arrow box, no track.
        const RECT bar{5 + 200 - 1 - Scaled(13), 5 + 1 + Scaled(20), 5 + 200 - 1, 5 + c.height - 1};
        // The area starts Scaled(20) below the border to leave out the grey header, which would
        // count as ink. On qvga it runs from x = 191 to 204. InkBounds returns a right of 0 when
        // it finds nothing.
        EXPECT_EQ(InkBounds(bar, kWhite).right, 0) << c.profile;
    }
}

TEST_F(ListViewFixture, TapSelectsOneRowAndReportsTheChange) {
    Make();
    int headerBottom = 6;
    while (ScreenColour(6 + 2, headerBottom) != RGB(0x80, 0x80, 0x80)) {
        ++headerBottom;
    }
    const int rowHeight = headerBottom + 1 - 6;
    // Skips the header and two whole rows, then goes half a row down. With rows of 16 that is 6 +
    // 16 + 32 + 8 = 62.
    const int y = 6 + rowHeight + rowHeight * 2 + rowHeight / 2;  // row 2
    // The columns end at 186, so a tap at 200 shows that the whole row reacts, not just its cells,
    // and the highlight can be sampled there without hitting text.
    headless::Tap(200, y);
    headless::RunUntilIdle();
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(ScreenColour(200, y), kHighlight);
    std::vector<int> changed;
    for (const auto& n : host.notices) {
        if (n.message == WM_NOTIFY && n.code == LVN_ITEMCHANGED) {
            changed.push_back(n.list.iItem);
            EXPECT_EQ(n.list.uNewState & LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    // Exactly one report: nothing was selected before, so no row had to report losing the
    // selection.
    EXPECT_EQ(changed, std::vector<int>{2});
    host.notices.clear();
    // The key reaches the list because the tap gave it the focus. Row 3 becomes selected and row 2
    // must lose its selection.
    headless::Key(VK_DOWN);
    headless::RunUntilIdle();
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED), 0);
    // A header tap sorts nothing and reports no column click with LVS_NOSORTHEADER.
    host.notices.clear();
    headless::Tap(50, 8);
    headless::RunUntilIdle();
    for (const auto& n : host.notices) {
        EXPECT_NE(n.code, LVN_COLUMNCLICK);
    }
}

TEST_F(ListViewFixture, ScrollsWhenTheRowsDoNotFit) {
    Make(80);
    // Inside the border: the bar along the right edge, its down-arrow box at the bottom.
    const int bar = 6 + 228 - Scaled(13) / 2;
    // At 96 dpi the arrow box takes the bottom 13 of the 78 inner pixels, so its black outline is
    // at y = 71 and its white inside starts at 72.
    EXPECT_EQ(ScreenColour(bar, 6 + 78 - Scaled(13)), RGB(0, 0, 0));
    EXPECT_EQ(ScreenColour(bar, 6 + 78 - Scaled(13) + 1), kWhite);
    // This is y = 82, inside the down-arrow box, and one tap there moves the list by one row.
    headless::Tap(bar, 5 + 80 - 3);
    headless::RunUntilIdle();
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1);
}

}  // namespace
