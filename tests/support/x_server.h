// An X server of a test's own (Xvfb) and what tests ask of it directly, kept apart from the
// tests so that the X headers' macros meet no other code.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace test_support {

// A connection to an X server, for looking at windows and their pixels.
class XDisplay {
  public:
    // Connects, trying again until the server accepts (it may still be starting) or `patience`
    // has run out.
    explicit XDisplay(const std::string& name,
                      std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    bool Open() const { return display_ != nullptr; }

    // The top-level window with this title, or 0.
    unsigned long FindWindow(const std::string& title);
    bool Size(unsigned long window, int& width, int& height);
    // The window's top-left on the screen.
    bool Origin(unsigned long window, int& x, int& y);
    // 0x00RRGGBB of a window pixel.
    unsigned long Pixel(unsigned long window, int x, int y);
    // The whole window in one read, 0x00RRGGBB row after row from the top; empty on failure.
    std::vector<std::uint32_t> Capture(unsigned long window, int& width, int& height);
    // What a window manager sends when the user closes the window.
    void AskToClose(unsigned long window);

    // The top-level window whose class (WM_CLASS) has this instance name, or 0.
    unsigned long FindWindowOfClass(const std::string& name);
    // A small window of this client's, shown, to take the focus from others.
    unsigned long MakeWindow();
    // Gives the keyboard focus to a window, as a window manager does when it is chosen.
    void Focus(unsigned long window);
    // Marks the window hidden (minimised) or not, as a window manager does.
    void SetHidden(unsigned long window, bool hidden);
    // Focuses the window and clicks it at once, as the click that chooses a window does.
    void FocusAndClick(unsigned long window, int x, int y);
    // The size of the window's icon (_NET_WM_ICON) and its middle pixel, 0xAARRGGBB; false
    // when it has none.
    bool Icon(unsigned long window, int& width, int& height, unsigned long& middle);

  private:
    void* display_;
};

// Xvfb on a display it chooses, with a connection that it has accepted: a client started after
// Start() finds the server ready.
class XServer {
  public:
    // Whether Xvfb is on PATH.
    static bool Installed();
    // False when Xvfb is missing or did not come up.
    bool Start(const std::string& screen = "1024x768x24");
    const std::string& Display() const { return display_; }
    XDisplay& Connection() { return *connection_; }

  private:
    std::unique_ptr<ChildProcess> xvfb_;
    std::string display_;
    std::unique_ptr<XDisplay> connection_;
};

}  // namespace test_support
