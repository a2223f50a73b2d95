// The real `patiora` executable on a real X server (Xvfb), played with xdotool: a saved game the
// test seeds, the engine's first move dragged from its card's place on the screen, a close that
// saves, and a second start that finds the same game.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ce/errors.h"
#include "ce/registry.h"
#include "child_process.h"
#include "device/device.h"
#include "device/headless.h"
#include "device/registry_session.h"
#include "device/surface.h"
#include "engine/card_metrics.h"
#include "engine/solitaire_game.h"
#include "field/geometry.h"
#include "field/layout_loader.h"
#include "games/builtin_definitions.h"
#include "records/registry_store.h"
#include "skins/skin_format.h"
#include "temp_folder.h"
#include "x_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ChildProcess;

constexpr int kZoom = 2;
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kBar = 26;  // the taskbar above the play area and the menu bar below it
constexpr std::uint32_t kDeal = 1;
const std::u16string kBase = u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis";

engine::SolitaireGame& Fortalis(engine::SolitaireGame& game) {
    EXPECT_TRUE(game.LoadDefinition(BuiltinDefinition(0), engine::kQvgaCardMetrics));
    return game;
}

// The middle of the visible part of card `index` of the pile (-1: its top card, or its empty
// place), in device pixels, as the field lays the game out with the default skin.
POINT CardOnScreen(const engine::SolitaireGame& game, std::uint16_t pile, int index) {
    field::FieldLayout layout;
    field::LoadPileViews(game, layout);
    const engine::CardMetrics& m = engine::kQvgaCardMetrics;
    const bool large = layout.sizeClass != 0;
    layout.cardWidth = large ? m.largeCardWidth : m.smallCardWidth;
    layout.cardHeight = large ? m.largeCardHeight : m.smallCardHeight;
    layout.fanAcross = large ? m.largeFanStepAcross : m.smallFanStepAcross;
    layout.fanDown = large ? m.largeFanStepDown : m.smallFanStepDown;
    std::ifstream in(fs::path(PATIORA_SKIN_DIR) / "240" / "VelmoraKVskn_classic_240.skn",
                     std::ios::binary);
    const std::vector<std::uint8_t> skin((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    skins::SkinHeader header;
    EXPECT_TRUE(skins::ParseSkinHeader(skin, header));
    header.ApplyFanSteps(large ? skins::CardSizeKind::Large : skins::CardSizeKind::Small,
                         layout.fanAcross, layout.fanDown);

    const field::PileView& view = layout.piles.at(pile);
    const field::PileGeometry g =
        field::ComputePileGeometry(view, layout, kScreenWidth, kScreenHeight - 2 * kBar);
    const int top = view.Count() - 1;
    const int card = index < 0 ? std::max(top, 0) : index;
    const POINT at = field::CardPosition(view, g, card);
    // A card under another shows only the strip the next card leaves free.
    const auto middle = [&](int step, int length) {
        if (card >= top || step == 0) {
            return length / 2;
        }
        return step > 0 ? step / 2 : length + step / 2;
    };
    return POINT{at.x + middle(g.dx, layout.cardWidth),
                 kBar + at.y + middle(g.dy, layout.cardHeight)};
}

struct Screen {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    bool operator==(const Screen&) const = default;
};

class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test_support::XServer::Installed() ||
            std::system("command -v xdotool >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_FALSE(root_.empty());
        ASSERT_TRUE(x_.Start("800x800x24")) << "Xvfb did not start";
    }
    void TearDown() override { ce::registry::CloseDatabase(); }

    // This process opens the program's registry between the program's runs.
    void OpenDeviceRegistry() {
        ce::registry::CloseDatabase();
        ce::device::ConfigureForTesting(*ce::device::FindProfile("qvga"), root_ / "device");
    }

    // The deal as the program last saved it.
    void SeedSavedGame(const engine::SolitaireGame& game) {
        OpenDeviceRegistry();
        records::RegistryKeyValueStore store;
        ASSERT_TRUE(game.SaveState(store, kBase, 0));
        HKEY prefs = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kBase + u"\\prefs").c_str(), 0, u"appData",
                                  REG_OPTION_NON_VOLATILE, 0, nullptr, &prefs, nullptr),
                  ERROR_SUCCESS);
        const std::uint8_t clean = 0;
        RegSetValueExW(prefs, u"failed", 0, REG_BINARY, &clean, 1);
        const DWORD number = kDeal;
        RegSetValueExW(prefs, u"curGameNumber", 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&number), sizeof number);
        RegCloseKey(prefs);
        ce::registry::CloseDatabase();
    }

    // A value's bytes as the registry (opened by the caller) holds them; none when it is missing.
    static std::optional<std::vector<BYTE>> ReadValue(const std::u16string& path, LPCWSTR name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        DWORD size = 0;
        std::optional<std::vector<BYTE>> bytes;
        if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
            bytes.emplace(size);
            if (size > 0 && RegQueryValueExW(key, name, nullptr, nullptr, bytes->data(), &size) !=
                                ERROR_SUCCESS) {
                bytes.reset();
            }
        }
        RegCloseKey(key);
        return bytes;
    }

    // The game the program saved, restored into `game`. The record is only read: restoring
    // through the store would set the guard that makes the next start throw the game away.
    bool ReadSavedGame(engine::SolitaireGame& game) {
        OpenDeviceRegistry();
        const auto record = ReadValue(kBase + u"\\gameState\\Fortalis", u"data");
        ce::registry::CloseDatabase();
        std::uint32_t elapsed = 0;
        return record && !record->empty() && game.RestoreRecord(*record, elapsed);
    }

    std::unique_ptr<ChildProcess> StartProgram() {
        auto program = std::make_unique<ChildProcess>(
            std::vector<std::string>{PATIORA_EXECUTABLE},
            std::vector<std::string>{"DISPLAY=" + x_.Display(),
                                     "CE_DEVICE_ROOT=" + (root_ / "device").string(),
                                     "CE_ZOOM=" + std::to_string(kZoom), "SDL_VIDEODRIVER=x11",
                                     // the host's desktop libraries keep a few blocks to the end
                                     "ASAN_OPTIONS=detect_leaks=0"});
        EXPECT_TRUE(program->Spawned());
        return program;
    }

    // The program's window once its picture has settled.
    bool FindWindow() {
        window_ = 0;
        for (int i = 0; i < 400 && !window_; ++i) {
            // By class: the title is the program's window text.
            window_ = x_.Connection().FindWindowOfClass("patiora");
            if (!window_) {
                std::this_thread::sleep_for(25ms);
            }
        }
        return window_ && x_.Connection().Origin(window_, originX_, originY_) && Settled();
    }

    Screen Capture() {
        Screen s;
        s.pixels = x_.Connection().Capture(window_, s.width, s.height);
        return s;
    }

    // Waits until captures in a row agree and show more than one colour; `unlike`, when given,
    // must differ from the settled picture.
    bool Settled(const std::optional<Screen>& unlike = std::nullopt) {
        // Three captures in a row over a fifth of a second: a move's flight and the program's
        // work after it (its save) are over by then.
        Screen last = Capture();
        int same = 0;
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(100ms);
            Screen now = Capture();
            const bool drawn = !now.pixels.empty() &&
                               std::any_of(now.pixels.begin(), now.pixels.end(),
                                           [&](std::uint32_t p) { return p != now.pixels[0]; });
            same = drawn && now == last && (!unlike || now != *unlike) ? same + 1 : 0;
            if (same == 2) {
                screen_ = std::move(now);
                return true;
            }
            last = std::move(now);
        }
        return false;
    }

    bool SaveScreenshot(const std::string& name) {
        ce::gdi::Surface shot;
        shot.width = screen_.width;
        shot.height = screen_.height;
        shot.pixels = screen_.pixels;
        return ce::headless::SavePng(shot, fs::path(PATIORA_SCREENSHOT_DIR) / name);
    }

    // Device pixels to the X screen's, in the middle of the zoomed pixel.
    std::vector<std::string> At(POINT p) const {
        return {std::to_string(originX_ + p.x * kZoom + kZoom / 2),
                std::to_string(originY_ + p.y * kZoom + kZoom / 2)};
    }

    int Xdo(const std::vector<std::string>& script) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), script.begin(), script.end());
        ChildProcess xdotool(argv, {"DISPLAY=" + x_.Display()});
        return xdotool.Spawned() ? xdotool.Exit(15s) : -1;
    }

    void Drag(POINT from, POINT to) {
        std::vector<std::string> script{"mousemove"};
        const auto add = [&](std::vector<std::string> words) {
            script.insert(script.end(), words.begin(), words.end());
        };
        add(At(from));
        add({"mousedown", "1"});
        for (int step = 1; step <= 6; ++step) {
            add({"mousemove"});
            add(At(
                POINT{from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6}));
            add({"sleep", "0.02"});
        }
        add({"mouseup", "1"});
        EXPECT_EQ(Xdo(script), 0);
    }

    // Seeds the deal as the saved game and answers its first move and what that move leaves,
    // by the engine.
    void SeedTheDeal(engine::SolitaireGame& dealt, engine::FoundMove& move,
                     engine::SolitaireGame& expected) {
        Fortalis(dealt).NewGame(kDeal);
        ASSERT_TRUE(dealt.FindMove(0, false, move));
        ASSERT_NE(move.destination, engine::kAny) << "the deal's first hint is a move";
        SeedSavedGame(dealt);
        std::uint32_t elapsed = 0;
        ASSERT_TRUE(Fortalis(expected).RestoreRecord(dealt.SavedRecord(0), elapsed));
        std::vector<engine::ChangeRecord> changes;
        ASSERT_TRUE(expected.TryMove(move.source, move.destination, changes));
        expected.RunAutomaticEvents(changes);
    }

    // Drags the move's card onto its destination and waits for the picture that follows.
    void DragTheMove(const engine::SolitaireGame& dealt, const engine::FoundMove& move) {
        const Screen before = screen_;
        const engine::CardState& card = dealt.Card(move.source);
        Drag(CardOnScreen(dealt, card.pile, card.position),
             CardOnScreen(dealt, move.destination, -1));
        EXPECT_TRUE(Settled(before)) << "the move was drawn";
    }

    test_support::TempFolder folder_{"e2e"};
    const fs::path& root_ = folder_.Path();
    test_support::XServer x_;
    unsigned long window_ = 0;
    int originX_ = 0;
    int originY_ = 0;
    Screen screen_;
};

TEST_F(GameWindowTest, PlaysTheFirstMoveClosesAndFindsTheSameGameAgain) {
    engine::SolitaireGame dealt;
    engine::FoundMove move;
    engine::SolitaireGame expected;
    ASSERT_NO_FATAL_FAILURE(SeedTheDeal(dealt, move, expected));

    auto program = StartProgram();
    ASSERT_TRUE(FindWindow()) << "the game window did not appear";
    EXPECT_EQ(screen_.width, kScreenWidth * kZoom);
    SaveScreenshot("e2e-dealt.png");
    DragTheMove(dealt, move);
    kill(program->pid(), SIGTERM);  // as a logout closes it: the program saves
    EXPECT_EQ(program->Exit(15s), 0);

    engine::SolitaireGame played;
    ASSERT_TRUE(ReadSavedGame(Fortalis(played))) << "the close saved the game";
    EXPECT_EQ(played.GameHistory().Count(), expected.GameHistory().Count());
    EXPECT_EQ(played.SavedRecord(0), expected.SavedRecord(0)) << "the drag made the first move";

    program = StartProgram();
    ASSERT_TRUE(FindWindow());
    EXPECT_TRUE(SaveScreenshot("e2e-restored.png"));
    kill(program->pid(), SIGINT);  // Ctrl+C closes it the same way
    EXPECT_EQ(program->Exit(15s), 0);

    engine::SolitaireGame again;
    ASSERT_TRUE(ReadSavedGame(Fortalis(again)));
    EXPECT_EQ(again.SavedRecord(0), expected.SavedRecord(0))
        << "the second start restored the same game";
}

}  // namespace

namespace {

// A first start holds what the installer and the start write until the first picture is up, and
// commits it then: a kill once the window shows finds all of it on disk.
TEST_F(GameWindowTest, AKillAfterTheFirstPictureOfAFirstStartFindsItsInstallationAndDeal) {
    auto program = StartProgram();
    ASSERT_TRUE(FindWindow()) << "the game window did not appear";
    kill(program->pid(), SIGKILL);
    EXPECT_EQ(program->Exit(), -1) << "killed, not ended";

    OpenDeviceRegistry();
    EXPECT_TRUE(ReadValue(kBase + u"\\InstallDir", u"InstallDir")) << "the install record";
    EXPECT_EQ(ReadValue(kBase + u"\\prefs", u"failed"), std::vector<BYTE>{1}) << "the run marker";
    EXPECT_TRUE(ReadValue(kBase + u"\\gameState\\Fortalis", u"data")) << "the new deal";
    ce::registry::CloseDatabase();
}

// A kill gives the program no chance to save: what it saved after the move is what is left.
TEST_F(GameWindowTest, AKillAfterAMoveLeavesThatMoveSaved) {
    engine::SolitaireGame dealt;
    engine::FoundMove move;
    engine::SolitaireGame expected;
    ASSERT_NO_FATAL_FAILURE(SeedTheDeal(dealt, move, expected));

    auto program = StartProgram();
    ASSERT_TRUE(FindWindow()) << "the game window did not appear";
    DragTheMove(dealt, move);
    kill(program->pid(), SIGKILL);
    EXPECT_EQ(program->Exit(), -1) << "killed, not ended";

    engine::SolitaireGame played;
    ASSERT_TRUE(ReadSavedGame(Fortalis(played))) << "the game was saved after the move";
    EXPECT_EQ(played.SavedRecord(0), expected.SavedRecord(0));
}

}  // namespace
