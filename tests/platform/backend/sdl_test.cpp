// The SDL backend in a real X server (Xvfb): the screen scaled with whole pixels, the mouse as
// the stylus in device coordinates, keys and characters, and the host's ways of closing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "temp_folder.h"
#include "x_server.h"

namespace {

using namespace std::chrono_literals;

using Child = test_support::ChildProcess;

// The probe's next line that is not "painted".
std::string Event(Child& probe) {
    std::string line = probe.Line();
    while (line == "painted") {
        line = probe.Line();
    }
    return line;
}

int RunTool(std::vector<std::string> argv, const std::string& display) {
    Child c(std::move(argv), {"DISPLAY=" + display});
    return c.Spawned() ? c.Exit() : -1;
}

class SdlBackend : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test_support::XServer::Installed()) {
            GTEST_SKIP() << "no Xvfb";
        }
        ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
        display_ = server_.Display();
        x_ = &server_.Connection();
    }

    std::unique_ptr<Child> StartProbe() {
        auto probe = std::make_unique<Child>(
            std::vector<std::string>{PROBE_PATH},
            std::vector<std::string>{"DISPLAY=" + display_, "CE_ZOOM=2", "CE_DEVICE=qvga",
                                     "CE_DEVICE_ROOT=" + root_.string(),
                                     "ASAN_OPTIONS=detect_leaks=0"});
        EXPECT_EQ(probe->Line(), "painted");
        return probe;
    }

    unsigned long ProbeWindow() {
        for (int i = 0; i < 100; ++i) {
            if (unsigned long w = x_->FindWindow("SdlProbe")) {
                return w;
            }
            std::this_thread::sleep_for(50ms);
        }
        return 0;
    }

    test_support::XServer server_;
    std::string display_;
    test_support::XDisplay* x_ = nullptr;
    test_support::TempFolder folder_{"sdl"};
    const std::filesystem::path& root_ = folder_.Path();
};

TEST_F(SdlBackend, ShowsTheScreenAndTakesStylusAndKeys) {
    auto probe = StartProbe();
    const unsigned long w = ProbeWindow();
    ASSERT_TRUE(w);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(x_->Size(w, width, height));
    EXPECT_EQ(width, 480) << "240 device pixels at zoom 2";
    EXPECT_EQ(height, 640);

    // The red square of device pixels 20..39 covers window pixels 40..79: whole pixels, no blur.
    struct Case {
        int x, y;
        unsigned long colour;
    };
    bool shown = false;
    for (int i = 0; i < 40 && !shown; ++i) {
        shown = x_->Pixel(w, 50, 50) == 0xFF0000;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(shown) << "the screen was presented";
    for (const Case& c : {Case{39, 39, 0xFFFFFF}, Case{40, 40, 0xFF0000}, Case{79, 79, 0xFF0000},
                          Case{80, 80, 0xFFFFFF}, Case{300, 500, 0xFFFFFF}}) {
        EXPECT_EQ(x_->Pixel(w, c.x, c.y), c.colour) << c.x << "," << c.y;
    }

    const std::string id = std::to_string(w);
    ASSERT_EQ(
        RunTool({"xdotool", "mousemove", "--window", id, "101", "61", "click", "1"}, display_), 0);
    EXPECT_EQ(Event(*probe), "down 50 30") << "window pixels halved to device pixels";
    EXPECT_EQ(Event(*probe), "up 50 30");

    ASSERT_EQ(
        RunTool({"xdotool", "key", "--window", id, "a", "Return", "ctrl+a", "Left", "5"}, display_),
        0);
    for (const char* expected : {"key 65", "char 97", "key 13", "char 13", "key 17", "key 65",
                                 "char 1", "key 37", "key 53", "char 53"}) {
        EXPECT_EQ(Event(*probe), expected);
    }

    // Closing the host window is closing the program's window.
    x_->AskToClose(w);
    EXPECT_EQ(Event(*probe), "close");
    EXPECT_EQ(probe->Exit(), 3);
}

TEST_F(SdlBackend, TerminationSignalsCloseTheProgram) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        auto probe = StartProbe();
        kill(probe->pid(), signal);
        EXPECT_EQ(Event(*probe), "close") << signal;
        EXPECT_EQ(probe->Exit(), 3) << signal;
    }
}

}  // namespace
