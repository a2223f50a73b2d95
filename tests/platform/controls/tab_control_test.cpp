// The tab control along the bottom edge: tabs, the current one, taps asking and telling the
// parent, and the display area.
#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace {

using ce::testing::Host;
using ce::testing::Scaled;
using ce::testing::ScreenColour;
namespace headless = ce::headless;

// The two colours the drawing test tells apart: black for the rule along the strip's edge, white
// where the chosen tab interrupts it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Each test calls Make first, since it creates the control and sets `top`, the y coordinate that
// Centre and the colour checks build on. The control starts Scaled(2) left of the parent and is
// wider by the same amount, so its right edge still falls at 240.
struct TabFixture : ::testing::Test {
    Host host;
    HWND tabs = nullptr;
    int top = 0;
    void Make() {
        // As the tab host places it: a little left of the screen, at the bottom.
        const int height = Scaled(20);
        top = 300 - height;
        tabs = host.Add(WC_TABCONTROLW, u"", TCS_BOTTOM, -Scaled(2), top, 240 + Scaled(2), height,
                        6005);
        // CCM_SETVERSION answers the version set before, so a new control gives 0 and the later
        // call in TabsAndTheCurrentOne gets 0x20E back.
        EXPECT_EQ(SendMessageW(tabs, CCM_SETVERSION, 0x20E, 0), 0);
        for (const char16_t* title : {u"Game", u"Interface", u"Advanced"}) {
            // pszText is a pointer to writable text, so the literal is copied into a string that
            // outlives the insert call.
            std::u16string text(title);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text.data();
            // The present count serves as the insertion index, which appends the tab. The message
            // answers the new tab's index, so the titles land at 0, 1 and 2.
            const auto count = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
            EXPECT_EQ(SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                                   reinterpret_cast<LPARAM>(&item)),
                      count);
        }
        headless::RunUntilIdle();
        // Drops whatever creation and insertion reported, so that a test sees only the notices it
        // causes itself.
        host.notices.clear();
    }
    // TCM_GETITEMRECT answers in the control's own coordinates. Adding the control's origin,
    // (-Scaled(2), top), turns the middle of the tab into a point that can be tapped or sampled.
    POINT Centre(int index) const {
        RECT r{};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&r));
        return {(r.left + r.right) / 2 - Scaled(2), top + (r.top + r.bottom) / 2};
    }
};

TEST_F(TabFixture, TabsAndTheCurrentOne) {
    Make();
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    // TCM_SETCURSEL answers the tab that was current before, here 0.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 2);
    // With three tabs the last index is 2, so 3 is refused with -1 and the selection stays where
    // it was.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 3, 0), -1);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(host.notices.empty());  // setting it is no user's choice
    EXPECT_EQ(SendMessageW(tabs, CCM_SETVERSION, 5, 0), 0x20E);
    EXPECT_TRUE(SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), -1);
}

TEST_F(TabFixture, TapAsksThenTellsTheParent) {
    Make();
    const POINT second = Centre(1);
    headless::Tap(second.x, second.y);
    headless::RunUntilIdle();
    // The order matters: TCN_SELCHANGING comes while the parent can still refuse, TCN_SELCHANGE
    // only once the change is made.
    EXPECT_EQ(host.Codes(WM_NOTIFY), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(host.notices.back().id, 6005);
    EXPECT_EQ(host.notices.back().from, tabs);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);

    host.notices.clear();
    headless::Tap(second.x, second.y);  // the current tab: nothing happens
    headless::RunUntilIdle();
    EXPECT_TRUE(host.notices.empty());

    // The host now refuses at the asking stage, so the second notice must not follow and tab 1
    // must stay current.
    host.refuseTabChange = true;
    const POINT third = Centre(2);
    headless::Tap(third.x, third.y);
    headless::RunUntilIdle();
    EXPECT_EQ(host.Codes(WM_NOTIFY), std::vector<UINT>{TCN_SELCHANGING});
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
}

TEST_F(TabFixture, TheChosenTabIsOpenTowardsThePageAbove) {
    Make();
    const POINT first = Centre(0);
    const POINT second = Centre(1);
    // The rule along the top edge of the strip is broken under the chosen tab only.
    EXPECT_EQ(ScreenColour(first.x, top), kWhite);
    EXPECT_EQ(ScreenColour(second.x, top), kBlack);
    EXPECT_EQ(ScreenColour(second.x, top + 2), RGB(0xE0, 0xE0, 0xE0));  // an unchosen tab
    EXPECT_EQ(ScreenColour(Centre(2).x + 60, top), kBlack);  // past the tabs the rule goes on
    // The gap in the rule must move with the selection. The colours are read only after the
    // control has had its chance to repaint.
    SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    headless::RunUntilIdle();
    EXPECT_EQ(ScreenColour(first.x, top), kBlack);
    EXPECT_EQ(ScreenColour(second.x, top), kWhite);
}

TEST_F(TabFixture, AdjustRectRemovesAndAddsTheStrip) {
    Make();
    RECT r{0, 0, 240, 200};
    // FALSE turns the control's whole rectangle into the display area. With the tabs at the bottom
    // only the lower edge moves, so the height lost is that of the strip.
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    const int strip = 200 - r.bottom;
    EXPECT_GT(strip, 10);
    EXPECT_LE(strip, Scaled(20));
    EXPECT_EQ(r.top, 0);
    // TRUE is the inverse, and must give back exactly the 200 that the first call started from.
    SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.bottom, 200);
}

}  // namespace
