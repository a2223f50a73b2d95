// The desktop's mouse and keyboard as the device's stylus and keys.
#pragma once

#include <SDL.h>

namespace ce::backend {

class SdlInput {
  public:
    // Turns a mouse, key or text event into device input (core::PushInput); true when the
    // event was one of those.
    bool Handle(const SDL_Event& e);

  private:
    bool stylusDown_ = false;
};

}  // namespace ce::backend
