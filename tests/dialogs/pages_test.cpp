// The skins chooser, the rules and About pages, and scrolling of a content taller than its
// window.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/about_dialog.h"
#include "dialogs/best_times_dialogs.h"
#include "dialogs/html_dialog.h"
#include "dialogs/skins_dialog.h"
#include "framework/display_metrics.h"
#include "harness.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "skins/skin_writer.h"

namespace {

using namespace dialogs_test;

// A skin file holding just its header (all the chooser reads), or `size` bytes of it.
void WriteSkin(const std::string& fileName, std::uint32_t id, const std::string& name,
               std::size_t size = skins::kHeaderSize) {
    skins::SkinHeader header;
    header.uniqueId = id;
    header.name = name;
    std::vector<std::uint8_t> bytes = skins::EncodeSkinHeader(header);
    // Cuts the header short when `size` is smaller, which makes a file the chooser has to leave
    // out; a larger size would pad with zeros.
    bytes.resize(size);
    // The device's "\Skins" folder as the host sees it: the device's file system lies under "fs"
    // in its root. The root belongs to the running device, so StartDevice has to come first.
    const std::filesystem::path folder = ce::headless::Root() / "fs" / "Skins";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // dialog reads it.
    std::ofstream(folder / fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::u16string> ListTexts(HWND list) {
    std::vector<std::u16string> texts;
    // With an empty list, or LB_ERR (-1) as the answer, the loop does not run and the result is
    // empty.
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXT is not told the size of the buffer, so entries have to stay below 64
        // characters; the longest one written here, "Green Felt Copy", has 15.
        WCHAR buffer[64] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        texts.emplace_back(buffer);
    }
    return texts;
}

class PagesTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        StartDevice(GetParam());
        prefs_.skinFolder = u"\\Skins";
        // The first two share an identifier, the third is cut to 40 bytes and the fourth stands
        // alone. The chooser therefore lists three entries, with the wood skin at index 2 and not
        // 3. The letters in front fix the order of the file names.
        WriteSkin("a_green.skn", 0x31313131, "Green Felt");
        WriteSkin("b_green_copy.skn", 0x31313131, "Green Felt Copy");
        WriteSkin("c_short.skn", 0x32323232, "Short", 40);
        WriteSkin("d_wood.skn", 0x33333333, "Wood");
    }

    std::string Picture(const char* name) const { return std::string(name) + "_" + GetParam(); }

    records::Preferences prefs_;
};

// A skin is known by its identifier, not by its row: rows 0 and 1 carry the same one, so the
// dialog opens on row 0, and picking row 1 still stores the file of row 0. OK asks for a refresh
// even though the identifier has not changed.
TEST_P(PagesTest, SkinsListsReadableFilesAndSelectsTheFirstOfTheSkinInUse) {
    prefs_.skinUniqueID = 0x31313131;
    dialogs::SkinsDialog dialog(prefs_);
    std::vector<std::u16string> texts;
    // Differs from LB_ERR (-1), so a step that did not run is not mistaken for a list without a
    // selection.
    LRESULT selected = -2;
    RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
                     HWND list = GetDlgItem(ContentOf(ActiveFrame()), resource_ids::IDC_SKINS_LIST);
                     texts = ListTexts(list);
                     selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
                     SaveScreen(Picture("skins"));
                     // The copy is picked; OK takes the first file with its identifier.
                     SendMessageW(list, LB_SETCURSEL, 1, 0);
                     Command(IDOK);
                 }});
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Green Felt", u"Green Felt Copy", u"Wood"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(prefs_.skinFilename, u"a_green.skn");
    EXPECT_EQ(prefs_.skinUniqueID, 0x31313131u);
    EXPECT_TRUE(prefs_.refreshNeeded);
}

TEST_P(PagesTest, SkinsOkAndCancel) {
    struct Case {
        const char* name;
        int pick;  // -1: nothing selected
        UINT close;
        const char16_t* fileName;
        bool refresh;
    };
    // OK on a selected row asks for a refresh even when it is the skin in use. Cancel, and OK with
    // nothing selected, leave file name and flag alone; the dialog still answers with the button
    // that closed it.
    const Case cases[] = {
        {"the skin in use again", 2, IDOK, u"d_wood.skn", true},
        {"another skin", 0, IDOK, u"a_green.skn", true},
        {"cancel", 0, IDCANCEL, u"d_wood.skn", false},
        {"nothing selected", -1, IDOK, u"d_wood.skn", false},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the dialog and TakeSkinChoice both write to prefs_. The
        // card back starts at 2 so that a reset to 0 can be seen.
        prefs_.skinFilename = u"d_wood.skn";
        prefs_.skinUniqueID = 0x33333333;
        prefs_.refreshNeeded = false;
        prefs_.cardBack = 2;
        dialogs::SkinsDialog dialog(prefs_);
        const int result = RunWithSteps(
            [&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
                HWND list = GetDlgItem(ContentOf(ActiveFrame()), resource_ids::IDC_SKINS_LIST);
                // An index of -1 clears the selection, which is how the last case gets a list with
                // nothing selected.
                SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(c.pick), 0);
                Command(c.close);
            }});
        EXPECT_EQ(result, static_cast<int>(c.close)) << c.name;
        EXPECT_EQ(prefs_.skinFilename, c.fileName) << c.name;
        EXPECT_EQ(prefs_.refreshNeeded, c.refresh) << c.name;
        // Taking the choice starts from the first back of the skin, even the one in use.
        EXPECT_EQ(dialogs::TakeSkinChoice(prefs_), c.refresh) << c.name;
        EXPECT_EQ(prefs_.cardBack, c.refresh ? 0u : 2u) << c.name;
        // False on both paths: a choice that was taken clears the flag, and otherwise it was not
        // set.
        EXPECT_FALSE(prefs_.refreshNeeded);
    }
}

TEST_P(PagesTest, DoubleTapOnASkinTakesIt) {
    prefs_.skinUniqueID = 0x31313131;
    dialogs::SkinsDialog dialog(prefs_);
    const int result = RunWithSteps(
        [&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
            HWND list = GetDlgItem(ContentOf(ActiveFrame()), resource_ids::IDC_SKINS_LIST);
            SendMessageW(list, LB_SETCURSEL, 2, 0);
            // Sent to the parent just as the list box reports a double tap: its id in the low
            // word, the notification in the high word and its window in lParam. No command
            // follows, so the notification alone has to close the dialog with IDOK.
            SendMessageW(GetParent(list), WM_COMMAND,
                         MAKEWPARAM(resource_ids::IDC_SKINS_LIST, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list));
        }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(prefs_.skinFilename, u"d_wood.skn");
}

// Needs no device, as the conversion works on the string alone. A line feed turns into a break
// while a carriage return before it stays. The byte 0xC1 loses its top bit and becomes 0x41, the
// letter A.
TEST(RulesMarkup, LineFeedsBecomeBreaksAndBytesKeepTheirLowSevenBits) {
    struct Case {
        std::string rules;
        std::u16string markup;
    };
    const Case cases[] = {
        {"No line feeds", u"No line feeds"},
        {"One\nTwo\n", u"One<br>Two<br>"},
        {"CR\r\nkept", u"CR\r<br>kept"},
        {"\xC1", u"A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialogs::RulesMarkup(c.rules), c.markup) << c.rules;
    }
}

TEST_P(PagesTest, RulesPageShowsTheMarkupInTheViewer) {
    dialogs::HtmlDialog dialog(115, dialogs::RulesMarkup("<b>Aim</b>\nMove every card\nto the "
                                                         "foundations.\n\nGood luck."));
    std::u16string title;
    bool viewer = false;
    const int result =
        RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
                         title = ItemText(ActiveFrame(), resource_ids::IDC_FRAME_TITLE);
                         // Read while the dialog is open, because the viewer window is gone once
                         // RunModal has returned; the same goes for the title.
                         viewer = dialog.Viewer() != nullptr && IsWindowVisible(dialog.Viewer());
                         SaveScreen(Picture("rules"));
                         Command(IDOK);
                     }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(title, u"Game Rules");
    EXPECT_TRUE(viewer);
}

TEST_P(PagesTest, AboutShowsNameVersionNoticeMakerAndLogo) {
    dialogs::AboutDialog dialog;
    std::vector<std::u16string> lines;
    HANDLE logo = nullptr;
    RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
                     HWND content = ContentOf(ActiveFrame());
                     // Relies on the ids from the name to the maker being consecutive. There must
                     // be four of them, which the size check confirms before the lines are
                     // indexed.
                     for (int id = resource_ids::IDC_ABOUT_NAME;
                          id <= resource_ids::IDC_ABOUT_MAKER; ++id) {
                         lines.push_back(ItemText(content, id));
                     }
                     // The static control answers with its bitmap's handle. It is just compared
                     // with null later, since the dialog that showed it has closed by then.
                     logo = reinterpret_cast<HANDLE>(SendDlgItemMessageW(
                         content, resource_ids::IDC_ABOUT_LOGO, STM_GETIMAGE, IMAGE_BITMAP, 0));
                     SaveScreen(Picture("about"));
                     Command(IDOK);
                 }});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], u"Fortalis");
    EXPECT_EQ(lines[1], u"v.2.01");
    EXPECT_FALSE(lines[2].empty());
    EXPECT_EQ(lines[3], u"Velmora Software");
    EXPECT_NE(logo, nullptr);
}

TEST_P(PagesTest, TallContentScrollsAndShortContentHasNoBar) {
    struct Case {
        int height;  // the content's window height; 0: as the frame makes it
        bool bar;
    };
    // The first case leaves the content at the size the frame gave it, where everything fits. The
    // second makes it ScaleY(40) high, too little for the lines of the page.
    for (const Case c : {Case{0, false}, Case{ScaleY(40), true}}) {
        dialogs::AboutDialog dialog;
        SCROLLINFO info{};
        int lowest = 0;
        RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                     {[&] {
                          HWND content = ContentOf(ActiveFrame());
                          if (c.height) {
                              RECT rect{};
                              GetClientRect(content, &rect);
                              // Resized in one step and measured in the next, so the loop has
                              // handled the consequences before the scroll bar is read.
                              MoveWindow(content, 0, ScaleY(25), rect.right, c.height, TRUE);
                          }
                      },
                      [&] {
                          HWND content = ContentOf(ActiveFrame());
                          // GetScrollInfo goes by both fields: the size identifies the structure
                          // and the mask says which members to fill.
                          info.cbSize = sizeof info;
                          info.fMask = SIF_ALL;
                          GetScrollInfo(content, SB_VERT, &info);
                          RECT maker =
                              ScreenRect(GetDlgItem(content, resource_ids::IDC_ABOUT_MAKER));
                          POINT bottom{0, maker.bottom};
                          ScreenToClient(content, &bottom);
                          lowest = bottom.y;
                          if (c.bar) {
                              SaveScreen(Picture("about_scrolled"));
                          }
                          Command(IDOK);
                      }});
        if (c.bar) {
            // The range ends ScaleY(8) below the lowest control, and the page is ScaleY(1) larger
            // than the window. The last position of a bar is nMax - nPage + 1, so if ScaleY(1) is
            // 1 a window 40 high has a page of 41 and can scroll to nMax - 40. Without a bar both
            // values are zero.
            EXPECT_EQ(info.nMax, lowest + ScaleY(8));
            EXPECT_EQ(static_cast<int>(info.nPage), c.height + ScaleY(1));
        } else {
            EXPECT_EQ(info.nMax, 0);
            EXPECT_EQ(info.nPage, 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, PagesTest, Profiles());

}  // namespace

namespace {

using namespace dialogs_test;

class ScrollingTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { StartDevice(GetParam()); }
};

// The bottom of the name field in the content's client coordinates. It shrinks as the content
// scrolls: a field ending at 100 ends at 93 once the position is 7.
int EditBottomIn(HWND content) {
    RECT edit = ScreenRect(GetDlgItem(content, resource_ids::IDC_QUALIFY_NAME));
    POINT bottom{0, edit.bottom};
    ScreenToClient(content, &bottom);
    return bottom.y;
}

// The first step makes the content too low for the name field, and the focused field has to be
// scrolled into view without any input. The second step then works the bar itself and checks that
// the controls follow it exactly.
TEST_P(ScrollingTest, FocusedControlIsBroughtIntoViewAndTheBarMovesTheChildren) {
    records::Preferences prefs;
    dialogs::QualifyDialog dialog(prefs, 61);
    int shownBottom = 0;
    int clientBottom = 0;
    std::vector<std::pair<int, int>> moves;  // position, edit bottom
    RunWithSteps(
        [&] { return dialog.RunModal(CreateMainWindow()); },
        {[&] {
             HWND content = ContentOf(ActiveFrame());
             RECT rect{};
             GetClientRect(content, &rect);
             MoveWindow(content, 0, ScaleY(25), rect.right, ScaleY(40), TRUE);
         },
         [&] {
             HWND content = ContentOf(ActiveFrame());
             RECT client{};
             GetClientRect(content, &client);
             clientBottom = client.bottom;
             shownBottom = EditBottomIn(content);
             // Adding the position gives the field's bottom as it would be with the bar at the
             // top, the fixed reference for the moves below.
             const int unscrolled = shownBottom + GetScrollPos(content, SB_VERT);
             struct Step {
                 WORD code;
                 int thumb;
             };
             // The order matters, as each move starts from the position the last one left. Top
             // gives 0, a line down ScaleY(5), a line up 0 again and the thumb 7. The end of
             // scrolling keeps 7, a page up stops at 0 instead of going below it, and the bottom
             // gives a position above 0.
             for (const Step step : {Step{SB_TOP, 0}, Step{SB_LINEDOWN, 0}, Step{SB_LINEUP, 0},
                                     Step{SB_THUMBPOSITION, 7}, Step{SB_ENDSCROLL, 0},
                                     Step{SB_PAGEUP, 0}, Step{SB_BOTTOM, 0}}) {
                 // Sent, not posted, so the position and the field's place read next already
                 // include the move. The code is in the low word and the thumb position in the
                 // high word.
                 SendMessageW(content, WM_VSCROLL, MAKEWPARAM(step.code, step.thumb), 0);
                 const int position = GetScrollPos(content, SB_VERT);
                 // The second value is the drift, 0 when the controls moved as far as the bar.
                 // With a reference of 100 and position 7 the bottom should be 93, and 93 + 7 -
                 // 100 is 0.
                 moves.emplace_back(position, EditBottomIn(content) + position - unscrolled);
             }
             Command(IDCANCEL);
         }});
    // ScaleY(8) above the bottom, unless the bar's range (its page is ScaleY(1) taller than the
    // window) stops it up to ScaleY(1) - 1 pixels short.
    EXPECT_GE(shownBottom, clientBottom - ScaleY(8));
    // If ScaleY doubles and the window is 80 high, the margin is 16 and the bar may stop one pixel
    // short, so 64 and 65 both pass.
    EXPECT_LE(shownBottom, clientBottom - ScaleY(8) + ScaleY(1) - 1);
    ASSERT_EQ(moves.size(), 7u);
    const int five = ScaleY(5);
    EXPECT_EQ(moves[0].first, 0);
    EXPECT_EQ(moves[1].first, five);
    EXPECT_EQ(moves[2].first, 0);
    EXPECT_EQ(moves[3].first, 7);
    EXPECT_EQ(moves[4].first, 7);
    EXPECT_EQ(moves[5].first, 0);
    // How far the bottom lies depends on the layout and the profile, so this asks just that the
    // bar has left the top.
    EXPECT_GT(moves[6].first, 0);
    for (const auto& [position, drift] : moves) {
        EXPECT_EQ(drift, 0) << "the children moved with the bar to " << position;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScrollingTest, Profiles());

}  // namespace
