// The real program from its entry point on the headless device: start-up, the saved game, the
// unclean-exit question, the second copy, the build check, the commands, the clock and keyboard
// play.
#include <filesystem>

#include "app/command_ids.h"
#include "app/game_statistics.h"
#include "app/registry_store.h"
#include "ce/dialog.h"
#include "ce/registry.h"
#include "device/headless.h"
#include "field/game_field.h"
#include "program_driver.h"
#include "registry_fixture.h"

namespace app::testing {
namespace {

namespace headless = ce::headless;

const std::u16string kPrefs = std::u16string(kBase) + u"\\prefs";

std::optional<std::vector<std::uint8_t>> Value(std::u16string_view path, std::u16string_view name) {
    HKEY key = nullptr;
    const std::u16string subKey(path);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(1024);
    DWORD size = static_cast<DWORD>(bytes.size());
    DWORD type = 0;
    const std::u16string valueName(name);
    const LONG result =
        RegQueryValueExW(key, valueName.c_str(), nullptr, &type, bytes.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

void SetValue(std::u16string_view path, std::u16string_view name, DWORD type,
              const std::vector<std::uint8_t>& bytes) {
    HKEY key = nullptr;
    const std::u16string subKey(path);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, u"appData",
                              REG_OPTION_NON_VOLATILE, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string valueName(name);
    RegSetValueExW(key, valueName.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

// Settings stored before the program starts, as a previous clean run leaves them.
void StorePreferences(
    std::initializer_list<std::pair<std::u16string_view, std::vector<std::uint8_t>>> values) {
    SetValue(kPrefs, u"failed", REG_BINARY, {0});
    for (const auto& [name, bytes] : values) {
        SetValue(kPrefs, name, bytes.size() == 4 ? REG_DWORD : REG_BINARY, bytes);
    }
}

void Command(int id) {
    SendMessageW(MainWindow::Instance()->Hwnd(), WM_COMMAND, static_cast<WPARAM>(id), 0);
}

class StartUpTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }
};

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
    ASSERT_TRUE(failedWhileRunning);
    EXPECT_EQ(*failedWhileRunning, std::vector<std::uint8_t>{1});
    // The close saved: the marker is cleared and the game in play is kept.
    EXPECT_EQ(Value(kPrefs, u"failed"), std::vector<std::uint8_t>{0});
    EXPECT_TRUE(Value(std::u16string(kBase) + u"\\gameState\\Fortalis", u"data"));
}

TEST_F(StartUpTest, ACloseSavesAndTheNextStartRestoresTheGameWithItsHistory) {
    std::vector<std::uint8_t> before;
    std::uint32_t number = 0;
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
        restored = GameRecord();
        EXPECT_EQ(Main().Prefs().curGameNumber, number);
        undone = Main().Undo();
    }});
    EXPECT_EQ(restored, before);
    EXPECT_TRUE(undone) << "the restored history can be undone";
}

TEST_F(StartUpTest, AStartAfterAnUncleanEndAsksWhetherToReset) {
    struct Case {
        WORD answer;
        bool reset;
    };
    for (const Case& c : {Case{VK_RETURN, true}, Case{VK_ESCAPE, false}}) {
        SCOPED_TRACE(c.reset);
        StorePreferences({{u"timeLimit", Dword(10)}});
        SetValue(kPrefs, u"failed", REG_BINARY, {1});
        std::u16string question;
        std::uint32_t limit = 0;
        Run({[&] {
                 question = BoxCaption();
                 headless::Key(c.answer);
             },
             [&] { limit = Main().Prefs().timeLimit; }});
        EXPECT_EQ(question, u"Warning");
        EXPECT_EQ(limit, c.reset ? 3u : 10u);
    }
}

TEST_F(StartUpTest, ASecondCopyBringsTheFirstForwardAndEnds) {
    int second = -1;
    HWND first = nullptr;
    int windows = 0;
    Run({[&] {
        first = Main().Hwnd();
        second = Run({});
        windows = FindWindowW(u"TheWnd:FortalisVelmoraMainWindow", nullptr) == first ? 1 : 0;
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
        StartDevice(c.profile);
        std::u16string caption;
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
        EXPECT_FALSE(Value(kPrefs, u"failed")) << "nothing was started";
    }
}

class CommandTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }

    static GameStatistics Statistics() {
        const auto bytes = Value(std::u16string(kBase) + u"\\statistics\\Fortalis", u"data");
        GameStatistics statistics;
        if (bytes) {
            GameStatistics::FromBytes(*bytes, statistics);
        }
        return statistics;
    }
};

TEST_F(CommandTest, NewGameAndRestartCountAnAbandonedGame) {
    std::uint32_t first = 0;
    std::uint32_t afterRestart = 0;
    std::uint32_t afterNew = 0;
    std::size_t historyAfterRestart = 99;
    Run({[&] {
             first = Main().Prefs().curGameNumber;
             DragMove(FirstMove());
         },
         [&] { headless::Advance(1000); },  // a later tick count draws another number
         [&] {
             Command(kCommandRestart);
             afterRestart = Main().Prefs().curGameNumber;
             historyAfterRestart = Game().GameHistory().Count();
             Command(kCommandNewGame);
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
             Command(kCommandUndo);
             Command(kCommandUndo);
             undone = GameRecord();
             PostMessageW(Main().Hwnd(), WM_COMMAND, kCommandUndo, 0);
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
        while (Game().FindMove(moves, false, move)) {
            ++moves;
        }
        for (std::uint32_t i = 0; i <= moves; ++i) {
            Command(kCommandNextMove);
            cursors.push_back(Main().HintCursor());
        }
    }});
    ASSERT_GT(moves, 0u);
    // 1, 2, ..., moves, then the first move again.
    for (std::uint32_t i = 0; i < moves; ++i) {
        EXPECT_EQ(cursors[i], i + 1);
    }
    EXPECT_EQ(cursors[moves], 1u);
}

TEST_F(CommandTest, CommandsWithoutTheirPagesChangeNothing) {
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    Run({[&] {
        before = GameRecord();
        for (int id : {kCommandGameRules, kCommandOptions, kCommandBestTimes, kCommandAbout,
                       kCommandStatistics, kCommandSkins}) {
            Command(id);
        }
        EXPECT_FALSE(TheBox());
        after = GameRecord();
    }});
    EXPECT_EQ(after, before);
}

TEST_F(CommandTest, ATimedGameOfOneMinuteEndsAtSixtySeconds) {
    StorePreferences({{u"timeLimit", Dword(1)}});
    std::u16string at59;
    std::u16string at61;
    std::uint32_t firstNumber = 0;
    std::uint32_t nextNumber = 0;
    Run({[&] {
             firstNumber = Main().Prefs().curGameNumber;
             headless::Advance(59000);
         },
         [&] {
             at59 = BoxCaption();
             headless::Advance(2000);
         },
         [&] {
             at61 = BoxCaption();
             headless::Key(VK_ESCAPE);  // No: Restart
         },
         [&] { nextNumber = Main().Prefs().curGameNumber; }});
    EXPECT_EQ(at59, u"");
    EXPECT_EQ(at61, u"Sorry\u2026");
    EXPECT_EQ(nextNumber, firstNumber) << "Restart deals the same game";
    EXPECT_EQ(Statistics().played, 1);
    EXPECT_EQ(Statistics().totalSeconds, 60u);
}

TEST_F(CommandTest, TheClockStopsWhileAMessageIsOpen) {
    StorePreferences({{u"timedGame", {0}}});
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    std::u16string caption;
    Run({[&] { headless::Advance(5000); },
         [&] {
             before = Main().Clock().Elapsed();
             PostMessageW(Main().Hwnd(), WM_COMMAND, kCommandUndo, 0);  // "No Undo"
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

class KeyboardTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }
};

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
        int tries = 0;
        bool stepRight = false;
        std::vector<Step> steps{
            [] { headless::Advance(100); }};  // the first tick lays out the lines
        for (int i = 0; i < 200; ++i) {
            steps.push_back([&] {
                if (!Game().GameHistory().Empty()) {
                    return;
                }
                if (Main().Field()->SelectedPile() == field::kNone) {
                    headless::Key(stepRight ? c.right : c.act);
                    stepRight = !stepRight;
                    tries = 0;
                } else if (tries < 8) {
                    headless::Key(tries % 2 == 0 ? keys[tries / 2] : c.act);
                    ++tries;
                } else {
                    headless::Advance(2100);
                    headless::Key(c.act);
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
constexpr int kMenuIcon = 96;
constexpr int kLeftSoftkey = 60;
constexpr int kRightSoftkey = 180;

class MenuBarTest : public ProgramTest {
  protected:
    void SetUp() override { StartDevice(); }

    // Opens the popup from its button and chooses the n-th item (from 1).
    static std::vector<Step> Choose(int button, int item) {
        std::vector<Step> steps{[button] { headless::Tap(button, kBarY); }};
        steps.push_back([item] {
            for (int i = 0; i < item; ++i) {
                headless::Key(VK_DOWN);
            }
            headless::Key(VK_RETURN);
        });
        return steps;
    }
};

TEST_F(MenuBarTest, BothFormsSendTheirCommands) {
    struct Case {
        std::uint8_t softkeyMenu;
        int undo;          // the button that undoes
        int menu;          // the button that opens the popup
        int nextMoveItem;  // 0: a button of its own
    };
    for (const Case& c :
         {Case{0, kUndoIcon, kMenuIcon, 0}, Case{1, kLeftSoftkey, kRightSoftkey, 3}}) {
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

class GameEndTest : public CommandTest {};

TEST_F(GameEndTest, ALostDealOffersNewGameRestartAndUndo) {
    struct Case {
        const char* name;
        std::vector<std::vector<WORD>> answers;  // one box after the other
        std::vector<std::u16string> captions;
        bool sameDealAtEnd;
        int played;
    };
    const Case cases[] = {
        {"new game", {{VK_RETURN}}, {u"Sorry\u2026"}, false, 2},
        {"restart",
         {{VK_DOWN, VK_RETURN}, {VK_RETURN}},
         {u"Sorry\u2026", u"Sorry\u2026"},
         false,
         3},
        {"undo with nothing to undo",
         {{VK_ESCAPE}, {VK_RETURN}},
         {u"Sorry\u2026", u"No Undo"},
         false,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDevice();
        std::vector<std::u16string> captions;
        std::uint32_t number = 0;
        std::vector<Step> steps{[] {
            Main().Prefs().curGameNumber = kLostDeal;
            PostMessageW(Main().Hwnd(), WM_COMMAND, kCommandRestart, 0);
        }};
        for (const auto& keys : c.answers) {
            steps.push_back([&captions, keys] {
                captions.push_back(BoxCaption());
                for (WORD key : keys) {
                    headless::Key(key);
                }
            });
        }
        steps.push_back([&] {
            EXPECT_FALSE(TheBox());
            number = Main().Prefs().curGameNumber;
        });
        Run(steps);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(number == kLostDeal, c.sameDealAtEnd);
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
                                     u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis", 0, 0, &key),
                       ERROR_SUCCESS);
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
        EXPECT_FALSE(Value(std::u16string(kBase) + u"\\gameState\\Fortalis", u"data"))
            << "nothing was saved";
        if (c.caption == u"No Skins") {
            // The run ended unsaved: the next start asks about the abnormal end first.
            std::u16string question;
            const auto failedBefore = Value(kPrefs, u"failed");
            EXPECT_EQ(failedBefore, std::vector<std::uint8_t>{1});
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

TEST_F(StartUpTest, ARestoredGameThatWasNeverSavedAgainIsThrownAway) {
    Run({[] { DragMove(FirstMove()); }});
    // What a run leaves that restored the game and then stopped without a save.
    const std::u16string saved = std::u16string(kBase) + u"\\gameState\\Fortalis";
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
