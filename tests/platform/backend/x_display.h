// What the SDL backend test asks of the X server directly, kept apart from the test so that
// the X headers' macros meet no other code.
#pragma once

#include <string>

namespace ce::testing {

class XDisplay {
  public:
    explicit XDisplay(const std::string& name);
    ~XDisplay();
    bool Open() const { return display_ != nullptr; }

    // The top-level window with this title, or 0.
    unsigned long FindWindow(const std::string& title);
    bool Size(unsigned long window, int& width, int& height);
    // 0x00RRGGBB of a window pixel.
    unsigned long Pixel(unsigned long window, int x, int y);
    // What a window manager sends when the user closes the window.
    void AskToClose(unsigned long window);

  private:
    void* display_;
};

}  // namespace ce::testing
