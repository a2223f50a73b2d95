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
    // Lets the device go once the tone has played; the milliseconds until it should be asked
    // again (-1: no need).
    int Idle();

  private:
    bool OpenDevice();

    bool tried_ = false;    // sound was tried: it is not tried again when it failed
    bool started_ = false;  // SDL's sound is up
    SDL_AudioDeviceID device_ = 0;
    Uint64 silentFrom_ = 0;
};

}  // namespace ce::backend
