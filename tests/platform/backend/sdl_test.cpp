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
#include "x_display.h"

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

// The probe's next event that is not a press of Shift or Ctrl.
std::string AfterModifiers(Child& probe) {
    std::string line = Event(probe);
    while (line == "key 16" || line == "key 17") {
        line = Event(probe);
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
        // Xvfb tells the display it chose on the descriptor it is given.
        xvfb_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24",
                                     "-nolisten", "tcp"},
            std::vector<std::string>{}, 3);
        if (!xvfb_->Spawned()) {
            GTEST_SKIP() << "no Xvfb";
        }
        const std::string number = xvfb_->Line();
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
        x_ = std::make_unique<ce::testing::XDisplay>(display_);
        ASSERT_TRUE(x_->Open());
        root_ = std::filesystem::temp_directory_path() / ("ce-sdl-" + std::to_string(getpid()));
    }
    void TearDown() override {
        x_.reset();
        std::filesystem::remove_all(root_);
    }

    // The probe at `zoom` (none: the zoom it chooses), reading its standard output, or its
    // standard error when `errors`.
    std::unique_ptr<Child> StartProbe(const std::string& zoom = "2", bool errors = false) {
        std::vector<std::string> env{"DISPLAY=" + display_, "CE_DEVICE=qvga",
                                     "CE_DEVICE_ROOT=" + root_.string(),
                                     "ASAN_OPTIONS=detect_leaks=0"};
        if (!zoom.empty()) {
            env.push_back("CE_ZOOM=" + zoom);
        }
        auto probe = std::make_unique<Child>(std::vector<std::string>{PROBE_PATH}, env,
                                             errors ? STDERR_FILENO : STDOUT_FILENO);
        if (!errors) {
            EXPECT_EQ(probe->Line(), "painted");
        }
        return probe;
    }

    // Waits until the window has this size.
    bool SizeBecomes(unsigned long w, int width, int height) {
        int now_width = 0;
        int now_height = 0;
        for (int i = 0; i < 40; ++i) {
            if (x_->Size(w, now_width, now_height) && now_width == width && now_height == height) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "window is " << now_width << "x" << now_height << ", not " << width << "x"
                      << height;
        return false;
    }

    // Waits until the window pixel has this colour.
    bool PixelBecomes(unsigned long w, int x, int y, unsigned long colour) {
        for (int i = 0; i < 40; ++i) {
            if (x_->Pixel(w, x, y) == colour) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << x << "," << y << " is " << std::hex << x_->Pixel(w, x, y);
        return false;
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

    std::unique_ptr<Child> xvfb_;
    std::string display_;
    std::unique_ptr<ce::testing::XDisplay> x_;
    std::filesystem::path root_;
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
    ASSERT_TRUE(PixelBecomes(w, 50, 50, 0xFF0000)) << "the screen was presented";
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

TEST_F(SdlBackend, ZoomKeysAndResizingKeepWholePixelsAndTheZoomIsRemembered) {
    constexpr unsigned long kTaskbarBlue = 0x0050A8;
    auto probe = StartProbe();
    const unsigned long w = ProbeWindow();
    ASSERT_TRUE(w);
    const std::string id = std::to_string(w);

    // Zoom 1 is as small as the window gets; zoom 2 is the largest that fits 1024x768.
    ASSERT_EQ(RunTool({"xdotool", "key", "--window", id, "ctrl+minus", "ctrl+minus"}, display_), 0);
    ASSERT_TRUE(SizeBecomes(w, 240, 320));
    EXPECT_TRUE(PixelBecomes(w, 20, 20, 0xFF0000));
    EXPECT_EQ(x_->Pixel(w, 40, 40), 0xFFFFFFu);
    ASSERT_EQ(RunTool({"xdotool", "key", "--window", id, "ctrl+plus", "ctrl+equal", "ctrl+plus"},
                      display_),
              0);
    ASSERT_TRUE(SizeBecomes(w, 480, 640));

    // A larger window keeps zoom 2, centred on the taskbar's colour: the screen starts at
    // (60, 30) and the square of device pixels 20..39 covers 100..179 x 70..109.
    ASSERT_EQ(RunTool({"xdotool", "windowsize", id, "600", "700"}, display_), 0);
    ASSERT_TRUE(SizeBecomes(w, 600, 700));
    ASSERT_TRUE(PixelBecomes(w, 5, 5, kTaskbarBlue));
    struct Case {
        int x, y;
        unsigned long colour;
    };
    for (const Case& c :
         {Case{59, 300, kTaskbarBlue}, Case{540, 300, kTaskbarBlue}, Case{300, 29, kTaskbarBlue},
          Case{300, 670, kTaskbarBlue}, Case{60, 30, 0xFFFFFF}, Case{99, 69, 0xFFFFFF},
          Case{100, 70, 0xFF0000}, Case{139, 109, 0xFF0000}, Case{140, 110, 0xFFFFFF}}) {
        EXPECT_EQ(x_->Pixel(w, c.x, c.y), c.colour) << c.x << "," << c.y;
    }
    ASSERT_EQ(
        RunTool({"xdotool", "mousemove", "--window", id, "161", "91", "click", "1"}, display_), 0);
    // The zoom keys reached the program as Ctrl and Shift alone, typing nothing.
    EXPECT_EQ(AfterModifiers(*probe), "down 50 30") << "the mouse in the centred screen";
    EXPECT_EQ(AfterModifiers(*probe), "up 50 30");
    ASSERT_EQ(RunTool({"xdotool", "key", "--window", id, "ctrl+minus"}, display_), 0);
    ASSERT_TRUE(SizeBecomes(w, 240, 320));
    x_->AskToClose(w);
    EXPECT_EQ(AfterModifiers(*probe), "close");
    EXPECT_EQ(probe->Exit(), 3);

    // Without CE_ZOOM the next start opens at the zoom it closed with.
    probe = StartProbe("");
    const unsigned long again = ProbeWindow();
    ASSERT_TRUE(again);
    EXPECT_TRUE(SizeBecomes(again, 240, 320));
    x_->AskToClose(again);
    EXPECT_EQ(Event(*probe), "close");
}

TEST_F(SdlBackend, ZoomBeyondTheScreenIsClamped) {
    auto probe = StartProbe("4", true);
    EXPECT_EQ(probe->Line(), "SdlProbe: CE_ZOOM=4 does not fit the screen; using zoom 2 instead");
    const unsigned long w = ProbeWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(SizeBecomes(w, 480, 640));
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
