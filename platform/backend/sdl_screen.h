// The device screen in a desktop window: the window, its whole-number zoom and presenting the
// device framebuffer in it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "backend/sdl_owners.h"
#include "ce/types.h"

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

    // Shows the parts of the device framebuffer that changed since the last time.
    void Present();

    // Events about the window's picture (exposed, resized) and the zoom keys; true when the
    // event was one of those.
    bool Handle(const SDL_Event& e);

    // The device pixel under window pixel (x, y).
    POINT ToDevice(int x, int y) const;

    // Brings the window to the front, restoring it when minimised.
    void Raise();

    SDL_Window* Window() const { return window_.get(); }

  private:
    // Takes the window's new size: zoom, where the device screen sits, the border around it;
    // the next Present shows the whole window.
    void Layout();
    // The bounds of the pixels of `area` that differ from what the window shows; nothing when
    // the area looks as before.
    std::optional<RECT> Differences(const RECT& area) const;
    // Copies device pixels of `area` zoomed into the window surface; the window rectangle.
    SDL_Rect Draw(const RECT& area);
    void SetZoom(int zoom);

    SdlWindowPtr window_;
    SDL_Surface* surface_ = nullptr;  // the window's framebuffer, owned by the window
    int width_ = 0;                   // the framebuffer's size when it was laid out
    int height_ = 0;
    int zoom_ = 1;
    int fitting_ = 1;  // the largest zoom that fits the desktop
    int left_ = 0;     // window pixel of device pixel (0, 0)
    int top_ = 0;
    SDL_Point position_{0, 0};        // the window's last place on the desktop, not minimised
    bool wholePending_ = false;       // laid out anew: the next Present shows all of the window
    bool zoomKeyText_ = false;        // a zoom key was pressed: the text event it makes is dropped
    std::vector<std::uint32_t> row_;  // one device row zoomed, before it goes to the window
};

}  // namespace ce::backend
