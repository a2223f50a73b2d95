// The real program from its entry point on the headless device: start-up, the saved game, the
// unclean-exit question, the second copy, the build check, the commands, the clock and keyboard
// play.
#include <sqlite3.h>

#include <filesystem>

#include "app/shell_services.h"
#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/registry.h"
#include "device/device.h"
#include "device/headless.h"
#include "field/game_field.h"
#include "framework/display_metrics.h"
#include "game_fixtures.h"
#include "program_driver.h"
#include "records/game_statistics.h"
#include "records/registry_store.h"
#include "registry_fixture.h"
#include "resources/ids.h"

namespace app::testing {
namespace {

namespace headless = ce::headless;

// SetUp gives each test a fresh default device. Calls of Run within one test share that device, so
// the registry left by one run is what the next one starts from. A test that loops over cases has
// to call StartDevice again, or store its settings again, to keep one case from leaking into the
// next.
class StartUpTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }
};

// The step looks at the program while it is alive, and the checks after Run look at what its close
// left behind. Both views are needed: the run marker must be 1 during play and 0 after the close,
// so it is copied out in the step and read again at the end.
TEST_F(StartUpTest, FirstStartDealsAndMarksTheRunUnsaved) {
    std::uint32_t gameNumber = 0;
    std::optional<std::vector<std::uint8_t>> failedWhileRunning;
    bool shownWithCards = false;
    const int code = Run({[&] {
        gameNumber = Main().Prefs().curGameNumber;
        failedWhileRunning = Value(kPrefs, u"failed");
        shownWithCards = Game().HasRunTimePart() && Main().Field()->Layout().piles.size() > 0;
        HWND window = Main().Hwnd();
        RECT rect{};
        // On the 240 x 320 screen the expected bottom edge is 320 - 26 = 294. The pixel check
        // further down then samples row 264, which is inside the window and clear of the bar.
        GetWindowRect(window, &rect);
        // The work area above the menu bar: 26 pixels on a 96-dpi screen.
        EXPECT_EQ(rect.bottom, headless::Screen().height - 26);
        WCHAR title[32] = {};
        GetWindowTextW(window, title, 32);
        EXPECT_EQ(std::u16string(title), u"Fortalis");
        EXPECT_EQ(headless::Pixel(5, rect.bottom - 30), 0x008000u) << "the green play area";
        headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) / "start-qvga.png");
    }});
    EXPECT_EQ(code, 0);
    EXPECT_NE(gameNumber, 0u);
    EXPECT_TRUE(shownWithCards);
    // An ASSERT, because the next line dereferences the optional. With a missing value the test
    // has to stop here.
    ASSERT_TRUE(failedWhileRunning);
    EXPECT_EQ(*failedWhileRunning, std::vector<std::uint8_t>{1});
    // The close saved: the marker is cleared and the game in play is kept.
    EXPECT_EQ(Value(kPrefs, u"failed"), std::vector<std::uint8_t>{0});
    EXPECT_TRUE(Value(std::u16string(records::testing::kBase) + u"\\gameState\\Fortalis", u"data"));
}

// What another process finds in the registry file: how many "failed" markers are set and
// whether a saved game is there.
struct OnDisk {
    // -1 means that the file could not be opened or queried. It differs from a real count of 0,
    // and it matches neither the 1 nor the 2 that the tests expect, so a failed read cannot pass
    // for a result.
    int markersSet = -1;
    bool savedGame = false;
};

// Reads the registry file over a connection of its own, which sees what has been committed to the
// file and not what the program still holds back. That is the difference from Value, which asks
// the device. When the open or the query fails, the defaults of OnDisk come back.
OnDisk ReadOnDisk() {
    OnDisk found;
    sqlite3* db = nullptr;
    // Opened read-only so that looking cannot change the file or create a missing one. A missing
    // file fails the open and leaves the defaults.
    if (sqlite3_open_v2(ce::device::RegistryPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        // The marker count has no condition on the key, so the run's marker under prefs and the
        // marker of the saved game add up: 1 for a run with a new deal, 2 for a run that is
        // restoring a game. A marker with the data 0 is not counted.
        sqlite3_prepare_v2(db,
                           "SELECT (SELECT count(*) FROM registry_values WHERE folded = 'failed' "
                           "AND data = x'01'), (SELECT count(*) FROM registry_values WHERE "
                           "folded = 'data')",
                           -1, &count, nullptr);
        // A statement that failed to prepare is null, hence the test before the step. Finalizing a
        // null statement does nothing, and the connection is closed after a failed open too, since
        // SQLite hands out a handle even then.
        if (count && sqlite3_step(count) == SQLITE_ROW) {
            found.markersSet = sqlite3_column_int(count, 0);
            found.savedGame = sqlite3_column_int(count, 1) > 0;
        }
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return found;
}

// The start writes its markers and the new deal once its first picture is up, before the
// player can do anything: on disk for another process by the first step.
TEST_F(StartUpTest, TheStartsChangesAreOnDiskWhenThePlayerCanFirstAct) {
    // ReadOnDisk has to run inside the step, because the close clears the run marker. The first
    // run deals a new game and shows one marker. The second run, on the same device, finds the
    // game saved by the first one's close and shows two.
    OnDisk first;
    Run({[&] { first = ReadOnDisk(); }});
    EXPECT_EQ(first.markersSet, 1) << "the run marker";
    EXPECT_TRUE(first.savedGame) << "the new deal";

    OnDisk restored;
    Run({[&] { restored = ReadOnDisk(); }});
    EXPECT_EQ(restored.markersSet, 2) << "the run marker and the restored game's guard";
}

// A crash or kill while a saved game is restored, laid out or first painted must find both
// markers at the next start, or it would restore the same game again. The start is made here as
// the entry point makes it, up to the main window's creation, without the loop that ends the
// start's wait for the disk.
TEST_F(StartUpTest, ARestoresMarkersAreInTheFileBeforeItsFirstPicture) {
    // A run without steps starts and closes, which leaves a saved game on the device. The window
    // made by hand below needs it, as without a saved game there would be no restore and no second
    // marker.
    Run({});
    ASSERT_TRUE(ReadOnDisk().savedGame);

    ReadDisplayMetrics();
    shell::InitExtraControls();
    auto window = std::make_unique<MainWindow>(BuildVariant{false});
    CeWnd::RegisterClassW(kMainWindowClass, CS_HREDRAW | CS_VREDRAW, 0, 0, nullptr, nullptr,
                          nullptr, nullptr, GetModuleHandleW(nullptr));
    // Create returns with the start's work done and no message loop has run yet. Whatever the file
    // holds right after it was therefore written during the creation itself, not by a later tick
    // or idle pass.
    ASSERT_TRUE(window->Create(kMainWindowClass, nullptr, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, u"Fortalis", WS_VISIBLE, 0, nullptr,
                               GetModuleHandleW(nullptr)));
    // The snapshot is taken before DestroyWindow, so nothing that happens while the window goes
    // away can alter the count. The check itself waits until the clean-up is done.
    const OnDisk whileRestoring = ReadOnDisk();
    window->DestroyWindow();
    window.reset();
    // Takes the messages left over from the destroyed window, its quit included. A quit still in
    // the queue would end the next message loop as soon as it started.
    headless::RunUntilIdle();
    EXPECT_EQ(whileRestoring.markersSet, 2) << "the run marker and the restored game's guard";
}

TEST_F(StartUpTest, ACloseSavesAndTheNextStartRestoresTheGameWithItsHistory) {
    std::vector<std::uint8_t> before;
    std::uint32_t number = 0;
    // The drag and the reading of its result are separate steps, so that the program handles the
    // stylus input in between. Most tests here that drag a card and then look at the game are
    // split in this way.
    Run({[&] { DragMove(FirstMove()); },
         [&] {
             EXPECT_FALSE(Game().GameHistory().Empty()) << "the drag made a move";
             before = GameRecord();
             number = Main().Prefs().curGameNumber;
         }});
    ASSERT_FALSE(before.empty());

    std::vector<std::uint8_t> restored;
    bool undone = false;
    Run({[&] {
        // The record is taken before Undo, which changes it. The comparison with the first run
        // therefore sees the game as it was restored, and the undo then shows that the history
        // came back with the card places.
        restored = GameRecord();
        EXPECT_EQ(Main().Prefs().curGameNumber, number);
        undone = Main().Undo();
    }});
    EXPECT_EQ(restored, before);
    EXPECT_TRUE(undone) << "the restored history can be undone";
}

TEST_F(StartUpTest, AnEndWithoutCloseKeepsTheLastMoveAndTheRestoredGame) {
    // The loop ends at once: no WM_CLOSE, so nothing is saved at close, as after a kill. The
    // quit that the window's destruction posts is taken here, where a killed process has none.
    const auto endAbruptly = [] { PostQuitMessage(0); };
    // Appends the quit as the last step, so that a run ends right after the steps it was given.
    // The idle pass afterwards removes the quit posted by the window's destruction, which would
    // otherwise end the following run early.
    const auto runEndingAbruptly = [&](std::vector<Step> steps) {
        steps.push_back(endAbruptly);
        Run(std::move(steps));
        headless::RunUntilIdle();
    };
    std::vector<std::uint8_t> moved;
    runEndingAbruptly({[] { DragMove(FirstMove()); }, [&] { moved = GameRecord(); }});
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(Value(kPrefs, u"failed"), std::vector<std::uint8_t>{1}) << "no closing save";

    // The next start asks about the abnormal end (Enter keeps the settings), restores the move,
    // and ends abruptly again before any move: the restored game is still kept.
    std::vector<std::uint8_t> restored;
    runEndingAbruptly({[] { headless::Key(VK_RETURN); },
                       [&] {
                           // Enter in the step before answered the question about the abnormal
                           // end, so by now the saved game is on the table. It must equal the
                           // record taken after the move in the first run, although that run never
                           // closed properly.
                           restored = GameRecord();
                           // Time passes after the restore without a move, and then the run ends.
                           // A game whose own marker is still set at the next start is thrown
                           // away, as ARestoredGameThatWasNeverSavedAgainIsThrownAway expects, so
                           // these 200 ms are part of what keeps this game for the third run.
                           headless::Advance(200);
                       }});
    EXPECT_EQ(restored, moved);

    std::vector<std::uint8_t> again;
    Run({[] { headless::Key(VK_RETURN); }, [&] { again = GameRecord(); }});
    EXPECT_EQ(again, moved);
}

TEST_F(StartUpTest, AStartAfterAnUncleanEndAsksWhetherToReset) {
    struct Case {
        WORD answer;
        bool toYes;  // the focus moved to "Yes" first
        bool reset;
    };
    // "No" is the default button: Enter keeps the settings, "Yes" has to be chosen.
    for (const Case& c : {Case{VK_RETURN, false, false}, Case{VK_ESCAPE, false, false},
                          Case{VK_RETURN, true, true}}) {
        SCOPED_TRACE(c.reset);
        // Both values are stored again for each case, since the close of the case before cleared
        // the marker and may have left a reset limit. The marker comes second because
        // StorePreferences leaves things as a clean run does, and the question needs an unclean
        // one.
        StorePreferences({{u"timeLimit", records::testing::Dword(10)}});
        SetValue(kPrefs, u"failed", REG_BINARY, {1});
        std::u16string question;
        std::uint32_t limit = 0;
        Run({[&] {
                 question = BoxCaption();
                 if (c.toYes) {
                     // Moves the focus from the default "No" to "Yes", so the same Enter key now
                     // confirms the reset.
                     headless::Key(VK_LEFT);
                 }
                 headless::Key(c.answer);
             },
             [&] { limit = Main().Prefs().timeLimit; }});
        EXPECT_EQ(question, u"Warning");
        // The stored limit of 10 differs from the 3 that a reset puts back, so the value alone
        // tells which answer took effect. Enter and Escape on "No" keep 10, and Enter on "Yes"
        // gives 3.
        EXPECT_EQ(limit, c.reset ? 3u : 10u);
    }
}

TEST_F(StartUpTest, ASecondCopyBringsTheFirstForwardAndEnds) {
    // The starting values are ones the checks reject. If the step never ran, or the inner run did
    // not return, the test would fail instead of passing on defaults.
    int second = -1;
    HWND first = nullptr;
    int windows = 0;
    Run({[&] {
        first = Main().Hwnd();
        // The second copy runs nested inside a step of the first, whose window is alive meanwhile.
        // It has no steps of its own and is expected to find the first window, bring it forward
        // and return 0 without a window of its own.
        second = Run({});
        windows = FindWindowW(u"TheWnd:FortalisVelmoraMainWindow", nullptr) == first ? 1 : 0;
        // The first window must still be the registered instance after the second copy has come
        // and gone. Otherwise Main and Game would no longer reach the first program for the rest
        // of its run.
        EXPECT_EQ(MainWindow::Instance()->Hwnd(), first);
        // The window, or the pop-up it owns that came forward with it.
        HWND front = GetForegroundWindow();
        EXPECT_TRUE(front == first || GetWindow(front, GW_OWNER) == first);
    }});
    EXPECT_EQ(second, 0);
    EXPECT_EQ(windows, 1);
}

TEST_F(StartUpTest, EachBuildRefusesTheOtherScreen) {
    struct Case {
        const char* profile;
        bool vgaBuild;
    };
    for (const Case& c : {Case{"vga", false}, Case{"qvga", true}}) {
        SCOPED_TRACE(c.profile);
        // Replaces the device made by SetUp, since the case decides the screen. The QVGA build
        // meets the VGA screen first, then the VGA build meets the QVGA screen.
        StartDevice(c.profile);
        std::u16string caption;
        // Starts as true so that the final check fails when the step is never reached. The step
        // sets it to false only if no main window exists while the error box is up.
        bool mainWindow = true;
        const int code = Run({[&] {
                                 caption = BoxCaption();
                                 mainWindow = MainWindow::Instance() != nullptr;
                                 headless::Key(VK_RETURN);
                             }},
                             c.vgaBuild);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(caption, u"Error");
        EXPECT_FALSE(mainWindow);
        // The marker must be missing altogether, not 0. A value of 0 would mean that a start had
        // got as far as writing its marker and had then closed normally.
        EXPECT_FALSE(Value(kPrefs, u"failed")) << "nothing was started";
    }
}

class CommandTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }

    // Reads the stored statistics of Fortalis, the game these tests play unless they store another
    // type. A missing value gives a default record. The tests call it after Run, so the numbers
    // are those on the device once the program has closed.
    static records::GameStatistics Statistics() {
        const auto bytes =
            Value(std::u16string(records::testing::kBase) + u"\\statistics\\Fortalis", u"data");
        records::GameStatistics statistics;
        if (bytes) {
            records::GameStatistics::FromBytes(*bytes, statistics);
        }
        return statistics;
    }
};

// Restart abandons the game that has a move, and New Game then abandons the restarted one, which
// has none. Both count as played, which makes 2, and neither counts as won.
TEST_F(CommandTest, NewGameAndRestartCountAnAbandonedGame) {
    std::uint32_t first = 0;
    std::uint32_t afterRestart = 0;
    std::uint32_t afterNew = 0;
    // 99 is a value the restart cannot produce, so an expected 0 can come only from the step
    // having read the history.
    std::size_t historyAfterRestart = 99;
    Run({[&] {
             first = Main().Prefs().curGameNumber;
             DragMove(FirstMove());
         },
         [&] { headless::Advance(1000); },  // a later tick count draws another number
         [&] {
             Command(resource_ids::IDM_RESTART);
             afterRestart = Main().Prefs().curGameNumber;
             historyAfterRestart = Game().GameHistory().Count();
             Command(resource_ids::IDM_NEW_GAME);
             afterNew = Main().Prefs().curGameNumber;
         }});
    EXPECT_EQ(afterRestart, first);
    EXPECT_EQ(historyAfterRestart, 0u);
    EXPECT_NE(afterNew, first);
    EXPECT_EQ(Statistics().played, 2);
    EXPECT_EQ(Statistics().won, 0);
}

TEST_F(CommandTest, UndoToTheDealThenNoUndo) {
    std::vector<std::uint8_t> dealt;
    std::vector<std::uint8_t> undone;
    std::u16string caption;
    Run({[&] {
             dealt = GameRecord();
             DragMove(FirstMove());
         },
         [&] { DragMove(FirstMove()); },
         [&] {
             Command(resource_ids::IDM_UNDO);
             Command(resource_ids::IDM_UNDO);
             undone = GameRecord();
             // Posted, not sent through Command as the two undos above. With nothing left to undo
             // this one opens a message box, and a sent command would not return to the step until
             // the box was closed, which is the work of the next step.
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_UNDO, 0);
         },
         [&] {
             caption = BoxCaption();
             headless::Key(VK_RETURN);
         }});
    EXPECT_EQ(undone, dealt);
    EXPECT_EQ(caption, u"No Undo");
}

TEST_F(CommandTest, ShowNextMoveWalksThroughEveryMoveAndStartsAgain) {
    std::vector<std::uint16_t> cursors;
    std::uint32_t moves = 0;
    Run({[&] {
        engine::FoundMove move;
        // FindMove takes the index of a move and returns false past the last one, so the loop ends
        // with the number of moves in this deal. The hint command is then checked against a count
        // found without it.
        while (Game().FindMove(moves, false, move)) {
            ++moves;
        }
        // Runs moves + 1 times, once more than there are moves, to see the wrap. With 3 moves the
        // cursors are 1, 2, 3, 1: the cursor is one more than the index of the move shown.
        for (std::uint32_t i = 0; i <= moves; ++i) {
            Command(resource_ids::IDM_NEXT_MOVE);
            cursors.push_back(Main().HintCursor());
        }
    }});
    // Must stop the test when it fails. If the step never ran, the list of cursors is empty and
    // the indexing below would read outside it.
    ASSERT_GT(moves, 0u);
    // 1, 2, ..., moves, then the first move again.
    for (std::uint32_t i = 0; i < moves; ++i) {
        EXPECT_EQ(cursors[i], i + 1);
    }
    EXPECT_EQ(cursors[moves], 1u);
}

// One row for each menu command that opens a dialog: the command, the title its frame must show,
// and a short name that goes into the screenshot's file name and the failure trace.
struct DialogCase {
    int command;
    const char16_t* title;
    const char* picture;
};
const DialogCase kDialogs[] = {
    {resource_ids::IDM_GAME_RULES, u"Game Rules", "rules"},
    {resource_ids::IDM_OPTIONS, u"Options", "options"},
    {resource_ids::IDM_BEST_TIMES, u"Best Times", "best-times"},
    {resource_ids::IDM_ABOUT, u"About", "about"},
    {resource_ids::IDM_STATISTICS, u"Statistics", "statistics"},
    {resource_ids::IDM_SKINS, u"Skins", "skins"},
};

// Opens each dialog twice, once to cancel it and once to confirm it, on a new device each time so
// that a setting written by one dialog cannot reach the next. The game record is compared around
// the dialog, so a confirmed but unchanged dialog must leave the game alone.
TEST_F(CommandTest, EveryDialogCommandOpensItsPageAndCloses) {
    for (const UINT answer : {IDCANCEL, IDOK}) {
        for (const DialogCase& c : kDialogs) {
            SCOPED_TRACE(::testing::Message() << c.picture << (answer == IDOK ? " OK" : " Cancel"));
            StartDevice();
            // The card back is stored as 2 because a reset writes 0. With 0 stored here, the check
            // at the end could not tell a reset from a value left alone.
            StorePreferences({{u"timedGame", {0}}, {u"cardBack", records::testing::Dword(2)}});
            std::vector<std::uint8_t> before;
            std::vector<std::uint8_t> after;
            std::u16string title;
            bool closed = false;
            std::uint32_t elapsedBefore = 0;
            std::uint32_t elapsedAfter = 0;
            std::optional<std::vector<std::uint8_t>> failedWhileRunning;
            Run({[] { DragMove(FirstMove()); },
                 [&] {
                     before = GameRecord();
                     elapsedBefore = Main().Clock().Elapsed();
                     PostMessageW(Main().Hwnd(), WM_COMMAND, static_cast<WPARAM>(c.command), 0);
                 },
                 [&] {
                     title = FrameTitle();
                     // The picture is taken in the cancel pass alone, which gives one file per
                     // dialog and keeps the OK pass from writing the same file again.
                     if (answer == IDCANCEL) {
                         headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                                           (std::string("dialog-") + c.picture + "-qvga.png"));
                     }
                     headless::Advance(20000);  // time in a dialog does not count
                 },
                 [&] { FrameCommand(answer); },
                 [&] {
                     closed = !TheFrame();
                     after = GameRecord();
                     // Has to be read before the run ends. The close sets the marker to 0, which
                     // would hide whether confirming Options had cleared it too early.
                     failedWhileRunning = Value(kPrefs, u"failed");
                     elapsedAfter = Main().Clock().Elapsed();
                 }});
            EXPECT_EQ(title, c.title);
            EXPECT_TRUE(closed);
            EXPECT_EQ(after, before) << "the game in play is untouched";
            // One second of slack allows for a tick falling just outside the dialog. If the 20
            // seconds spent in it were counted, the difference would be far beyond that.
            EXPECT_LE(elapsedAfter, elapsedBefore + 1);
            EXPECT_EQ(failedWhileRunning, std::vector<std::uint8_t>{1})
                << "settings written from Options leave the run marked unsaved";
            // Only taking a skin (the one in use included) resets the card back.
            const bool skinTaken = c.command == resource_ids::IDM_SKINS && answer == IDOK;
            EXPECT_EQ(Value(kPrefs, u"cardBack"),
                      skinTaken ? records::testing::Dword(0) : records::testing::Dword(2));
        }
    }
}

TEST_F(CommandTest, AnotherSkinIsDrawnAtOnceAndKeptAtClose) {
    // The clock is switched off as well as the time limit, because the whole screen is compared. A
    // running timer would change pixels by itself and make the two pictures differ without a new
    // skin.
    StorePreferences({{u"timedGame", {0}}, {u"showTimer", {0}}});
    std::u16string before;
    std::u16string after;
    std::vector<std::uint32_t> cardBefore;
    std::vector<std::uint32_t> cardAfter;
    // The whole screen: a four-colour deck draws two of its suits in other colours.
    const auto cardPixels = [] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < headless::Screen().height; ++y) {
            for (int x = 0; x < headless::Screen().width; ++x) {
                pixels.push_back(headless::Pixel(x, y));
            }
        }
        return pixels;
    };
    Run({[&] {
             before = Main().Skin().fileName;
             cardBefore = cardPixels();
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_SKINS, 0);
         },
         [&] {
             HWND list = FindControl(TheFrame(), resource_ids::IDC_SKINS_LIST);
             const LRESULT current = SendMessageW(list, LB_GETCURSEL, 0, 0);
             // Chooses an entry other than the current one: the second when the first is in use,
             // otherwise the first. The test therefore needs at least two skins installed, but not
             // in a certain order.
             SendMessageW(list, LB_SETCURSEL, current == 0 ? 1 : 0, 0);
             FrameCommand(IDOK);
         },
         [&] {
             after = Main().Skin().fileName;
             cardAfter = cardPixels();
         }});
    EXPECT_NE(after, before);
    EXPECT_NE(cardAfter, cardBefore) << "the cards are drawn from the new skin";
    const auto stored = Value(kPrefs, u"skinFilename");
    ASSERT_TRUE(stored);
    std::u16string storedName;
    // Decodes the stored UTF-16 text, low byte first, up to its zero terminator or the end of the
    // data. The bytes 41 00 62 00 00 00 give "Ab". Testing i + 1 against the size keeps a value of
    // odd length from being read past its end.
    for (std::size_t i = 0; i + 1 < stored->size() && ((*stored)[i] | (*stored)[i + 1]); i += 2) {
        storedName.push_back(static_cast<char16_t>((*stored)[i] | ((*stored)[i + 1] << 8)));
    }
    EXPECT_EQ(storedName, after);
}

// Plays a move in game type 0, switches to 3, plays a move there, goes back to 0 and then to 3
// again. Each game is recorded before it is left and after it returns. Since both hold a move, a
// fresh deal in place of a restored game would show up as a different record.
TEST_F(CommandTest, SwitchingTheGameTypeThereAndBackRestoresBothGames) {
    StorePreferences({{u"timedGame", {0}}});
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
    std::vector<std::uint8_t> firstAgain;
    std::vector<std::uint8_t> secondAgain;
    std::uint32_t typeAfterSwitch = 0;
    std::u16string titleAfterSwitch;
    std::u16string titleBack;
    std::size_t secondHistory = 0;
    std::size_t secondHistoryAgain = 0;
    // Builds the two steps of one switch: open Options, then pick the type and confirm. The
    // command is posted because the dialog stays open until the second step. Each call returns new
    // steps, so the callers may move them into their own list.
    const auto chooseGame = [](int type) {
        return std::vector<Step>{
            [] { PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_OPTIONS, 0); },
            [type] {
                HWND list = FindControl(TheFrame(), resource_ids::IDC_GAME_TYPE);
                ASSERT_NE(list, nullptr);
                // The position in the list is the game type's number, as the stored gameType shows
                // afterwards: 0 is Fortalis and 3 is Streets and Alleys.
                SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
                FrameCommand(IDOK);
            }};
    };
    std::vector<Step> steps{[] { DragMove(FirstMove()); }, [&] { first = GameRecord(); }};
    for (Step& s : chooseGame(3)) {
        steps.push_back(std::move(s));
    }
    steps.push_back([&] {
        typeAfterSwitch = Main().Prefs().gameType;
        titleAfterSwitch = WindowText(Main().Hwnd());
        DragMove(FirstMove());
    });
    steps.push_back([&] {
        second = GameRecord();
        secondHistory = Game().GameHistory().Count();
    });
    for (Step& s : chooseGame(0)) {
        steps.push_back(std::move(s));
    }
    steps.push_back([&] {
        firstAgain = GameRecord();
        titleBack = WindowText(Main().Hwnd());
    });
    for (Step& s : chooseGame(3)) {
        steps.push_back(std::move(s));
    }
    steps.push_back([&] {
        secondAgain = GameRecord();
        secondHistoryAgain = Game().GameHistory().Count();
    });
    Run(steps);
    EXPECT_EQ(typeAfterSwitch, 3u);
    EXPECT_EQ(titleAfterSwitch, u"Streets and Alleys") << "the window names the game in play";
    EXPECT_EQ(titleBack, u"Fortalis");
    EXPECT_NE(first, second);
    EXPECT_EQ(firstAgain, first);
    EXPECT_EQ(secondAgain, second);
    EXPECT_GT(secondHistory, 0u);
    EXPECT_EQ(secondHistoryAgain, secondHistory) << "its history came back too";
    EXPECT_EQ(Value(kPrefs, u"gameType"), records::testing::Dword(3));
}

TEST_F(CommandTest, OptionsOkAppliesThePlayModeAndTheMenuForm) {
    StorePreferences({{u"timedGame", {0}}, {u"softkeyMenu", {0}}, {u"playMode", {1}}});
    // These start as the opposite of what is expected, so a step that never runs makes the test
    // fail.
    bool softkeyBefore = true;
    bool softkeyAfter = false;
    bool keyboardLines = false;
    std::pair<std::uint16_t, std::uint16_t> spotBefore;
    std::pair<std::uint16_t, std::uint16_t> spotAfter;
    Run({[&] {
             softkeyBefore = Main().MenuBar().IsSoftkeyForm();
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_OPTIONS, 0);
         },
         [] {
             SendMessageW(FindControl(TheFrame(), resource_ids::IDC_PLAY_MODE), CB_SETCURSEL, 2,
                          0);  // Keyboard
             SendMessageW(FindControl(TheFrame(), resource_ids::IDC_SOFTKEY_MENU), BM_SETCHECK,
                          BST_CHECKED, 0);
             FrameCommand(IDOK);
         },
         [&] {
             // Read in the same run, right after the dialog closed, so the new menu form and the
             // keyboard lines must take effect without a restart. The spot is noted before the
             // arrow key and compared in the next step, once the key has been handled.
             softkeyAfter = Main().MenuBar().IsSoftkeyForm();
             keyboardLines = Main().Field()->Navigator().HasLines();
             spotBefore = Main().Field()->Navigator().CurrentSpot();
             headless::Key(VK_RIGHT);
         },
         [&] { spotAfter = Main().Field()->Navigator().CurrentSpot(); }});
    EXPECT_FALSE(softkeyBefore);
    EXPECT_TRUE(softkeyAfter);
    EXPECT_TRUE(keyboardLines);
    EXPECT_NE(spotAfter, spotBefore) << "the arrow keys play at once";
    EXPECT_EQ(Value(kPrefs, u"playMode"), std::vector<std::uint8_t>{2});
    EXPECT_EQ(Value(kPrefs, u"softkeyMenu"), std::vector<std::uint8_t>{1});
}

// At 59 seconds no dialog may be open, and two seconds later the lost-game dialog must be. The
// recorded time is 60 and not 61, because the game ends at its limit and not when the test looks.
// Restarting from the dialog does not count the finished game again, so played stays 1.
TEST_F(CommandTest, ATimedGameOfOneMinuteEndsAtSixtySeconds) {
    StorePreferences({{u"timeLimit", records::testing::Dword(1)}});
    std::u16string at59;
    std::u16string at61;
    std::uint32_t firstNumber = 0;
    std::uint32_t nextNumber = 0;
    Run({[&] {
             firstNumber = Main().Prefs().curGameNumber;
             headless::Advance(59000);
         },
         [&] {
             at59 = FrameTitle();
             headless::Advance(2000);
         },
         [&] {
             at61 = FrameTitle();
             headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                               "dialog-time-up-qvga.png");
             FrameCommand(resource_ids::IDM_RESTART);
         },
         [&] { nextNumber = Main().Prefs().curGameNumber; }});
    EXPECT_EQ(at59, u"");
    EXPECT_EQ(at61, u"Sorry\u2026");
    EXPECT_EQ(nextNumber, firstNumber) << "Restart deals the same game";
    EXPECT_EQ(Statistics().played, 1);
    EXPECT_EQ(Statistics().totalSeconds, 60u);
}

// The clock stands at about 5 seconds when the box opens. The box then stays up for 30 seconds,
// and after it closes the clock may have gained 1 at most. The lower bound of 4 shows that it was
// running at all beforehand.
TEST_F(CommandTest, TheClockStopsWhileAMessageIsOpen) {
    StorePreferences({{u"timedGame", {0}}});
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    std::u16string caption;
    Run({[&] { headless::Advance(5000); },
         [&] {
             before = Main().Clock().Elapsed();
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_UNDO, 0);  // "No Undo"
         },
         [&] {
             caption = BoxCaption();
             headless::Advance(30000);
         },
         [&] { headless::Key(VK_RETURN); }, [&] { after = Main().Clock().Elapsed(); }});
    EXPECT_EQ(caption, u"No Undo");
    EXPECT_GE(before, 4u);
    EXPECT_LE(after, before + 1) << "the 30 seconds of the message did not count";
}

TEST_F(CommandTest, TheClockStopsWhileTheWindowIsInTheBackground) {
    StorePreferences({{u"timedGame", {1}}});
    std::uint32_t before = 0;
    std::uint32_t back = 0;
    std::uint32_t later = 0;
    std::uint32_t afterMenu = 0;
    std::u16string caption;
    Run({[&] { headless::Advance(5000); },
         [&] {
             before = Main().Clock().Elapsed();
             // About 5 seconds are on the clock here. The 16 seconds that follow would bring it to
             // 21 if they counted, while the check allows 6. After the focus returns, 3 more
             // seconds must add at least 2.
             headless::HostFocus(false);  // another desktop window, or minimised
             headless::Advance(16000);
         },
         [&] {
             headless::HostFocus(true);
             back = Main().Clock().Elapsed();
             headless::Advance(3000);
         },
         [&] {
             later = Main().Clock().Elapsed();
             // A message open meanwhile stays and keeps the clock stopped until it is closed.
             PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_UNDO, 0);  // "No Undo"
         },
         [&] {
             headless::HostFocus(false);
             headless::Advance(10000);
         },
         [&] {
             headless::HostFocus(true);
             headless::Advance(10000);
         },
         [&] {
             caption = BoxCaption();
             headless::Key(VK_RETURN);
         },
         // So does a menu.
         [&] {
             // Takes a new starting value for the menu part, since the clock has moved on since
             // the first one. The tap then lands on the menu icon, in the middle of the 26-pixel
             // bar at y = 307.
             before = Main().Clock().Elapsed();
             headless::Tap(96, 320 - 13);
         },
         [&] {
             headless::HostFocus(false);
             // The focus leaves and returns while the menu is still open. Coming back to the front
             // must not restart the clock by itself, so the 10 seconds up to Escape may add no
             // more than 1.
             headless::HostFocus(true);
             headless::Advance(10000);
         },
         [&] { headless::Key(VK_ESCAPE); }, [&] { afterMenu = Main().Clock().Elapsed(); }});
    EXPECT_LE(back, 6u) << "16 seconds in the background did not count";
    EXPECT_GE(later, back + 2) << "back in front, the clock goes on";
    EXPECT_EQ(caption, u"No Undo");
    EXPECT_LE(afterMenu, before + 1) << "the menu kept the clock stopped";
}

class KeyboardTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }
};

// Plays by keys alone, without knowing where a move is: the steps search the table with the keys
// of the case until the history holds a move. The last three rows press keys that do not belong to
// their play mode, so there the same search must end with no move.
TEST_F(KeyboardTest, KeysMoveTheCursorAndTheActKeyPlays) {
    struct Case {
        std::uint8_t playMode;
        WORD act;
        WORD right;
        WORD up;
        WORD down;
        WORD left;
        bool plays;
    };
    const Case cases[] = {
        {2, VK_RETURN, VK_RIGHT, VK_UP, VK_DOWN, VK_LEFT, true},
        {4, '5', '6', '2', '8', '4', true},
        {5, '5', VK_RIGHT, '2', VK_DOWN, '4', true},
        {4, VK_RETURN, VK_RIGHT, VK_UP, VK_DOWN, VK_LEFT, false},
        {2, '5', '6', '2', '8', '4', false},
        {1, VK_RETURN, VK_RIGHT, VK_UP, VK_DOWN, VK_LEFT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.playMode));
        StartDevice();
        StorePreferences({{u"playMode", {c.playMode}}, {u"timedGame", {0}}});
        // Without a selection: act, and step right when that picked nothing up. With one: try
        // each direction followed by an act (an act on a destination moves there); when none
        // is one, wait until a second act only deselects, and go on to the next card.
        const WORD keys[] = {c.right, c.up, c.down, c.left};
        // tries and stepRight carry the state of the search from step to step. The steps hold them
        // by reference, which works because both outlive the Run call at the end of this
        // iteration.
        int tries = 0;
        bool stepRight = false;
        std::vector<Step> steps{
            [] { headless::Advance(100); }};  // the first tick lays out the lines
        // 200 steps bound the search. Once a move is in the history the remaining steps return at
        // once, so that the found move is not followed by others. In the rows that must not play,
        // the whole number is used up.
        for (int i = 0; i < 200; ++i) {
            steps.push_back([&] {
                if (!Game().GameHistory().Empty()) {
                    return;
                }
                if (Main().Field()->SelectedPile() == field::kNone) {
                    headless::Key(stepRight ? c.right : c.act);
                    // Alternates act and right while nothing is selected: act on this spot, and if
                    // that picked up no card, move right and act on the next one.
                    stepRight = !stepRight;
                    tries = 0;
                } else if (tries < 8) {
                    // Even tries press a direction and odd tries press act, with tries / 2
                    // choosing the direction. Tries 0 and 1 are right and act, 2 and 3 up and act,
                    // and 6 and 7 left and act, which uses up the four directions in eight steps.
                    headless::Key(tries % 2 == 0 ? keys[tries / 2] : c.act);
                    ++tries;
                } else {
                    headless::Advance(2100);
                    headless::Key(c.act);
                    // The act just sent drops the selection, so the next step without one must
                    // move right first. Acting again at once would pick up the same card and
                    // repeat the same eight tries.
                    stepRight = true;
                }
            });
        }
        bool moved = false;
        steps.push_back([&] { moved = !Game().GameHistory().Empty(); });
        Run(steps);
        EXPECT_EQ(moved, c.plays);
    }
}

}  // namespace
}  // namespace app::testing

namespace app::testing {
namespace {

namespace headless = ce::headless;

// The buttons of the menu bar at the bottom of a 240 x 320 screen.
constexpr int kBarY = 320 - 13;
constexpr int kUndoIcon = 12;
constexpr int kNextMoveIcon = 36;
constexpr int kHelpIcon = 66;
constexpr int kMenuIcon = 96;
// The two softkeys share the 240-pixel width, and these are the middles of their halves: 240 / 4 =
// 60 and 240 * 3 / 4 = 180.
constexpr int kLeftSoftkey = 60;
constexpr int kRightSoftkey = 180;

class MenuBarTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }

    // Opens the popup from its button and chooses the n-th item (from 1).
    static std::vector<Step> Choose(int button, int item) {
        // The tap is a step of its own, so the popup is open before the arrow keys arrive. Sent
        // together, the keys could reach the main window instead.
        std::vector<Step> steps{[button] { headless::Tap(button, kBarY); }};
        steps.push_back([item] {
            // The popup opens with no item chosen, so the first Down lands on item 1, and item 2
            // takes Down, Down, Enter. Down passes over separators, which is why item numbers
            // given to Choose do not count them.
            for (int i = 0; i < item; ++i) {
                headless::Key(VK_DOWN);
            }
            headless::Key(VK_RETURN);
        });
        return steps;
    }
};

// Runs the same four commands through both forms of the bar. Undo on a fresh deal shows itself by
// its "No Undo" box, the hint by its cursor, and New Game and Restart by the game number: New Game
// must change it and Restart must keep the changed one.
TEST_F(MenuBarTest, BothFormsSendTheirCommands) {
    struct Case {
        std::uint8_t softkeyMenu;
        int undo;          // the button that undoes
        int menu;          // the button that opens the popup
        int nextMoveItem;  // 0: a button of its own
    };
    for (const Case& c :
         {Case{0, kUndoIcon, kMenuIcon, 0}, Case{1, kLeftSoftkey, kRightSoftkey, 6}}) {
        SCOPED_TRACE(static_cast<int>(c.softkeyMenu));
        StartDevice();
        StorePreferences({{u"softkeyMenu", {c.softkeyMenu}}, {u"timedGame", {0}}});
        std::u16string undoCaption;
        std::uint16_t hint = 0;
        std::uint32_t first = 0;
        std::uint32_t afterNew = 0;
        std::uint32_t afterRestart = 0;
        bool softkeyForm = false;
        std::vector<Step> steps{[&] {
                                    softkeyForm = Main().MenuBar().IsSoftkeyForm();
                                    first = Main().Prefs().curGameNumber;
                                    headless::Tap(c.undo, kBarY);
                                },
                                [&] {
                                    undoCaption = BoxCaption();
                                    headless::Key(VK_RETURN);
                                }};
        // In the icon form the hint has a button of its own. In the softkey form it is item 6 of
        // the popup, so the steps differ while the expected cursor is the same.
        if (c.nextMoveItem == 0) {
            steps.push_back([] { headless::Tap(kNextMoveIcon, kBarY); });
        } else {
            for (Step& s : Choose(c.menu, c.nextMoveItem)) {
                steps.push_back(std::move(s));
            }
        }
        steps.push_back([&] {
            hint = Main().HintCursor();
            headless::Advance(1000);  // a later tick count: another game number
        });
        for (Step& s : Choose(c.menu, 1)) {  // New Game
            steps.push_back(std::move(s));
        }
        steps.push_back([&] { afterNew = Main().Prefs().curGameNumber; });
        for (Step& s : Choose(c.menu, 2)) {  // Restart Game
            steps.push_back(std::move(s));
        }
        steps.push_back([&] { afterRestart = Main().Prefs().curGameNumber; });
        Run(steps);

        EXPECT_EQ(softkeyForm, c.softkeyMenu == 1);
        EXPECT_EQ(undoCaption, u"No Undo");
        EXPECT_EQ(hint, 1u);
        EXPECT_NE(afterNew, first);
        EXPECT_EQ(afterRestart, afterNew);
    }
}

// Best Times is item 6 in the icon form but 8 in the softkey form, whose popup also holds the
// next-move command as item 6 and Game Rules as item 7. A change to either menu has to be carried
// over to these numbers and to those in BothFormsSendTheirCommands.
TEST_F(MenuBarTest, BothFormsAndCtrlAOpenEveryDialog) {
    struct Opener {
        int item;  // of the popup, from 1; 0: the Help icon; -1: Ctrl+A
        const char16_t* title;
    };
    struct Case {
        std::uint8_t softkeyMenu;
        int menu;
        std::vector<Opener> openers;
    };
    const Case cases[] = {
        {0,
         kMenuIcon,
         {{0, u"Game Rules"},
          {4, u"Game Number"},
          {6, u"Best Times"},
          {7, u"Statistics"},
          {8, u"Options"},
          {9, u"Skins"},
          {10, u"About"},
          {-1, u"About"}}},
        {1,
         kRightSoftkey,
         {{4, u"Game Number"},
          {7, u"Game Rules"},
          {8, u"Best Times"},
          {9, u"Statistics"},
          {10, u"Options"},
          {11, u"Skins"},
          {12, u"About"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.softkeyMenu));
        StartDevice();
        StorePreferences({{u"softkeyMenu", {c.softkeyMenu}}, {u"timedGame", {0}}});
        std::vector<std::u16string> titles;
        std::vector<std::u16string> expected;
        std::vector<Step> steps;
        for (const Opener& opener : c.openers) {
            expected.push_back(opener.title);
            if (opener.item == 0) {
                steps.push_back([] { headless::Tap(kHelpIcon, kBarY); });
            } else if (opener.item < 0) {
                steps.push_back([] {
                    // Control has to be down while A is pressed, and it is released afterwards so
                    // that the keys of later steps are not taken with Control held.
                    headless::KeyDown(VK_CONTROL);
                    headless::Key('A');
                    headless::KeyUp(VK_CONTROL);
                });
            } else {
                for (Step& s : Choose(c.menu, opener.item)) {
                    steps.push_back(std::move(s));
                }
            }
            steps.push_back([&titles] {
                titles.push_back(FrameTitle());
                FrameCommand(IDCANCEL);
            });
        }
        // One more look after the last dialog was cancelled. The empty title expected at the end
        // of the list shows that this one closed too; for the others, the right title of the next
        // dialog shows it.
        steps.push_back([&titles] { titles.push_back(FrameTitle()); });
        expected.push_back(u"");
        Run(steps);
        EXPECT_EQ(titles, expected);
    }
}

TEST_F(MenuBarTest, TapsOnAMenuItemAtTheTimingEdgesOpenItsDialog) {
    // How a tap on the item can come: the stylus down and up together, held past the menu
    // bar's tool-tip delay, with a move inside the item, at once after the tap that opened the
    // menu (queued before the menu is open), or just after the tool tip of the key would show.
    enum class Timing { kTogether, kHeld, kMoved, kQueuedWithTheMenuTap, kAfterTheTipDelay };
    struct Case {
        const char* profile;
        int item;  // of the softkey popup, from 0 counting separators
        const char16_t* title;
    };
    for (const Case& c : {Case{"qvga-131", 11, u"Options"}, Case{"qvga-131", 6, u"Game Rules"},
                          Case{"qvga", 11, u"Options"}}) {
        for (const Timing timing : {Timing::kTogether, Timing::kHeld, Timing::kMoved,
                                    Timing::kQueuedWithTheMenuTap, Timing::kAfterTheTipDelay}) {
            SCOPED_TRACE(std::string(c.profile) + " item " + std::to_string(c.item) + " timing " +
                         std::to_string(static_cast<int>(timing)));
            StartDevice(c.profile);
            StorePreferences({{u"softkeyMenu", {1}}, {u"timedGame", {0}}});
            const int width = headless::Screen().width;
            const int height = headless::Screen().height;
            const int dpi = width == 240 ? 96 : 131;
            // Scales a 96-dpi length to the screen's density and rounds to the nearest pixel,
            // which is what the 48 is for. At 131 dpi a 20-pixel item becomes 27, a 7-pixel
            // separator 10 and the 26-pixel bar 35. At 96 dpi lengths stay as they are.
            const auto scaleY = [dpi](int length) { return (length * dpi + 48) / 96; };
            // The middle of the right softkey, three quarters across and half a bar height above
            // the bottom: (180, 307) on the 240 x 320 screen.
            const POINT menuKey{width * 3 / 4, height - scaleY(26) / 2};
            // The item's middle and edges in the popup, which sits on the menu bar's top.
            const auto itemTop = [&](HWND popup) {
                RECT r{};
                GetWindowRect(popup, &r);
                int y = r.top + scaleY(2);
                for (int i = 0; i < c.item; ++i) {
                    // Positions 7 and 10 are separators and are lower than items. At 96 dpi the
                    // top of item 11 lies 2 + 9 * 20 + 2 * 7 = 196 pixels below the popup's top,
                    // and that of item 6 lies 2 + 6 * 20 = 122 below it. These positions count
                    // separators, so Options is 11 here and 10 for Choose.
                    y += (i == 7 || i == 10) ? scaleY(7) : scaleY(20);
                }
                return POINT{(r.left + r.right) / 2, y};
            };
            std::u16string title;
            std::vector<Step> steps;
            if (timing == Timing::kQueuedWithTheMenuTap) {
                steps.push_back([&] {
                    // Where the popup will be: open it once to learn its place.
                    headless::Tap(menuKey.x, menuKey.y);
                });
                steps.push_back([&] {
                    const POINT at = itemTop(FindWindowW(u"ShellPopupMenu", nullptr));
                    headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                                      (std::string("menu-softkey-") + c.profile + ".png"));
                    headless::Key(VK_ESCAPE);
                    // Both taps go out in the same step, so the second is already waiting when the
                    // first one opens the menu. Its place has to be known beforehand, which is why
                    // the popup was opened and closed with Escape first.
                    headless::Tap(menuKey.x, menuKey.y);
                    headless::Tap(at.x, at.y + scaleY(10));
                });
            } else {
                steps.push_back([&] { headless::Tap(menuKey.x, menuKey.y); });
                steps.push_back([&, timing] {
                    const POINT at = itemTop(FindWindowW(u"ShellPopupMenu", nullptr));
                    const int middle = at.y + scaleY(10);
                    switch (timing) {
                        case Timing::kHeld:
                            headless::StylusDown(at.x, middle);
                            headless::Advance(800);
                            headless::StylusUp(at.x, middle);
                            break;
                        case Timing::kMoved:
                            // Goes down one pixel inside the item's top edge and comes up two
                            // pixels above its bottom edge, so the whole move stays on one item.
                            // At 96 dpi that is from y + 1 to y + 18 of a 20-pixel item.
                            headless::StylusDown(at.x, at.y + 1);
                            headless::StylusMove(at.x + 5, middle);
                            headless::StylusUp(at.x + 5, at.y + scaleY(20) - 2);
                            break;
                        case Timing::kAfterTheTipDelay:
                            headless::Advance(510);
                            headless::Tap(at.x, middle);
                            break;
                        // Reached by kTogether alone, as the queued timing is dealt with in the
                        // branch above.
                        default:
                            headless::Tap(at.x, middle);
                            break;
                    }
                });
            }
            steps.push_back([&] {
                title = FrameTitle();
                FrameCommand(IDCANCEL);
            });
            Run(steps);
            EXPECT_EQ(title, c.title);
        }
    }
}

// The stored setting asks for the icon form, but on this density the program must use softkeys and
// also write the setting back as 1. Both are checked: the form while it runs and the stored value
// after the close.
TEST_F(MenuBarTest, AnIntermediateDensityKeepsTheSoftkeysAndLargerCards) {
    StartDevice("qvga-131");
    StorePreferences({{u"softkeyMenu", {0}}});
    bool softkeyForm = false;
    int cardWidth = 0;
    Run({[&] {
        softkeyForm = Main().MenuBar().IsSoftkeyForm();
        cardWidth = Main().Field()->Layout().cardWidth;
        headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) / "start-qvga-131.png");
    }});
    EXPECT_TRUE(softkeyForm);
    EXPECT_EQ(cardWidth, 36);
    EXPECT_EQ(Value(kPrefs, u"softkeyMenu"), std::vector<std::uint8_t>{1});
}

}  // namespace
}  // namespace app::testing

namespace app::testing {
namespace {

namespace headless = ce::headless;

// Fortalis deal 68 has no move at all: it is lost as soon as it is dealt.
constexpr std::uint32_t kLostDeal = 68;

// The text of a list view's cell.
std::u16string CellText(HWND list, int item, int column) {
    WCHAR text[64] = {};
    // The item's row travels in the message's WPARAM, so the structure needs just the column and
    // the buffer. The buffer is zeroed first, which makes the result an empty string when the list
    // writes nothing.
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = text;
    cell.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                 reinterpret_cast<LPARAM>(&cell));
    return text;
}

// Built on CommandTest for its device and its Fortalis statistics. It adds ways to reach the end
// of a game quickly: a table set up one move before a win, and a deal that is lost from the start.
class GameEndTest : public CommandTest {
  protected:
    // The dialog or message on top: a frame's title, else a message box's caption.
    static std::u16string OnTop() {
        const std::u16string title = ProgramTest::FrameTitle();
        return title.empty() ? ProgramTest::BoxCaption() : title;
    }

    // Selective Castle one move from its win: every card on its foundation but the King of the
    // first suit, which waits on the tableau.
    static void ArrangeOneMoveFromTheWin() {
        // card / 13 is the suit and also the foundation pile, so card 25 goes to pile 1. Card 12,
        // the first suit's King, is then taken off pile 0 and put on pile 7, which keeps the total
        // at 52 with no card twice.
        std::vector<std::vector<std::uint16_t>> piles(12);
        for (std::uint16_t card = 0; card < 52; ++card) {
            piles[card / 13].push_back(card);
        }
        piles[0].pop_back();
        piles[7].push_back(12);
        engine::testing::Arrange(Game(), piles);
        // The cards were placed directly in the game, without a move the window could notice. The
        // window has to be refreshed and drawn again before a drag can find the King at its new
        // place.
        Main().RefreshAfterRestore();
        Main().Field()->Redraw();
    }
};

TEST_F(GameEndTest, AQualifyingWinAsksTheNameAndListsIt) {
    StorePreferences({{u"gameType", records::testing::Dword(2)}, {u"timedGame", {0}}});
    std::u16string asked;
    std::u16string listed;
    std::u16string name;
    std::u16string time;
    bool freshDeal = false;
    // The three seconds are what the best-times list must show later as 0:03. They pass after the
    // cards are arranged and before the winning move stops the game.
    Run({[] { ArrangeOneMoveFromTheWin(); }, [] { headless::Advance(3000); },
         [] {
             // Drags card 12, the King, to pile 0, its foundation. The win follows from this move,
             // and the next step finds the dialog that asks for a name.
             DragMove(engine::FoundMove{12, 0});
         },
         [&] {
             asked = FrameTitle();
             headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                               "dialog-qualify-qvga.png");
             SetWindowTextW(FindControl(TheFrame(), resource_ids::IDC_QUALIFY_NAME), u"Ada");
             FrameCommand(IDOK);
         },
         [&] {
             listed = FrameTitle();
             HWND list = FindControl(TheFrame(), resource_ids::IDC_BEST_TIMES_LIST);
             name = CellText(list, 0, 0);
             time = CellText(list, 0, 1);
             headless::SavePng(std::filesystem::path(PATIORA_SCREENSHOT_DIR) /
                               "dialog-best-times-after-win-qvga.png");
             FrameCommand(IDOK);
         },
         [&] { freshDeal = !TheFrame() && !Game().IsWon() && Game().GameHistory().Empty(); }});
    EXPECT_EQ(asked, u"Congratulations!");
    EXPECT_EQ(listed, u"Best Times");
    EXPECT_EQ(name, u"Ada");
    EXPECT_EQ(time, u"0:03");
    EXPECT_TRUE(freshDeal);
    // The helper Statistics reads the Fortalis record, so this test fetches the record of the game
    // it played. The ASSERT keeps the next lines from using a missing value.
    const auto statistics =
        Value(std::u16string(records::testing::kBase) + u"\\statistics\\Selective Castle", u"data");
    ASSERT_TRUE(statistics);
    records::GameStatistics recorded;
    ASSERT_TRUE(records::GameStatistics::FromBytes(*statistics, recorded));
    EXPECT_EQ(recorded.won, 1);
    // The name is stored with the low byte of its first character in front, so a single byte
    // identifies "Ada". With a missing or empty value, at throws and the test fails, where an
    // index would read outside the data.
    EXPECT_EQ(Value(kPrefs, u"lastEnteredName").value_or(std::vector<std::uint8_t>{}).at(0), 'A');
}

// The act key plays a move down the same road as the stylus: the automatic events run after
// it, and the last card on its foundation wins the game.
TEST_F(GameEndTest, AKeyboardMoveRunsTheAutomaticEvents) {
    StorePreferences(
        {{u"gameType", records::testing::Dword(2)}, {u"timedGame", {0}}, {u"playMode", {2}}});
    const auto cursorTo = [](std::uint16_t pile) {
        field::GameField& field = *Main().Field();
        field.Navigator().PileToSpot(pile);
        field.Redraw();
    };
    std::u16string asked;
    Run({[] {
             ArrangeOneMoveFromTheWin();
             // The keyboard lines still describe the deal that the arranged cards replaced. They
             // are built again so that cursorTo can find the places of piles 7 and 0.
             Main().Field()->RebuildNavigator(true, false);
         },
         [&] {
             cursorTo(7);
             headless::Key(VK_RETURN);
         },
         [&] {
             // Confirms that the first act key picked up the King from pile 7. Without a selection
             // the second act on the foundation would not be a move, and the missing win dialog
             // would point to the wrong place.
             ASSERT_EQ(Main().Field()->SelectedPile(), 7u);
             cursorTo(0);
             headless::Key(VK_RETURN);
         },
         [&] {
             asked = FrameTitle();
             FrameCommand(IDCANCEL);
         }});
    EXPECT_EQ(asked, u"Congratulations!");
}

// The starting deal is abandoned for the lost one and counts as 1, and the lost deal counts as 2.
// Restarting deals the same lost game again, which makes 3. Undo has nothing to take back, so
// after its message a fresh deal follows and the count stays at 2.
TEST_F(GameEndTest, ALostDealOffersNewGameRestartAndUndo) {
    struct Case {
        const char* name;
        std::vector<UINT> answers;  // one dialog after the other; 0: Enter on a message box
        std::vector<std::u16string> shown;
        int played;
    };
    const Case cases[] = {
        {"new game", {resource_ids::IDM_NEW_GAME}, {u"Sorry\u2026"}, 2},
        {"restart",
         {resource_ids::IDM_RESTART, resource_ids::IDM_NEW_GAME},
         {u"Sorry\u2026", u"Sorry\u2026"},
         3},
        {"undo with nothing to undo", {resource_ids::IDM_UNDO, 0}, {u"Sorry\u2026", u"No Undo"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDevice();
        std::vector<std::u16string> shown;
        std::uint32_t number = 0;
        std::vector<Step> steps{[] {
            // Restart deals the game whose number is in the preferences, so setting the number
            // first brings up the chosen deal. The command is posted because the lost-game dialog
            // opens at once and the next step has to answer it.
            Main().Prefs().curGameNumber = kLostDeal;
            PostMessageW(Main().Hwnd(), WM_COMMAND, resource_ids::IDM_RESTART, 0);
        }};
        for (const UINT answer : c.answers) {
            // The answer is copied into the step, since the loop variable is gone by the time the
            // steps run. The list of titles is shared by reference and collects them in the order
            // the dialogs appear.
            steps.push_back([&shown, answer] {
                shown.push_back(OnTop());
                if (answer == 0) {
                    headless::Key(VK_RETURN);
                } else {
                    FrameCommand(answer);
                }
            });
        }
        // After the last answer nothing may be left open. Another dialog here would mean that the
        // answer had led back to the lost deal or that a further question had come up.
        steps.push_back([&] {
            EXPECT_FALSE(TheBox());
            EXPECT_FALSE(TheFrame());
            number = Main().Prefs().curGameNumber;
        });
        Run(steps);
        EXPECT_EQ(shown, c.shown);
        EXPECT_NE(number, kLostDeal) << "every answer ends on a fresh deal";
        EXPECT_EQ(Statistics().played, c.played);
    }
}

}  // namespace
}  // namespace app::testing

namespace app::testing {
namespace {

namespace headless = ce::headless;

TEST_F(StartUpTest, AMissingInstallationEndsWithoutSavingAndTheNextStartAsks) {
    struct Case {
        const char* name;
        // Applied after StartDevice has installed the program and before Run starts it, so each
        // start meets an installation with one part gone.
        std::function<void()> damage;
        std::u16string caption;
    };
    const Case cases[] = {
        {"no skins",
         [] {
             std::filesystem::remove_all(headless::Root() / "fs" / "Program Files" / "Shared Data" /
                                         "Skins");
         },
         u"No Skins"},
        {"no installation record",
         [] {
             HKEY key = nullptr;
             ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER,
                                     std::u16string(records::testing::kBase).c_str(), 0, 0, &key),
                       ERROR_SUCCESS);
             // Removes a key below the program's own, not a value in it. The rest of the
             // installation and its skins stay, so this case differs from the first one in what is
             // missing.
             RegDeleteKeyW(key, u"InstallDir");
             RegCloseKey(key);
         },
         u"Application Corrupted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDevice();
        c.damage();
        std::u16string caption;
        const int code = Run({[&] {
            caption = BoxCaption();
            headless::Key(VK_RETURN);
        }});
        EXPECT_EQ(code, 0);
        EXPECT_EQ(caption, c.caption);
        EXPECT_FALSE(
            Value(std::u16string(records::testing::kBase) + u"\\gameState\\Fortalis", u"data"))
            << "nothing was saved";
        if (c.caption == u"No Skins") {
            // The run ended unsaved: the next start asks about the abnormal end first.
            std::u16string question;
            const auto failedBefore = Value(kPrefs, u"failed");
            EXPECT_EQ(failedBefore, std::vector<std::uint8_t>{1});
            // The skins are still gone, so this start has two boxes to close: Escape on the
            // question about the abnormal end, which keeps the settings, and then Enter on the box
            // about the skins. A step for one box alone would leave the other open.
            const int second = Run({[&] {
                                        question = BoxCaption();
                                        headless::Key(VK_ESCAPE);
                                    },
                                    [] { headless::Key(VK_RETURN); }});
            EXPECT_EQ(question, u"Warning");
            EXPECT_EQ(second, 0);
        }
    }
}

}  // namespace
}  // namespace app::testing

namespace app::testing {
namespace {

namespace headless = ce::headless;

// Saves a game with a move in it, then sets two markers by hand: the saved game's own and the
// run's. The second makes the next start ask its question, and the first makes it drop the game
// and deal a new one, which prevents a game that cannot be restored from stopping each start.
TEST_F(StartUpTest, ARestoredGameThatWasNeverSavedAgainIsThrownAway) {
    Run({[] { DragMove(FirstMove()); }});
    // What a run leaves that restored the game and then stopped without a save.
    const std::u16string saved = std::u16string(records::testing::kBase) + u"\\gameState\\Fortalis";
    SetValue(saved, u"failed", REG_BINARY, {1});
    SetValue(kPrefs, u"failed", REG_BINARY, {1});

    bool freshDeal = false;
    Run({[] { headless::Key(VK_ESCAPE); },  // keep the preferences
         [&] { freshDeal = Game().GameHistory().Empty(); }});
    EXPECT_TRUE(freshDeal);
    EXPECT_EQ(Value(saved, u"failed"), std::vector<std::uint8_t>{0}) << "the new deal was saved";
}

}  // namespace
}  // namespace app::testing
