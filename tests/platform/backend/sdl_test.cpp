// The SDL backend in a real X server (Xvfb): the screen scaled with whole pixels, the mouse as
// the stylus in device coordinates, keys and characters, and the host's ways of closing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        if (!test_support::XServer::Installed()) {
            GTEST_SKIP() << "no Xvfb";
        }
        ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
        display_ = server_.Display();
        x_ = &server_.Connection();
    }

    // The probe at `zoom` (none: the zoom it chooses), reading its standard output, or its
    // standard error when `errors`; with `errorFile`, its standard error goes there.
    std::unique_ptr<Child> StartProbe(const std::string& zoom = "2", bool errors = false,
                                      const std::filesystem::path& errorFile = {}) {
        std::vector<std::string> argv{PROBE_PATH};
        if (!errorFile.empty()) {
            argv = {"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", PROBE_PATH, errorFile.string()};
        }
        std::vector<std::string> env{"DISPLAY=" + display_, "CE_DEVICE=qvga",
                                     "CE_DEVICE_ROOT=" + root_.string(),
                                     "ASAN_OPTIONS=detect_leaks=0"};
        if (!zoom.empty()) {
            env.push_back("CE_ZOOM=" + zoom);
        }
        auto probe =
            std::make_unique<Child>(std::move(argv), env, errors ? STDERR_FILENO : STDOUT_FILENO);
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

    // The probe's window, found by its title: the text of the probe's own window.
    unsigned long ProbeWindow(const std::string& title = "Probe") {
        for (int i = 0; i < 100; ++i) {
            if (unsigned long w = x_->FindWindow(title)) {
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

TEST_F(SdlBackend, FocusAndMinimisingAreTheProgramsActivation) {
    auto probe = StartProbe();
    const unsigned long w = ProbeWindow();
    ASSERT_TRUE(w);
    const unsigned long other = x_->MakeWindow();
    x_->Focus(w);
    x_->Focus(other);
    EXPECT_EQ(Event(*probe), "active 0") << "another window took the focus";
    x_->Focus(w);
    EXPECT_EQ(Event(*probe), "active 1");
    x_->SetHidden(w, true);
    EXPECT_EQ(Event(*probe), "active 0") << "minimised";
    x_->SetHidden(w, false);
    EXPECT_EQ(Event(*probe), "active 1") << "restored, with the focus";
    x_->Focus(other);
    EXPECT_EQ(Event(*probe), "active 0");
    // The click that brings the window back is the program's too.
    ASSERT_EQ(
        RunTool({"xdotool", "mousemove", "--window", std::to_string(w), "101", "61"}, display_), 0);
    x_->FocusAndClick(w, 101, 61);
    EXPECT_EQ(Event(*probe), "active 1");
    EXPECT_EQ(Event(*probe), "down 50 30");
    EXPECT_EQ(Event(*probe), "up 50 30");
    x_->AskToClose(w);
    EXPECT_EQ(Event(*probe), "close");
    EXPECT_EQ(probe->Exit(), 3);
}

TEST_F(SdlBackend, TheTitleAndIconAreThoseOfTheProgramsWindow) {
    auto probe = StartProbe();
    const unsigned long w = ProbeWindow();
    ASSERT_TRUE(w) << "titled with its window's text";
    int width = 0;
    int height = 0;
    unsigned long middle = 0;
    ASSERT_TRUE(x_->Icon(w, width, height, middle)) << "the window class's icon";
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(middle >> 24, 0xFFu) << "opaque inside the icon's mask";
    ASSERT_EQ(RunTool({"xdotool", "key", "--window", std::to_string(w), "r"}, display_), 0);
    EXPECT_EQ(ProbeWindow("Renamed"), w) << "the title follows SetWindowTextW";
    x_->AskToClose(w);
    EXPECT_EQ(probe->Exit(), 3);
}

TEST_F(SdlBackend, BeepsWithoutASoundDeviceSaySilentlyNothing) {
    const std::filesystem::path errors = root_.string() + "-stderr";
    {
        auto probe = StartProbe("2", false, errors);
        const unsigned long w = ProbeWindow();
        ASSERT_TRUE(w);
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(RunTool({"xdotool", "key", "--window", std::to_string(w), "b"}, display_), 0);
            EXPECT_EQ(Event(*probe), "key 66");
            EXPECT_EQ(Event(*probe), "char 98");
            EXPECT_EQ(Event(*probe), "beeped");
        }
        x_->AskToClose(w);
        EXPECT_EQ(probe->Exit(), 3);
    }
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "") << "standard error stays clean";
    std::filesystem::remove(errors);
}

}  // namespace
