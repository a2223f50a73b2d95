// The real `patiora` executable on a real X server (Xvfb), played with xdotool: a few drags and a
// tap, a close, a second start that finds the same game, and a screenshot of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ce/errors.h"
#include "ce/registry.h"
#include "device/device.h"
#include "device/headless.h"
#include "device/registry_session.h"
#include "device/surface.h"
#include "engine/card_metrics.h"
#include "engine/solitaire_game.h"
#include "games/builtin_definitions.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kZoom = 2;
constexpr int kTaskbar = 26;  // device pixels above the play area

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) {
        return -1;
    }
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// An X server of its own, writing its screen into a file the test can read.
class XServer {
  public:
    bool Start(const fs::path& fbdir) {
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x800x24",
                      "-fbdir", fbdir.string(), "-nolisten", "tcp"},
                     {});
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (pid_ < 0 || number.empty()) {
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            WaitExit(pid_);
        }
    }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Window {
    std::string id;
    int x = 0;
    int y = 0;
};

class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool")) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        std::string pattern = (fs::temp_directory_path() / "patiora-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "fb");
        ASSERT_TRUE(x_.Start(root_ / "fb"));
    }
    void TearDown() override {
        ce::registry::CloseDatabase();
        if (!root_.empty()) {
            fs::remove_all(root_);
        }
    }

    pid_t StartProgram() {
        return Spawn({PATIORA_EXECUTABLE},
                     {"DISPLAY=" + x_.Display(), "CE_DEVICE_ROOT=" + (root_ / "device").string(),
                      "CE_ZOOM=" + std::to_string(kZoom), "SDL_VIDEODRIVER=x11",
                      // the host's desktop libraries keep a few blocks to the end
                      "ASAN_OPTIONS=detect_leaks=0"});
    }

    std::string Xdo(const std::string& arguments) {
        return Output("DISPLAY=" + x_.Display() + " xdotool " + arguments + " 2>/dev/null");
    }

    std::optional<Window> FindWindow() {
        for (int i = 0; i < 200; ++i) {
            std::istringstream ids(Xdo("search --name '^patiora$'"));
            std::string id;
            if (ids >> id) {
                std::this_thread::sleep_for(500ms);  // let it draw its first picture
                Window w{id};
                const std::string geometry = Xdo("getwindowgeometry --shell " + id);
                std::istringstream lines(geometry);
                for (std::string line; std::getline(lines, line);) {
                    if (line.rfind("X=", 0) == 0) {
                        w.x = std::stoi(line.substr(2));
                    } else if (line.rfind("Y=", 0) == 0) {
                        w.y = std::stoi(line.substr(2));
                    }
                }
                return w;
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    // Device screen coordinates to the X screen.
    std::string At(const Window& w, int x, int y) {
        return std::to_string(w.x + x * kZoom + 1) + " " + std::to_string(w.y + y * kZoom + 1);
    }

    void DragCard(const Window& w, int fromX, int fromY, int toX, int toY) {
        std::string script = "mousemove " + At(w, fromX, fromY) + " mousedown 1 ";
        for (int step = 1; step <= 6; ++step) {
            script += "mousemove " +
                      At(w, fromX + (toX - fromX) * step / 6, fromY + (toY - fromY) * step / 6) +
                      " sleep 0.02 ";
        }
        script += "mouseup 1 sleep 0.15";
        Xdo(script);
    }

    void Tap(const Window& w, int x, int y) {
        Xdo("mousemove " + At(w, x, y) + " click 1 sleep 0.3");
    }

    struct Saved {
        std::vector<std::uint8_t> record;
        std::uint32_t gameNumber = 0;
    };
    Saved ReadSavedGame() {
        ce::registry::CloseDatabase();
        ce::device::ConfigureForTesting(*ce::device::FindProfile("qvga"), root_ / "device");
        Saved saved;
        const std::u16string base = u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis";
        saved.record = Value(base + u"\\gameState\\Fortalis", u"data");
        const std::vector<std::uint8_t> number = Value(base + u"\\prefs", u"curGameNumber");
        if (number.size() == 4) {
            saved.gameNumber = number[0] | number[1] << 8 | number[2] << 16 |
                               static_cast<std::uint32_t>(number[3]) << 24;
        }
        ce::registry::CloseDatabase();
        return saved;
    }

    static std::vector<std::uint8_t> Value(const std::u16string& path, const char16_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
            return {};
        }
        DWORD size = 0;
        DWORD type = 0;
        RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
        std::vector<std::uint8_t> bytes(size);
        if (RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) {
            bytes.clear();
        }
        RegCloseKey(key);
        return bytes;
    }

    // The screen Xvfb keeps as an XWD file, cut to the program's window.
    bool Capture(const Window& w, ce::gdi::Surface& shot) {
        std::ifstream in(root_ / "fb" / "Xvfb_screen0", std::ios::binary);
        std::vector<std::uint8_t> xwd((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        const auto field = [&](std::size_t i) -> std::uint32_t {
            if (xwd.size() < (i + 1) * 4) {
                return 0;
            }
            const std::uint8_t* p = &xwd[i * 4];
            return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        };
        const std::uint32_t headerSize = field(0);
        const std::uint32_t width = field(4);
        const std::uint32_t height = field(5);
        const std::uint32_t bitsPerPixel = field(11);
        const std::uint32_t bytesPerLine = field(12);
        const std::uint32_t colours = field(19);
        const std::size_t pixels = headerSize + static_cast<std::size_t>(colours) * 12;
        if (bitsPerPixel != 32 ||
            xwd.size() < pixels + static_cast<std::size_t>(bytesPerLine) * height) {
            return false;
        }
        shot.width = 240 * kZoom;
        shot.height = 320 * kZoom;
        shot.pixels.assign(static_cast<std::size_t>(shot.width) * shot.height, 0);
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const int sx = w.x + x;
                const int sy = w.y + y;
                if (sx < 0 || sy < 0 || sx >= static_cast<int>(width) ||
                    sy >= static_cast<int>(height)) {
                    continue;
                }
                const std::uint8_t* p = &xwd[pixels + static_cast<std::size_t>(sy) * bytesPerLine +
                                             static_cast<std::size_t>(sx) * 4];
                shot.Row(y)[x] = p[0] | p[1] << 8 | p[2] << 16;
            }
        }
        return true;
    }

    bool SaveScreenshot(const Window& w, const fs::path& file) {
        ce::gdi::Surface shot;
        return Capture(w, shot) && ce::headless::SavePng(shot, file);
    }

    // The piles as shown: the play area without the two clocks.
    std::vector<std::uint32_t> Piles(const Window& w) {
        ce::gdi::Surface shot;
        if (!Capture(w, shot)) {
            return {};
        }
        return {shot.pixels.begin() + kTaskbar * kZoom * shot.width,
                shot.pixels.begin() + 250 * kZoom * shot.width};
    }

    fs::path root_;
    XServer x_;
};

// The cards of a saved record as the engine restores them, and its history.
struct GameShown {
    std::vector<engine::CardState> cards;
    std::uint32_t moves = 0;
    bool operator==(const GameShown&) const = default;
};
std::optional<GameShown> Restore(const std::vector<std::uint8_t>& record) {
    engine::SolitaireGame game;
    if (!game.LoadDefinition(BuiltinDefinition(0), engine::kQvgaCardMetrics)) {
        return std::nullopt;
    }
    std::uint32_t elapsed = 0;
    if (!game.RestoreRecord(record, elapsed)) {
        return std::nullopt;
    }
    return GameShown{{game.Cards().begin(), game.Cards().end()}, game.GameHistory().Count()};
}

TEST_F(GameWindowTest, PlaysClosesAndFindsTheSameGameAgain) {
    pid_t program = StartProgram();
    ASSERT_GT(program, 0);
    std::optional<Window> window = FindWindow();
    ASSERT_TRUE(window) << "the game window did not appear";
    SaveScreenshot(*window, fs::path(PATIORA_SCREENSHOT_DIR) / "e2e-dealt.png");

    // Top cards of the eight tableau piles lie around y = 44 + 5 * 13 + 17 in the play area,
    // the four foundations at y = 20 from x = 135 on. Drag top cards onto the foundations and
    // onto other piles until two moves changed the piles; a deal that offers none of these
    // is replaced through the menu's "New Game".
    const int topY = kTaskbar + 44 + 5 * 13 + 8;
    const int foundationY = kTaskbar + 20;
    int moves = 0;
    int attempts = 0;
    const auto drag = [&](int fromX, int fromY, int toX, int toY) {
        if (moves >= 2 || ++attempts > 150) {
            return;
        }
        const std::vector<std::uint32_t> before = Piles(*window);
        DragCard(*window, fromX, fromY, toX, toY);
        moves += Piles(*window) != before ? 1 : 0;
    };
    for (int deal = 0; deal < 8 && moves < 2 && attempts <= 150; ++deal) {
        for (int from = 0; from < 8; ++from) {
            for (int foundation = 0; foundation < 4; ++foundation) {
                drag(15 + 30 * from, topY, 135 + 30 * foundation, foundationY);
            }
            for (int to = 1; to < 8; to += 2) {
                drag(15 + 30 * from, topY, 15 + 30 * ((from + to) % 8), topY);
            }
        }
        if (moves == 0) {
            Tap(*window, 96, 320 - 13);  // the menu button, then "New Game"
            Xdo("key Down Return sleep 0.5");
        }
    }
    EXPECT_GT(moves, 0);
    Tap(*window, 135, kTaskbar + 20);
    kill(program, SIGTERM);  // as a logout closes it: the program saves
    EXPECT_EQ(WaitExit(program), 0);

    const Saved first = ReadSavedGame();
    ASSERT_FALSE(first.record.empty()) << "the close saved the game";
    const std::optional<GameShown> played = Restore(first.record);
    ASSERT_TRUE(played);
    EXPECT_GT(played->moves, 0u) << "the drags made moves";

    program = StartProgram();
    ASSERT_GT(program, 0);
    window = FindWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(SaveScreenshot(*window, fs::path(PATIORA_SCREENSHOT_DIR) / "e2e-restored.png"));
    kill(program, SIGINT);  // Ctrl+C closes it the same way
    EXPECT_EQ(WaitExit(program), 0);

    const Saved second = ReadSavedGame();
    EXPECT_EQ(second.gameNumber, first.gameNumber);
    EXPECT_EQ(Restore(second.record), played) << "the second start restored the same game";
}

}  // namespace
