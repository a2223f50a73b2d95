// The device screen in a desktop window: the window, its whole-number zoom and presenting the
// device framebuffer in it.
#pragma once

#include <SDL.h>

#include <string_view>

namespace ce::backend {

class SdlScreen {
  public:
    SdlScreen() = default;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;
    ~SdlScreen();

    // Opens the window titled `title` at the device's size times the zoom; false (with a line
    // on standard error) when it cannot.
    bool Open(std::string_view title);

    // Shows the device framebuffer if it changed since the last time (or always, `force`).
    void Present(bool force = false);

    // Events about the window's picture (exposed, resized); true when the event was one.
    bool Handle(const SDL_Event& e);

    // Brings the window to the front, restoring it when minimised.
    void Raise();

    SDL_Window* Window() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace ce::backend
