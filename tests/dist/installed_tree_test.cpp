// The installed tree: `cmake --install` into a staging folder (DESTDIR), moved elsewhere as a
// relocated prefix, and the installed programs run from there on the headless device and in a
// real X server.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ce/registry.h"
#include "ce/windows.h"
#include "child_process.h"
#include "device/headless.h"
#include "device/registry_session.h"
#include "temp_folder.h"
#include "x_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Child = test_support::ChildProcess;

// Class name by which RunUntilShown finds the main window, unless a test waits for another window.
constexpr char16_t kMainWindowClass[] = u"TheWnd:FortalisVelmoraMainWindow";
constexpr char16_t kGameKey[] = u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis";

// The file names in a folder, sorted because directory iteration has no fixed order and the tests
// compare whole lists. The error code keeps a missing folder from throwing: it gives an empty
// list, the same as an empty folder.
std::vector<std::string> SkinsIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a fresh install for each test, so a test may delete files from its prefix without touching
// the others. Programs run as child processes, and this process joins their device folder to look
// at windows and the registry.
class InstalledTree : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        const fs::path stage = root_ / "stage";
        // DESTDIR puts the configured prefix below the stage folder, so nothing is written to the
        // real one. The quotes keep paths with spaces whole in the shell.
        const std::string install =
            "DESTDIR='" + stage.string() + "' cmake --install '" BUILD_DIR "' >/dev/null";
        ASSERT_EQ(std::system(install.c_str()), 0);
        // Wherever the prefix is moved, the programs find what they need from their own place.
        prefix_ = root_ / "moved";
        // The leading slash has to go, because joining a path with an absolute one discards the
        // left side: a prefix of /usr/local must become stage/usr/local.
        fs::rename(stage / fs::path(INSTALL_PREFIX).relative_path(), prefix_);
    }
    void TearDown() override {
        // Lets go of the registry in the test's folder and puts this process back on a default
        // device, while the folder member still exists.
        ce::registry::CloseDatabase();
        ce::headless::Start();
    }

    // Runs an installed program on the headless device in `device` until a window of `windowClass`
    // is up (or 20 s have passed), then closes it as a logout does. Answers its exit code.
    int RunUntilShown(const std::string& program, const std::string& profile,
                      const fs::path& device, const char16_t* windowClass = kMainWindowClass) {
        Child child({(prefix_ / "games" / program).string()},
                    {"CE_BACKEND=headless", "CE_DEVICE_ROOT=" + device.string(),
                     "ASAN_OPTIONS=detect_leaks=0"});
        EXPECT_TRUE(child.Spawned());
        // This process, on the same device, sees the program's window through the device.
        ce::headless::Start(profile, device);
        for (int i = 0; i < 400 && !FindWindowW(windowClass, nullptr); ++i) {
            std::this_thread::sleep_for(50ms);
        }
        // Releases the registry in this process before the program is told to close, since the
        // program saves into the same device folder on its way out.
        ce::registry::CloseDatabase();
        kill(child.pid(), SIGTERM);
        return child.Exit();
    }

    // Looks for the saved game's key in the current user's registry on the device this process was
    // last started on, so RunUntilShown has to come first. Only the key's presence counts, not its
    // contents. The database is closed again so that it isn't held open into the next run.
    bool HasSavedGame() {
        HKEY key = nullptr;
        const std::u16string path = std::u16string(kGameKey) + u"\\gameState\\Fortalis";
        const bool found =
            RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (found) {
            RegCloseKey(key);
        }
        ce::registry::CloseDatabase();
        return found;
    }

    test_support::TempFolder folder_{"installed"};
    // A reference into folder_, which therefore has to be declared, and so constructed, before it.
    const fs::path& root_ = folder_.Path();
    fs::path prefix_;
};

TEST_F(InstalledTree, HoldsTheProgramsTheirSkinsAndTheDesktopFiles) {
    for (const char* file :
         {"games/patiora", "games/patiora-vga", "games/patiora-cli",
          "share/applications/patiora.desktop", "share/applications/patiora-vga.desktop",
          "share/metainfo/org.patiora.patiora.metainfo.xml",
          "share/icons/hicolor/scalable/apps/patiora.svg", "share/man/man6/patiora.6.gz",
          "share/man/man6/patiora-vga.6.gz", "share/man/man6/patiora-cli.6.gz",
          "share/doc/patiora/copyright", "share/doc/patiora/changelog.gz"}) {
        EXPECT_TRUE(fs::exists(prefix_ / file)) << file;
    }
#ifdef PATIORA_INSTALLS_SOLVER
    // Checked only in builds that install the solver, as the others have neither file.
    EXPECT_TRUE(fs::exists(prefix_ / "games/patiora-solve"));
    EXPECT_TRUE(fs::exists(prefix_ / "share/man/man6/patiora-solve.6.gz"));
#endif
    for (const char* size : {"16", "32", "48", "64", "128", "256"}) {
        EXPECT_TRUE(fs::exists(prefix_ / "share/icons/hicolor" / (std::string(size) + "x" + size) /
                               "apps/patiora.png"))
            << size;
    }
    for (const std::string screenClass : {"240", "320", "480"}) {
        // Compares the whole list, so an extra file fails as much as a missing one. The expected
        // names are in sorted order, as SkinsIn returns them.
        EXPECT_EQ(SkinsIn(prefix_ / "share/patiora/skins" / screenClass),
                  (std::vector<std::string>{"VelmoraKVskn_classic_" + screenClass + ".skn",
                                            "VelmoraKVskn_fourcolour_" + screenClass + ".skn"}));
    }
}

TEST_F(InstalledTree, EachProgramPlaysWithTheSkinsOfItsOwnPrefix) {
    struct Case {
        const char* program;
        const char* profile;
        const char* screenClass;
    };
    for (const Case& c : {Case{"patiora", "qvga", "240"}, Case{"patiora-vga", "vga", "480"}}) {
        SCOPED_TRACE(c.program);
        // A device folder for each program, so the skins and the saved game found afterwards can't
        // come from the other one's run.
        const fs::path device = root_ / c.profile;
        EXPECT_EQ(RunUntilShown(c.program, c.profile, device), 0);
        const std::string suffix = std::string("_") + c.screenClass + ".skn";
        // The program itself puts the skins on its device. Finding just the two of its own screen
        // class, such as those ending in _240.skn for patiora, shows which set it took.
        EXPECT_EQ(SkinsIn(device / "fs/Program Files/Shared Data/Skins"),
                  (std::vector<std::string>{"VelmoraKVskn_classic" + suffix,
                                            "VelmoraKVskn_fourcolour" + suffix}));
        EXPECT_TRUE(HasSavedGame()) << "the program ran with its cards and saved on the close";
    }
}

TEST_F(InstalledTree, WithoutItsSkinsAProgramDoesNotBorrowTheBuildsOwn) {
    // Leaves the installed program with no skins in its prefix. If it looked in the build's
    // folders as well, skins would still turn up on the device.
    fs::remove_all(prefix_ / "share/patiora/skins");
    const fs::path device = root_ / "qvga";
    // The message is "No Skins".
    RunUntilShown("patiora", "qvga", device, u"MessageBox");
    // Checked apart from the list, because SkinsIn also answers an empty list for a folder that
    // doesn't exist.
    EXPECT_TRUE(fs::is_directory(device / "fs/Program Files/Shared Data/Skins"));
    EXPECT_TRUE(SkinsIn(device / "fs/Program Files/Shared Data/Skins").empty());
}

// The window's class, as a desktop groups windows under their menu entries.
TEST_F(InstalledTree, TheWindowClassIsTheOneTheDesktopEntryNames) {
    if (!test_support::XServer::Installed() ||
        test_support::CommandOutput("command -v xprop").empty()) {
        GTEST_SKIP() << "no Xvfb or xprop";
    }
    test_support::XServer server;
    ASSERT_TRUE(server.Start());
    const std::string& display = server.Display();
    for (const std::string program : {"patiora", "patiora-vga"}) {
        SCOPED_TRACE(program);
        std::ifstream entry(prefix_ / "share/applications" / (program + ".desktop"));
        std::string wmClass;
        for (std::string line; std::getline(entry, line);) {
            // A search that may match only at position 0 is a test for the start of the line. The
            // key with its equals sign is 15 characters long, so the rest of the line is the
            // class.
            if (line.rfind("StartupWMClass=", 0) == 0) {
                wmClass = line.substr(15);
            }
        }
        ASSERT_FALSE(wmClass.empty());

        Child game({(prefix_ / "games" / program).string()},
                   {"DISPLAY=" + display, "CE_ZOOM=1", "SDL_VIDEODRIVER=x11",
                    "CE_DEVICE_ROOT=" + (root_ / program).string(), "ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_TRUE(game.Spawned());
        // The top-level windows of the X server, and the class of the one that has a class.
        const std::string x = "DISPLAY=" + display + " ";
        std::string shown;
        std::string tree;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // The window appears some time after the process starts, so the list of windows is asked
        // for again until one has a class or 30 seconds are over.
        while (shown.empty() && std::chrono::steady_clock::now() < deadline) {
            tree = test_support::CommandOutput(x + "xwininfo -root -children");
            std::istringstream windows(tree);
            for (std::string word; windows >> word;) {
                // Window ids are the words of the xwininfo output that begin with 0x; the other
                // words are skipped.
                if (word.rfind("0x", 0) == 0) {
                    const std::string property = test_support::CommandOutput(
                        x + "xprop -id " + word + " WM_CLASS 2>/dev/null");
                    // xprop prints an equals sign only when the window has the property, so
                    // windows without a class are passed over.
                    if (property.find('=') != std::string::npos) {
                        shown = property;
                    }
                }
            }
            std::this_thread::sleep_for(50ms);
        }
        // WM_CLASS holds two strings, the instance name and then the class. The first must be the
        // program's name and the second the one from the desktop entry; the line break at the end
        // belongs to xprop's output.
        EXPECT_EQ(shown, "WM_CLASS(STRING) = \"" + program + "\", \"" + wmClass + "\"\n")
            << "windows: " << tree;
        kill(game.pid(), SIGTERM);
        EXPECT_EQ(game.Exit(), 0);
    }
}

}  // namespace
