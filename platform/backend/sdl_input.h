// The desktop's mouse and keyboard as the device's stylus and keys; the host window's focus as
// the device's activation.
#pragma once

#include <SDL.h>

namespace ce::backend {

class SdlScreen;

class SdlInput {
  public:
    // Turns a mouse, key or text event into device input (core::PushInput), with the mouse
    // where it is on `screen`; true when the event was one of those.
    bool Handle(const SDL_Event& e, const SdlScreen& screen);

  private:
    // Focus and minimising of the host window, as the device's activation.
    bool HandleWindowEvent(const SDL_WindowEvent& e);

    bool stylusDown_ = false;
};

}  // namespace ce::backend
