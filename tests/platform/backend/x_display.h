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

}  // namespace ce::testing
