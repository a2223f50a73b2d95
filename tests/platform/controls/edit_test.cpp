// The single-line edit: typing and editing keys, the selection, the length limit, digits
// only, scrolling and the caret.
#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace {

using ce::testing::Host;
using ce::testing::InkBounds;
using ce::testing::ScreenColour;
namespace headless = ce::headless;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The returned length sets the size of the string. The buffer holds 127 characters and the
// terminator, well above the 60 that the longest text here has.
std::u16string TextOf(HWND edit) {
    WCHAR buffer[128]{};
    const int n = GetWindowTextW(edit, buffer, 128);
    return std::u16string(buffer, static_cast<std::size_t>(n));
}

// EM_GETSEL answers in two ways, through the pointers and packed into the low and high words of
// the result. Both are compared here, so each use also checks that they agree.
std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    const LRESULT packed = SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                        reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(packed)), start);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(packed)), end);
    return {start, end};
}

struct EditFixture : ::testing::Test {
    Host host;
    HWND edit = nullptr;
    // The edit gets the focus so that typed keys reach it, and the notices from creating and
    // focusing it are dropped before the test's own steps.
    void Make(DWORD style = ES_AUTOHSCROLL, LPCWSTR text = u"") {
        edit = host.Add(WC_EDITW, text, WS_BORDER | style, 10, 10, 150, 20, 1007);
        SetFocus(edit);
        headless::RunUntilIdle();
        host.notices.clear();
    }
    // Counts EN_CHANGE alone, so other codes sent by the edit do not disturb the number.
    int Changes() const {
        int n = 0;
        for (UINT code : host.Codes(WM_COMMAND)) {
            n += code == EN_CHANGE ? 1 : 0;
        }
        return n;
    }
};

TEST_F(EditFixture, EditingKeys) {
    Make();
    struct Step {
        WORD key;  // 0: type `typed`
        const char16_t* typed;
        const char16_t* text;
        DWORD caret;
    };
    // The steps build on one another. Backspace at 3 in "Jane" removes the n and leaves the caret
    // at 2. The last Right and Delete are at the end of the text, where they change nothing and
    // send no EN_CHANGE.
    const Step steps[] = {
        {0, u"Jane", u"Jane", 4},        {VK_LEFT, nullptr, u"Jane", 3},
        {VK_BACK, nullptr, u"Jae", 2},   {VK_HOME, nullptr, u"Jae", 0},
        {VK_DELETE, nullptr, u"ae", 0},  {0, u"R", u"Rae", 1},
        {VK_END, nullptr, u"Rae", 3},    {VK_RIGHT, nullptr, u"Rae", 3},
        {VK_DELETE, nullptr, u"Rae", 3},
    };
    for (const Step& s : steps) {
        if (s.key) {
            headless::Key(s.key);
        } else {
            headless::Type(s.typed);
        }
        headless::RunUntilIdle();
        EXPECT_EQ(TextOf(edit), s.text);
        EXPECT_EQ(SelectionOf(edit), std::make_pair(s.caret, s.caret));
    }
    EXPECT_EQ(Changes(), 4 + 1 + 1 + 1);  // four letters typed, backspace, delete, one more letter
}

TEST_F(EditFixture, SelectionIsReplacedOrDeleted) {
    Make(ES_AUTOHSCROLL, u"Player");
    struct Case {
        WPARAM start;
        LPARAM end;
        DWORD gotStart, gotEnd;
    };
    // For "Player", six characters long: an end of -1 means the end of the text, a reversed pair
    // comes back in ascending order, and 99 is cut to 6.
    const Case cases[] = {{0, -1, 0, 6}, {2, 4, 2, 4}, {4, 2, 2, 4}, {3, 99, 3, 6}};
    for (const Case& c : cases) {
        SendMessageW(edit, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(SelectionOf(edit), std::make_pair(c.gotStart, c.gotEnd));
    }
    // Characters 1 to 4, "laye", are selected and give way to the typed letter, leaving "Por".
    SendMessageW(edit, EM_SETSEL, 1, 5);
    headless::Type(u"o");
    headless::RunUntilIdle();
    EXPECT_EQ(TextOf(edit), u"Por");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    headless::Key(VK_BACK);
    headless::RunUntilIdle();
    EXPECT_EQ(TextOf(edit), u"");
}

TEST_F(EditFixture, ShiftExtendsTheSelectionAndPasswordsShowStars) {
    Make(ES_AUTOHSCROLL | ES_PASSWORD, u"secret");
    SendMessageW(edit, EM_SETSEL, 6, 6);
    // With Shift held the anchor stays at 6 while the caret goes to 5, 4 and then 0, so the
    // selection ends up as the whole text.
    headless::KeyDown(VK_SHIFT);
    headless::Key(VK_LEFT);
    headless::Key(VK_LEFT);
    headless::Key(VK_HOME);
    headless::KeyUp(VK_SHIFT);
    headless::RunUntilIdle();
    EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{0}, DWORD{6}));
    headless::Key(VK_RIGHT);  // collapses the selection at its end
    headless::RunUntilIdle();
    EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{6}, DWORD{6}));
    EXPECT_EQ(TextOf(edit), u"secret");
    // It looks exactly like an ordinary edit showing six stars.
    HWND stars = host.Add(WC_EDITW, u"******", WS_BORDER | ES_AUTOHSCROLL, 10, 40, 150, 20, 2);
    // Takes the focus off both edits, so no caret is drawn in the area compared below.
    SetFocus(host.window);
    headless::RunUntilIdle();
    // The second edit has the same size and stands 30 pixels lower, so each pixel is compared with
    // the one 30 rows below it.
    int differing = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 160; ++x) {
            differing += ScreenColour(x, y) != ScreenColour(x, y + 30) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // Two empty edits would match as well, so there must also be something drawn inside the
    // border.
    EXPECT_GT(InkBounds({11, 11, 159, 29}, kWhite).right, 0);
    DestroyWindow(stars);
}

TEST_F(EditFixture, LimitKeepsTheFirstCharactersAndReportsMaxText) {
    Make();
    SendMessageW(edit, EM_LIMITTEXT, 15, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 15);
    // Twenty letters against a limit of 15: the first 15 each send EN_CHANGE, and the five that
    // are refused each send EN_MAXTEXT.
    headless::Type(u"abcdefghijklmnopqrst");
    headless::RunUntilIdle();
    EXPECT_EQ(TextOf(edit), u"abcdefghijklmno");
    EXPECT_EQ(Changes(), 15);
    int maxText = 0;
    for (UINT code : host.Codes(WM_COMMAND)) {
        maxText += code == EN_MAXTEXT ? 1 : 0;
    }
    EXPECT_EQ(maxText, 5);
    // A buffer of four takes three characters and the terminator, while the length query still
    // gives the full 15.
    WCHAR small[4];
    EXPECT_EQ(GetWindowTextW(edit, small, 4), 3);
    EXPECT_EQ(std::u16string_view(small), u"abc");
    EXPECT_EQ(GetWindowTextLengthW(edit), 15);
}

TEST_F(EditFixture, NumberStyleTakesDigitsOnly) {
    Make(ES_AUTOHSCROLL | ES_NUMBER);
    // The beep count runs on, so only its growth is compared: the refused letter adds one and the
    // two digits none.
    const int beeps = headless::Beeps();
    headless::Type(u"1a2");
    headless::RunUntilIdle();
    EXPECT_EQ(TextOf(edit), u"12");
    EXPECT_EQ(headless::Beeps(), beeps + 1);
}

TEST_F(EditFixture, SetTextReplacesAllAndPutsTheCaretFirst) {
    Make();
    headless::Type(u"xyz");
    headless::RunUntilIdle();
    SetWindowTextW(edit, u"Anonymous");
    EXPECT_EQ(TextOf(edit), u"Anonymous");
    EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{0}, DWORD{0}));
    // Three letters typed make three changes, and setting the text by program reports a fourth.
    EXPECT_EQ(Changes(), 4);
}

TEST_F(EditFixture, ScrollsToKeepTheCaretInViewOnlyWithAutoScroll) {
    // With automatic scrolling all 60 letters go in. Without it typing stops once the width is
    // full, so between 6 and 59 letters remain.
    for (const DWORD style : {ES_AUTOHSCROLL, DWORD{0}}) {
        Make(style);
        const std::u16string longText(60, u'W');
        headless::Type(longText);
        headless::RunUntilIdle();
        const std::size_t kept = TextOf(edit).size();
        if (style == ES_AUTOHSCROLL) {
            EXPECT_EQ(kept, 60u);
            // The end of the text, and the caret after it, show at the right edge.
            const RECT ink = InkBounds({11, 11, 159, 29}, kWhite);
            EXPECT_GE(ink.right, 155);
        } else {
            EXPECT_LT(kept, 60u);
            EXPECT_GT(kept, 5u);
        }
        // The next round puts its edit in the same place.
        DestroyWindow(edit);
    }
}

TEST_F(EditFixture, CaretBlinksWhileFocused) {
    Make(ES_AUTOHSCROLL, u"");
    // The caret stands at the left margin, inside the border.
    const RECT caretArea{12, 11, 14, 29};
    // The edit is empty, so anything drawn in this narrow strip can only be the caret.
    auto caretShown = [&] { return InkBounds(caretArea, kWhite).right > 0; };
    EXPECT_TRUE(caretShown());
    // Half a second on the headless clock switches the caret off, and another half second switches
    // it on again.
    headless::Advance(500);
    headless::RunUntilIdle();
    EXPECT_FALSE(caretShown());
    headless::Advance(500);
    headless::RunUntilIdle();
    EXPECT_TRUE(caretShown());
    // The caret is showing at this moment, so its absence afterwards comes from losing the focus
    // and not from the blinking.
    SetFocus(host.window);
    headless::RunUntilIdle();
    EXPECT_FALSE(caretShown());
}

TEST_F(EditFixture, TapMovesTheCaretAndTakesTheFocus) {
    Make(ES_AUTOHSCROLL, u"iiiiiiii");
    // The focus is moved away first, so the tap itself has to bring it back.
    SetFocus(host.window);
    headless::Tap(150, 20);  // right of the text
    headless::RunUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{8}, DWORD{8}));
    // Just inside the left border, before the first letter, so the caret goes to 0. The earlier
    // tap, beyond the text, put it after the last of the eight letters.
    headless::Tap(11, 20);
    headless::RunUntilIdle();
    EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{0}, DWORD{0}));
}

}  // namespace
