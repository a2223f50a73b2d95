// The best-times dialogs and the statistics dialog on the records of the registry.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/best_times_dialogs.h"
#include "dialogs/statistics_dialog.h"
#include "framework/display_metrics.h"
#include "harness.h"
#include "records/best_times_table.h"
#include "records/game_statistics.h"
#include "records/preferences.h"
#include "records/registry_store.h"
#include "registry_fixture.h"
#include "resources/ids.h"

namespace {

using namespace dialogs_test;

using records::testing::kBase;
constexpr std::u16string_view kGame = u"Fortalis";

// Reads one cell back from the list control itself, so a test checks what is shown and not what
// the store holds. The buffer starts zeroed, so a query that fills in nothing gives an empty
// string. The 64 includes the terminator, which leaves 63 characters of text.
std::u16string ListText(HWND list, int item, int subItem) {
    WCHAR buffer[64] = {};
    LVITEMW query{};
    query.iSubItem = subItem;
    query.pszText = buffer;
    query.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                 reinterpret_cast<LPARAM>(&query));
    return buffer;
}

// Runs each test once for each device profile, the parameter being the profile's name. Both stores
// sit on one registry under the same base key and game name, and a dialog gets a store rather than
// a table, so what a test writes through the store is what the dialog shows.
// EmptyTableShowsTenDashLines writes nothing first and so counts on a start without records.
class RecordsTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { StartDevice(GetParam()); }

    // Adds the profile to the name, so the pictures of one profile don't overwrite those of
    // another: "best_times" on "qvga" becomes "best_times_qvga".
    std::string Picture(const char* name) const { return std::string(name) + "_" + GetParam(); }

    // Declared before the two stores because members are built in order of declaration and both
    // stores take it in their constructors.
    records::RegistryKeyValueStore registry_;
    records::BestTimesStore bestTimes_{registry_, kBase, kGame};
    records::StatisticsStore statistics_{registry_, kBase, kGame};
};

TEST_P(RecordsTest, EmptyTableShowsTenDashLines) {
    dialogs::BestTimesDialog dialog(bestTimes_);
    // The first callable opens the modal dialog; the steps in the braces run while it is up, and
    // the last of them has to close it. RunWithSteps hands back the result of RunModal.
    RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
                     HWND list =
                         GetDlgItem(ContentOf(ActiveFrame()), resource_ids::IDC_BEST_TIMES_LIST);
                     ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 10);
                     for (int i = 0; i < 10; ++i) {
                         EXPECT_EQ(ListText(list, i, 0), u"---");
                         EXPECT_EQ(ListText(list, i, 1), u"---");
                     }
                     Command(IDCANCEL);
                 }});
}

TEST_P(RecordsTest, ListShowsEntriesInOrderWithEqualTimesLaterBelow) {
    records::BestTimesTable table = bestTimes_.Read();
    // The times go in unsorted, so the order on the screen must come from Insert. Ann and Cid
    // share 125 seconds, and Ann, entered first, stays above Cid.
    bestTimes_.Insert(table, u"Ann", 125);
    bestTimes_.Insert(table, u"Bob", 59);
    bestTimes_.Insert(table, u"Cid", 125);
    bestTimes_.Insert(table, u"Dee", 600);
    dialogs::BestTimesDialog dialog(bestTimes_);
    RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
                     HWND list =
                         GetDlgItem(ContentOf(ActiveFrame()), resource_ids::IDC_BEST_TIMES_LIST);
                     // The seconds turn into minutes and two-digit seconds: 59 is 0:59, 125 is
                     // 2:05, 600 is 10:00. The fifth row checks that the places after the last
                     // entry still show dashes.
                     const std::u16string expected[][2] = {{u"Bob", u"0:59"},
                                                           {u"Ann", u"2:05"},
                                                           {u"Cid", u"2:05"},
                                                           {u"Dee", u"10:00"},
                                                           {u"---", u"---"}};
                     for (int i = 0; i < 5; ++i) {
                         EXPECT_EQ(ListText(list, i, 0), expected[i][0]) << i;
                         EXPECT_EQ(ListText(list, i, 1), expected[i][1]) << i;
                     }
                     // On every screen the list is as high as its ten lines.
                     const RECT rect = ScreenRect(list);
                     const int listHeight = g_bIsVGA ? 312 : IsIntermediateScale() ? 207 : 161;
                     EXPECT_EQ(rect.bottom - rect.top, listHeight);
                     // With room for all ten lines the list must not open scrolled, so its first
                     // visible row is row 0.
                     EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
                     SaveScreen(Picture("best_times"));
                     Command(IDCANCEL);
                 }});
}

TEST_P(RecordsTest, TenthPlaceTieDoesNotQualifyAndAShorterTimePushesTheTenthOut) {
    records::BestTimesTable table = bestTimes_.Read();
    // Fills all ten places with 10, 20, up to 100 seconds. The remainder keeps the name to one
    // digit, so the names run P1 to P9 and then P0, which holds the tenth place with 100 seconds.
    for (std::uint32_t i = 1; i <= 10; ++i) {
        bestTimes_.Insert(table, u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)),
                          i * 10);
    }
    // A time has to beat the tenth, not equal it: 100 against P0's 100 fails and 99 passes.
    EXPECT_FALSE(table.Qualifies(100));
    ASSERT_TRUE(table.Qualifies(99));
    // 99 seconds sorts after P9's 90 and before P0's 100, so New takes the tenth place and P0
    // drops out.
    bestTimes_.Insert(table, u"New", 99);
    dialogs::BestTimesDialog dialog(bestTimes_);
    std::u16string ninth, tenth;
    RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
                     HWND list =
                         GetDlgItem(ContentOf(ActiveFrame()), resource_ids::IDC_BEST_TIMES_LIST);
                     // Rows count from zero, so 8 and 9 are the ninth and tenth places. The texts
                     // are copied out here because the list exists only while the dialog is open.
                     ninth = ListText(list, 8, 0) + u" " + ListText(list, 8, 1);
                     tenth = ListText(list, 9, 0) + u" " + ListText(list, 9, 1);
                     Command(IDCANCEL);
                 }});
    EXPECT_EQ(ninth, u"P9 1:30");
    EXPECT_EQ(tenth, u"New 1:39");
}

TEST_P(RecordsTest, ClearAsksAndOnYesEmptiesTheTableAndCloses) {
    // The order of the answers matters because both rounds use the same store. After No, Ann's
    // entry remains and the second round adds another one; Yes then has to remove both.
    for (const int answer : {IDNO, IDYES}) {
        records::BestTimesTable table = bestTimes_.Read();
        bestTimes_.Insert(table, u"Ann", 100);
        dialogs::BestTimesDialog dialog(bestTimes_);
        bool openAfterAnswer = false;
        std::u16string question;
        // The clear command brings up a question of its own, so answering it takes a separate
        // step, and a third step looks at what the answer did to the dialog.
        RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                     {[] { Command(resource_ids::IDM_CLEAR); },
                      [&] {
                          question = TextOf(MessageBoxWindow());
                          if (answer == IDYES) {
                              SaveScreen(Picture("best_times_clear"));
                          }
                          AnswerMessageBox(answer);
                      },
                      [&] {
                          // After Yes the dialog has closed by itself and there is no content
                          // window to find. Only after No is it still there to be cancelled.
                          openAfterAnswer = ContentOf(ActiveFrame()) != nullptr;
                          if (openAfterAnswer) {
                              Command(IDCANCEL);
                          }
                      }});
        EXPECT_EQ(question, u"Confirmation");
        EXPECT_EQ(openAfterAnswer, answer == IDNO);
        // Read anew from the store, so it shows that the clearing was stored. Entries fill the
        // table from the top, so an empty first entry means an empty table.
        EXPECT_EQ(bestTimes_.Read().Entries()[0].IsEmpty(), answer == IDYES);
    }
}

TEST_P(RecordsTest, QualifyShowsTheTimeAndKeepsTheNameOnOkOnly) {
    struct Case {
        UINT command;
        const char16_t* typed;
        std::u16string expectedName;
        int expectedResult;
    };
    // The third case types 19 letters and expects the first 15 to be kept. An empty name is
    // accepted with OK, and Cancel leaves the earlier name Max in place.
    const Case cases[] = {
        {IDOK, u"Zoe", u"Zoe", IDOK},
        {IDOK, u"", u"", IDOK},
        {IDOK, u"ABCDEFGHIJKLMNOPQRS", u"ABCDEFGHIJKLMNO", IDOK},
        {IDCANCEL, u"Zoe", u"Max", IDCANCEL},
        {0, u"Ida", u"Ida", IDOK},  // Enter in the name confirms it
    };
    for (const Case& c : cases) {
        // Fresh preferences for each case, so a name kept by one case can't show up as the
        // suggestion of the next.
        records::Preferences prefs;
        prefs.lastEnteredName = u"Max";
        dialogs::QualifyDialog dialog(prefs, 125);
        std::u16string text;
        std::u16string shownName;
        const int result =
            RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                         {[&] {
                              HWND content = ContentOf(ActiveFrame());
                              text = ItemText(content, resource_ids::IDC_QUALIFY_TEXT);
                              shownName = ItemText(content, resource_ids::IDC_QUALIFY_NAME);
                              if (c.command == IDCANCEL) {
                                  SaveScreen(Picture("qualify"));
                              }
                              // The name is selected: typing replaces it.
                              ce::headless::Key(VK_BACK);
                              // In the case with no text nothing follows the backspace, and the
                              // field stays blank instead of still holding Max.
                              ce::headless::Type(c.typed);
                          },
                          [&] {
                              // Command 0 marks the case that presses Enter as a real key, which
                              // must end with IDOK just as the button's command does.
                              if (c.command) {
                                  Command(c.command);
                              } else {
                                  ce::headless::Key(VK_RETURN);
                              }
                          }});
        EXPECT_EQ(result, c.expectedResult);
        EXPECT_EQ(shownName, u"Max");
        EXPECT_EQ(text,
                  u"You win!\nYour time (2:05) is qualified for the Best Times list.\n\n"
                  u"Please enter your name:");
        EXPECT_EQ(prefs.lastEnteredName, c.expectedName);
    }
}

TEST_P(RecordsTest, StatisticsTexts) {
    struct Case {
        std::uint16_t played;
        std::uint16_t won;
        std::uint32_t total;
        std::u16string texts[5];
    };
    // The last text is the total divided by the games played, not by those won, with the fraction
    // dropped: 7201 / 3 gives 2400 seconds, or 40:00, and 61 / 2 gives 0:30 even with no win.
    // Minutes run past 59, so 7201 seconds show as 120:01. With no games played, the percentage
    // and the average are zero.
    const Case cases[] = {
        {0, 0, 0, {u"0", u"0", u"0%", u"0:00", u"0:00"}},
        {3, 1, 7201, {u"3", u"1", u"33%", u"120:01", u"40:00"}},
        {2, 0, 61, {u"2", u"0", u"0%", u"1:01", u"0:30"}},
    };
    for (const Case& c : cases) {
        // Packs the games played into the low 16 bits and the games won into the high ones: 3 and
        // 1 give 0x00010003. The cast comes before the shift because a 16-bit value would
        // otherwise be promoted to a signed int.
        const std::uint32_t playedAndWon = c.played | (static_cast<std::uint32_t>(c.won) << 16);
        dialogs::StatisticsDialog dialog(playedAndWon, c.total, statistics_);
        RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
                         HWND content = ContentOf(ActiveFrame());
                         for (int i = 0; i < 5; ++i) {
                             // Relies on the five controls having consecutive ids, in the same
                             // order as the texts of the case.
                             EXPECT_EQ(ItemText(content, resource_ids::IDC_STATISTICS_PLAYED + i),
                                       c.texts[i])
                                 << i;
                         }
                         if (c.played == 3) {
                             SaveScreen(Picture("statistics"));
                         }
                         Command(IDCANCEL);
                     }});
    }
}

TEST_P(RecordsTest, StatisticsClearAsksAndOnYesZeroesAndCloses) {
    for (const int answer : {IDNO, IDYES}) {
        // Adds a won game in both rounds. The No round leaves its game in the store, so the Yes
        // round has two games to wipe.
        statistics_.RecordGame(true, 50);
        const records::GameStatistics before = statistics_.Read();
        // The dialog gets its numbers as values read beforehand; the store goes along so that the
        // clear command has something to empty.
        dialogs::StatisticsDialog dialog(before.PlayedAndWon(), before.totalSeconds, statistics_);
        bool open = false;
        RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                     {[] { Command(resource_ids::IDM_CLEAR); }, [&] { AnswerMessageBox(answer); },
                      [&] {
                          open = ContentOf(ActiveFrame()) != nullptr;
                          if (open) {
                              Command(IDCANCEL);
                          }
                      }});
        EXPECT_EQ(open, answer == IDNO);
        EXPECT_EQ(statistics_.Read().played == 0, answer == IDYES);
    }
}

// Without this line the TEST_P bodies have no parameter to run with; it creates one run of each
// for each name in Profiles().
INSTANTIATE_TEST_SUITE_P(Profiles, RecordsTest, Profiles());

}  // namespace
