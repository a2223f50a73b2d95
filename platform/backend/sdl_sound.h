// The device's bell on the desktop's sound output.
#pragma once

#include <SDL.h>

#include "backend/sdl_owners.h"

namespace ce::backend {

class SdlSound {
  public:
    SdlSound() = default;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // A short tone; nothing when there is no sound device.
    void Beep();
    // Lets the device go once the tone has played; the milliseconds until it should be asked
    // again (-1: no need).
    int Idle();

  private:
    bool OpenDevice();

    bool tried_ = false;     // sound was tried: it is not tried again when it failed
    SdlSubsystems audio_;    // SDL's sound, while it is up
    SdlAudioDevice device_;  // closed before SDL's sound ends
    Uint64 silentFrom_ = 0;
};

}  // namespace ce::backend
