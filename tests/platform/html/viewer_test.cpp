// The viewer window from "Htmlview.dll": the library, the messages, drawing and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/windows.h"
#include "device/headless.h"
#include "screen.h"

namespace {

namespace headless = ce::headless;
using html_test::Darkness;
using html_test::InkBox;
using html_test::Rows;

// The step through void (*)() is the form GCC's cast-function-type warning accepts between unlike
// function types. A null proc stays null, so callers can still test the result.
InitHtmlControlProc InitEntry(FARPROC proc) {
    return reinterpret_cast<InitHtmlControlProc>(reinterpret_cast<void (*)()>(proc));
}

// Runs the library's init before creating the window, because the class is not registered until
// then. Opening a second viewer runs init again, which the first test below expects to succeed.
// The window is a popup without a parent, so x and y are screen coordinates, the same ones that
// InkBox, Darkness and Rows read.
HWND OpenViewer(int x, int y, int width, int height) {
    HMODULE library = LoadLibraryW(u"Htmlview.dll");
    EXPECT_NE(library, nullptr);
    auto init = InitEntry(GetProcAddress(library, MAKEINTRESOURCEW(1)));
    EXPECT_NE(init, nullptr);
    // The check of init before the call turns a missing export into a failed expectation instead
    // of a call through null.
    EXPECT_TRUE(init && init(GetModuleHandleW(nullptr)));
    return CreateWindowExW(0, WC_HTML, nullptr, WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// As the program fills a viewer.
void Show(HWND viewer, std::u16string_view markup) {
    // Empties the viewer first, so that Show can be used again on the same window without adding
    // to the earlier page.
    SendMessageW(viewer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    SendMessageW(viewer, DTM_ENABLECONTEXTMENU, 0, 1);
    // A string_view need not end in a zero, and the message carries only a pointer; the copy
    // supplies the terminator and lives until SendMessageW has returned.
    const std::u16string text(markup);
    SendMessageW(viewer, DTM_ADDTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(viewer, DTM_ENDOFSOURCE, 0, 0);
    // Painting has to be finished before a test reads pixels from the screen.
    headless::RunUntilIdle();
}

// Starts the device again around each test, so no window or class is carried over. The first test
// depends on that: it expects the class to be unknown until init runs, whichever tests ran
// earlier.
class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::Start("qvga"); }
    void TearDown() override { headless::Start("qvga"); }
};

TEST_F(ViewerTest, LibraryRegistersTheClassByOrdinalAndByName) {
    HMODULE library = LoadLibraryW(u"\\Windows\\HTMLVIEW.DLL");
    ASSERT_NE(library, nullptr);
    WNDCLASSW info{};
    EXPECT_FALSE(GetClassInfoW(nullptr, WC_HTML, &info)) << "nothing before the library's init";
    auto byOrdinal = InitEntry(GetProcAddress(library, MAKEINTRESOURCEW(1)));
    auto byName = InitEntry(GetProcAddress(library, u"InitHTMLControl"));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal, byName);
    EXPECT_TRUE(byOrdinal(GetModuleHandleW(nullptr)));
    EXPECT_TRUE(byOrdinal(GetModuleHandleW(nullptr))) << "a second initialisation is harmless";
    // The literal name has to find the class that was looked up through WC_HTML above.
    EXPECT_TRUE(GetClassInfoW(nullptr, u"displayclass", &info));
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEW(2)), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

// The viewers are stacked, the plain one on rows 0 to 29 and the bold one on rows 30 to 59, so
// each can be measured through its own area of the screen.
TEST_F(ViewerTest, BoldIsWiderAndDarkerThanPlainText) {
    HWND plain = OpenViewer(0, 0, 240, 30);
    HWND bold = OpenViewer(0, 30, 240, 30);
    Show(plain, u"Foundation piles");
    Show(bold, u"<b>Foundation piles</b>");
    const RECT plainBox = InkBox({0, 0, 240, 30});
    const RECT boldBox = InkBox({0, 30, 240, 60});
    ASSERT_GT(plainBox.right, plainBox.left) << "the text is drawn";
    EXPECT_EQ(plainBox.left, 4) << "inside the margin";
    EXPECT_EQ(boldBox.left, 4);
    EXPECT_GT(boldBox.right - boldBox.left, plainBox.right - plainBox.left);
    // Bold has to be more than a tenth darker. Multiplying before dividing keeps the fraction in
    // whole numbers: 1000 gives a limit of 1100.
    EXPECT_GT(Darkness({0, 30, 240, 60}), Darkness({0, 0, 240, 30}) * 11 / 10);
}

TEST_F(ViewerTest, LongTextWrapsInsideTheWindow) {
    headless::Start("qvga");
    HWND viewer = OpenViewer(0, 0, 120, 320);
    Show(viewer,
         u"Only the top card of each pile is available for play. Spaces may be filled by "
         u"any available card.");
    // Searches the full screen, not just the 120-pixel window, so that text drawn past the edge
    // would be seen. With a margin of 4, ink may reach 116 at most.
    const RECT box = InkBox({0, 0, 240, 320});
    EXPECT_EQ(box.left, 4);
    EXPECT_LE(box.right, 116) << "no line reaches into the right margin";
    EXPECT_GT(box.bottom - box.top, 4 * 13) << "five lines or more";
    // InkBox gives an all-zero rectangle when it finds no ink, so a right edge of 0 means a blank
    // area.
    EXPECT_EQ(InkBox({120, 0, 240, 320}).right, 0) << "nothing beyond the window";
}

TEST_F(ViewerTest, SetTextReplacesAndClearsTheSource) {
    HWND viewer = OpenViewer(0, 0, 240, 100);
    Show(viewer, u"first");
    const RECT first = InkBox({0, 0, 240, 100});
    // No DTM_ENDOFSOURCE follows here: WM_SETTEXT alone has to bring up the new page.
    SendMessageW(viewer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"first and more"));
    headless::RunUntilIdle();
    // The new text begins with the old one, so its ink must end further right.
    EXPECT_GT(InkBox({0, 0, 240, 100}).right, first.right);
    SendMessageW(viewer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    headless::RunUntilIdle();
    EXPECT_EQ(InkBox({0, 0, 240, 100}).right, 0) << "an empty page";
}

TEST_F(ViewerTest, AddedTextAppendsAndPlainTextIsNotMarkup) {
    HWND viewer = OpenViewer(0, 0, 240, 100);
    Show(viewer, u"x");
    // The ink of the x alone, against which the later markup page is compared.
    const long one = Darkness({0, 0, 240, 100});
    const std::u16string more = u"<b>y</b>";
    // TRUE in wParam adds the string as plain text, where Show passes 0 for markup. All eight
    // characters of the string should therefore appear after the x.
    SendMessageW(viewer, DTM_ADDTEXTW, TRUE, reinterpret_cast<LPARAM>(more.c_str()));
    SendMessageW(viewer, DTM_ENDOFSOURCE, 0, 0);
    headless::RunUntilIdle();
    const RECT shown = InkBox({0, 0, 240, 100});

    // The same characters as markup draw just an x and a bold y: more ink than the x alone, but a
    // line that ends further left than the one with visible tags.
    SendMessageW(viewer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x<b>y</b>"));
    headless::RunUntilIdle();
    EXPECT_GT(Darkness({0, 0, 240, 100}), one);
    EXPECT_LT(InkBox({0, 0, 240, 100}).right, shown.right)
        << "as plain text the tags themselves are shown";
}

TEST_F(ViewerTest, KeysAndStylusScrollTheContent) {
    HWND viewer = OpenViewer(0, 0, 200, 100);
    std::u16string text;
    // Forty lines of 14 pixels are 560 pixels, far more than the window's 100. Neighbouring lines
    // end in different letters, and a letter returns only after 26 lines or 364 pixels, so a wrong
    // scroll distance does not pass for the right one.
    for (int i = 1; i <= 40; ++i) {
        text += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"<br>";
    }
    Show(viewer, text);
    // Keys go to the window with the focus.
    SetFocus(viewer);
    RECT page{};  // the text, without the scroll bar at the right
    // The client rectangle starts at 0,0 and is passed to Rows as screen coordinates, which fits
    // because this viewer sits in the screen's corner.
    GetClientRect(viewer, &page);
    EXPECT_EQ(page.right, 200 - GetSystemMetrics(SM_CXVSCROLL)) << "a scroll bar shows";
    const auto start = Rows(page);

    // One row of the new picture is the row `by` pixels below in the old one.
    auto shiftedBy = [&](const std::vector<std::vector<std::uint32_t>>& before, int by) {
        const auto after = Rows(page);
        // Compares only the rows that both pictures share: of 100 rows, a shift of 14 leaves 86 to
        // compare and a shift of 86 leaves 14.
        for (std::size_t y = 0; y + by < after.size(); ++y) {
            if (after[y] != before[y + by]) {
                return false;
            }
        }
        return true;
    };
    headless::Key(VK_DOWN);
    headless::RunUntilIdle();
    EXPECT_TRUE(shiftedBy(start, 14)) << "down scrolls one line";
    const auto afterDown = Rows(page);
    // Measured from the picture after the down key, not from the start. The step is 86 pixels, so
    // the last full line's height stays in view.
    headless::Key(VK_NEXT);
    headless::RunUntilIdle();
    EXPECT_TRUE(shiftedBy(afterDown, 100 - 14)) << "page down keeps one line of the page";

    headless::Key(VK_HOME);
    headless::RunUntilIdle();
    EXPECT_TRUE(Rows(page) == start);
    headless::Tap(200 - 4, 100 - 4);  // the bar's lower end
    headless::RunUntilIdle();
    // Either a line step or a page step is accepted, so the test does not depend on which part of
    // the bar lies under the tap.
    EXPECT_TRUE(shiftedBy(start, 14) || shiftedBy(start, 100 - 14)) << "the bar scrolls it too";
    headless::Key(VK_HOME);
    headless::RunUntilIdle();
    // Moves the stylus up by 80 - 30 = 50 pixels, after going home so that the shift can be
    // compared with the first picture.
    headless::Drag(50, 80, 50, 30);
    headless::RunUntilIdle();
    EXPECT_TRUE(shiftedBy(start, 50)) << "the content follows the stylus";

    headless::Key(VK_END);
    headless::RunUntilIdle();
    const auto end = Rows(page);
    EXPECT_FALSE(end == start);
    // Both a key and an upward drag of 70 pixels try to go further than the end.
    headless::Key(VK_DOWN);
    headless::Drag(50, 80, 50, 10);
    headless::RunUntilIdle();
    EXPECT_TRUE(Rows(page) == end) << "nothing to scroll past the end";
    // Seven pages of 86 pixels are 602, more than the whole 560 pixels of text, so the last page
    // keys run into the start and the up key after them has nowhere to go.
    for (int i = 0; i < 7; ++i) {
        headless::Key(VK_PRIOR);
    }
    headless::Key(VK_UP);
    headless::RunUntilIdle();
    EXPECT_TRUE(Rows(page) == start) << "nor before the start";
}

TEST_F(ViewerTest, ResizingLaysTheTextOutAgain) {
    HWND viewer = OpenViewer(0, 0, 240, 200);
    Show(viewer, u"Spaces may be filled by any available card at any time of the game.");
    const RECT wide = InkBox({0, 0, 240, 200});
    MoveWindow(viewer, 0, 0, 100, 200, TRUE);
    headless::RunUntilIdle();
    // Still looks at the old width, so anything left on the screen to the right of the narrowed
    // window would fail the limit of 100 - 4 = 96.
    const RECT narrow = InkBox({0, 0, 240, 200});
    EXPECT_LE(narrow.right, 96);
    EXPECT_GT(narrow.bottom, wide.bottom);
}

TEST_F(ViewerTest, NastyMarkupIsShownWithoutHarm) {
    HWND viewer = OpenViewer(0, 0, 240, 100);
    // Tags and a character reference that break off, a script that is never closed, links to a
    // file and to a remote picture, one word of 4000 letters with no place to wrap, and lists
    // nested nine deep.
    const std::vector<std::u16string> inputs = {
        u"<",
        u"<b",
        u"&#",
        u"<script>while(1){}",
        u"<a href=\"file:///etc/passwd\">x</a>",
        u"<img src=\"http://example.invalid/x.png\">",
        std::u16string(4000, u'M'),
        u"<ul><ul><ul><ul><ul><ul><ul><ul><ul><li>deep",
    };
    for (const auto& input : inputs) {
        Show(viewer, input);
    }
    headless::Tap(10, 10);
    headless::Key(VK_NEXT);
    headless::RunUntilIdle();
    // A crash or an endless loop on one of the inputs would end the run before this check.
    EXPECT_TRUE(IsWindow(viewer));
    EXPECT_EQ(InkBox({240, 0, 240, 100}).right, 0);
}

}  // namespace

namespace {

// A rules page as the program shows one, saved for a look: crisp text, nothing cut off.
TEST(ViewerPictures, RulesPageOnEachScreen) {
    const std::u16string rules =
        u"<b>Object</b><br>To move all the cards to the foundations.<br><br><b>Rules</b><br>- 4 "
        u"<b>foundation</b> piles (top right) - build up in suit from Ace to King.<br>- 8 "
        u"<b>tableau</b> piles (below foundations) - build down regardless of suit. Only the top "
        u"card of each pile is available for play. Spaces may be filled only by Kings. At the "
        u"start of the game the first 4 piles are dealt 7 cards each face up, and the next 4 "
        u"piles are dealt 6 cards each face up.<br>- 1 <b>cell</b> piles (top left) - storage "
        u"locations for cards. Only 1 card allowed in the cell.<br><p><i>Italic</i>, <u>under"
        u"lined</u> &amp; <h2>Heading</h2><ul><li>first item<li>second item, long enough to "
        u"wrap onto a second line</ul>&copy; &lt;tags&gt; &#x263A;";
    // The pictures are meant for a person to look at; the test itself checks only that each file
    // could be written.
    for (const char* profile : {"qvga", "qvga-131", "vga"}) {
        headless::Start(profile);
        const int width = headless::Screen().width;
        const int height = headless::Screen().height;
        // The viewer takes its size from the running profile: the full width and three quarters of
        // the height, which on a 320-pixel screen is 240.
        HWND viewer = OpenViewer(0, 0, width, height * 3 / 4);
        Show(viewer, rules);
        EXPECT_TRUE(
            headless::SavePng(std::string(HTML_TEST_PICTURES) + "/viewer-" + profile + ".png"));
        headless::Key(VK_END);
        SetFocus(viewer);
        headless::Key(VK_END);
        headless::RunUntilIdle();
        EXPECT_TRUE(
            headless::SavePng(std::string(HTML_TEST_PICTURES) + "/viewer-" + profile + "-end.png"));
    }
    // This test has no fixture, so it puts the usual device back itself.
    headless::Start("qvga");
}

}  // namespace

namespace {

INT_PTR CALLBACK ViewerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // TRUE lets the dialog manager give the focus to the first control, which the test later
        // expects to be the viewer.
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // The command's id becomes the dialog's result, so Enter shows up as IDOK.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Carries the dialog's result out to the test, since ViewerDialogProgram returns 0 whatever
// happens. The test clears it first, so an old IDOK cannot count.
INT_PTR dialogResult = 0;

int WINAPI ViewerDialogProgram(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HMODULE library = LoadLibraryW(u"Htmlview.dll");
    // Has to come before the dialog is created, because the dialog's template asks for the
    // viewer's class.
    InitEntry(GetProcAddress(library, MAKEINTRESOURCEW(1)))(instance);
    // Template 200 of the test's resources: one viewer filling the dialog.
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(200), RT_DIALOG);
    const auto* dialogTemplate =
        static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(nullptr, found)));
    // Modal: it returns only after EndDialog, so the library is still loaded for as long as the
    // dialog is up.
    dialogResult = DialogBoxIndirectParamW(instance, dialogTemplate, nullptr, ViewerDialogProc, 0);
    FreeLibrary(library);
    return 0;
}

// In a dialog the viewer keeps the arrows for scrolling, and Enter still ends the dialog.
TEST(ViewerInADialog, ArrowsScrollAndEnterAnswers) {
    headless::Start("qvga");
    dialogResult = 0;
    HWND viewer = nullptr;
    RECT area{};
    std::vector<std::vector<std::uint32_t>> before;
    std::u16string text;
    for (int i = 0; i < 30; ++i) {
        text += u"Spaces may be filled by any available card.<br>";
    }
    // The steps are split where the program must handle input: a key sent in one step is judged in
    // the next.
    headless::RunProgram(ViewerDialogProgram,
                         {[&] {
                              viewer = GetDlgItem(GetActiveWindow(), 100);
                              ASSERT_NE(viewer, nullptr);
                              Show(viewer, text);
                          },
                          [&] {
                              GetClientRect(viewer, &area);
                              // Rows reads screen pixels, so the client rectangle is mapped to the
                              // screen as two points, its top left and bottom right corners.
                              MapWindowPoints(viewer, nullptr, reinterpret_cast<POINT*>(&area), 2);
                              before = Rows(area);
                              EXPECT_EQ(GetFocus(), viewer);
                              headless::Key(VK_DOWN);
                          },
                          [&] {
                              EXPECT_FALSE(Rows(area) == before) << "the page scrolled";
                              headless::Key(VK_RETURN);
                          }});
    // IDOK shows that Enter reached the dialog although the viewer had the focus.
    EXPECT_EQ(dialogResult, IDOK);
    headless::Start("qvga");
}

}  // namespace
