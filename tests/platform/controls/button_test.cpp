// Buttons: clicks by stylus and keys, the pressed look, check boxes and owner drawing.
#include <gtest/gtest.h>

#include "host.h"

namespace {

using ce::testing::Host;
using ce::testing::Notice;
using ce::testing::ScreenColour;
namespace headless = ce::headless;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kHighlight = RGB(0x00, 0x50, 0xA8);

TEST(Button, ClicksWhenTheStylusIsReleasedInside) {
    struct Case {
        const char* name;
        int upX, upY;
        bool clicked;
    };
    // The button covers x 20 to 99 and y 20 to 43. All three cases first slide to (150, 30),
    // outside it, so the point of release alone decides whether there is a click.
    const Case cases[] = {
        {"inside", 50, 30, true}, {"slid out", 150, 30, false}, {"out and back", 45, 25, true}};
    for (const Case& c : cases) {
        Host host;
        host.Add(WC_BUTTONW, u"OK", BS_PUSHBUTTON, 20, 20, 80, 24, 5);
        headless::StylusDown(40, 30);
        headless::StylusMove(150, 30);
        headless::StylusUp(c.upX, c.upY);
        headless::RunUntilIdle();
        // Comparing the whole list asks for exactly one BN_CLICKED and no other command code when
        // a click is due.
        EXPECT_EQ(host.Codes(WM_COMMAND) == std::vector<UINT>{BN_CLICKED}, c.clicked) << c.name;
        if (c.clicked) {
            EXPECT_EQ(host.notices.back().id, 5) << c.name;
        }
        // The capture has to be given up after a release outside as well, or the button would go
        // on receiving the stylus.
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
}

TEST(Button, LooksPressedWhileTheStylusIsDownOnIt) {
    Host host;
    HWND button = host.Add(WC_BUTTONW, u"OK", BS_PUSHBUTTON, 20, 20, 80, 24, 5);
    EXPECT_EQ(ScreenColour(20, 20), kBlack);  // the frame
    EXPECT_EQ(ScreenColour(24, 24), kWhite);
    headless::StylusDown(40, 30);
    headless::RunUntilIdle();
    // The point lies four pixels in from the corner, past the frame, so it shows the colour of the
    // face.
    EXPECT_EQ(ScreenColour(24, 24), kHighlight);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    // Sliding off restores the normal look while the stylus is still down.
    headless::StylusMove(200, 200);
    headless::RunUntilIdle();
    EXPECT_EQ(ScreenColour(24, 24), kWhite);
    headless::StylusUp(200, 200);
    headless::RunUntilIdle();
    // The press already took the focus, and ending it outside without a click does not give it
    // back.
    EXPECT_EQ(GetFocus(), button);
}

TEST(Button, FocusedButtonClicksOnSpaceReleaseAndEnter) {
    Host host;
    HWND button = host.Add(WC_BUTTONW, u"OK", BS_PUSHBUTTON, 20, 20, 80, 24, 5);
    SetFocus(button);
    headless::KeyDown(VK_SPACE);
    headless::RunUntilIdle();
    // Space down only arms the button. The two clicks expected below come from the release of
    // space and from Enter, in that order.
    EXPECT_TRUE(host.Codes(WM_COMMAND).empty());
    headless::KeyUp(VK_SPACE);
    headless::Key(VK_RETURN);
    headless::RunUntilIdle();
    EXPECT_EQ(host.Codes(WM_COMMAND), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));
}

TEST(Button, DisabledButtonDoesNotClick) {
    Host host;
    HWND button = host.Add(WC_BUTTONW, u"OK", BS_PUSHBUTTON, 20, 20, 80, 24, 5);
    EnableWindow(button, FALSE);
    headless::Tap(40, 30);
    // BM_CLICK bypasses the stylus, so the disabled state has to stop a click requested by a
    // program as well as a tap.
    SendMessageW(button, BM_CLICK, 0, 0);
    headless::RunUntilIdle();
    EXPECT_TRUE(host.Codes(WM_COMMAND).empty());
    EXPECT_EQ(ScreenColour(20, 20), RGB(0x80, 0x80, 0x80));  // grey frame
}

TEST(CheckBox, TapTogglesOnlyTheAutomaticKind) {
    // Both kinds report the click. BS_CHECKBOX leaves it to the parent to change the mark, while
    // BS_AUTOCHECKBOX flips its own. The host is new in each round, so its notices start afresh.
    for (const DWORD style : {BS_CHECKBOX, BS_AUTOCHECKBOX}) {
        Host host;
        HWND box = host.Add(WC_BUTTONW, u"Timed Game", style, 10, 10, 150, 20, 5000);
        EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
        headless::Tap(60, 20);
        headless::RunUntilIdle();
        EXPECT_EQ(host.Codes(WM_COMMAND), std::vector<UINT>{BN_CLICKED});
        const LRESULT expected = style == BS_AUTOCHECKBOX ? BST_CHECKED : BST_UNCHECKED;
        EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), expected);
    }
}

TEST(CheckBox, DrawsTheMarkWhenChecked) {
    Host host;
    HWND box = host.Add(WC_BUTTONW, u"Animation", BS_AUTOCHECKBOX, 10, 10, 150, 20, 5009);
    // The box: 13 pixels square, centred vertically at the left; the tick's corner at
    // (5, 7) of it.
    const int top = 10 + (20 - 13) / 2;
    // With top = 10 + 7 / 2 = 13 the box covers x 10 to 22 and y 13 to 25, so these two points are
    // opposite corners of its frame. The third, (15, 21), is one pixel below the tick's corner and
    // stays white until the mark is drawn.
    EXPECT_EQ(ScreenColour(10, top), kBlack);
    EXPECT_EQ(ScreenColour(22, top + 12), kBlack);
    EXPECT_EQ(ScreenColour(15, top + 8), kWhite);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    headless::RunUntilIdle();
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(ScreenColour(15, top + 8), kBlack);
    EXPECT_TRUE(host.Codes(WM_COMMAND).empty());  // setting it is no click
    // Clearing the mark must also repaint, or the old tick would stay on the screen.
    SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
    headless::RunUntilIdle();
    EXPECT_EQ(ScreenColour(15, top + 8), kWhite);
}

TEST(OwnerDrawn, ParentDrawsEachStateWithTheItemDetails) {
    Host host;
    HWND button = host.Add(WC_BUTTONW, u"", BS_OWNERDRAW | BS_NOTIFY, 90, 40, 60, 20, 5012);
    ASSERT_FALSE(host.notices.empty());
    const Notice first = host.notices.back();
    EXPECT_EQ(first.message, static_cast<UINT>(WM_DRAWITEM));
    EXPECT_EQ(first.item.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.item.CtlID, 5012u);
    EXPECT_EQ(first.item.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(first.item.itemState, 0u);
    EXPECT_EQ(first.item.hwndItem, button);
    EXPECT_NE(first.item.hDC, nullptr);
    // The rectangle is in the button's own coordinates: it ends at 60 and 20 although the button
    // stands at (90, 40) in its parent.
    EXPECT_EQ(first.item.rcItem.right, 60);
    EXPECT_EQ(first.item.rcItem.bottom, 20);

    host.notices.clear();
    headless::StylusDown(100, 50);
    headless::RunUntilIdle();
    // Focus arrives first (BS_NOTIFY reports it), then the press.
    std::vector<UINT> states;
    // Drawing may happen more than once, for the focus and for the press, so the states are
    // gathered and only the last has to show both.
    for (const Notice& n : host.notices) {
        if (n.message == WM_DRAWITEM) {
            states.push_back(n.item.itemState);
        }
    }
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), ODS_SELECTED | ODS_FOCUS);
    // The press alone reports the focus and no click.
    EXPECT_EQ(host.Codes(WM_COMMAND), std::vector<UINT>{BN_SETFOCUS});

    host.notices.clear();
    headless::StylusUp(100, 50);
    headless::RunUntilIdle();
    // Exactly two notices, in this order: the parent first redraws the button as released, still
    // focused, and only then hears of the click. ODA_SELECT says that just the pressed state
    // changed.
    ASSERT_EQ(host.notices.size(), 2u);
    EXPECT_EQ(host.notices[0].message, static_cast<UINT>(WM_DRAWITEM));
    EXPECT_EQ(host.notices[0].item.itemAction, ODA_SELECT);
    EXPECT_EQ(host.notices[0].item.itemState, ODS_FOCUS);
    EXPECT_EQ(host.notices[1].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(host.notices[1].code, BN_CLICKED);

    host.notices.clear();
    EnableWindow(button, FALSE);
    headless::RunUntilIdle();
    ASSERT_FALSE(host.notices.empty());
    // Only the disabled bit is tested, so the other state bits are free to be set or not.
    EXPECT_EQ(host.notices.back().item.itemState & ODS_DISABLED, ODS_DISABLED);
}

}  // namespace
