// The device's bell on the desktop's sound output.
#pragma once

#include <SDL.h>

namespace ce::backend {

class SdlSound {
  public:
    SdlSound() = default;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;
    ~SdlSound();

    // A short tone; nothing when there is no sound device.
    void Beep();

  private:
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace ce::backend
