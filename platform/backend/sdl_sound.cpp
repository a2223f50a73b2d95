// The device's bell: a short square-wave tone queued on the desktop's sound output.
#include "backend/sdl_sound.h"

#include <vector>

namespace ce::backend {

SdlSound::~SdlSound() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
    }
}

void SdlSound::Beep() {
    if (!device_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return;
        }
        SDL_AudioSpec want{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!device_) {
            return;
        }
        SDL_PauseAudioDevice(device_, 0);
    }
    // 80 ms of a soft 880 Hz square wave.
    std::vector<Sint16> samples(22050 * 80 / 1000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = ((i * 880 * 2 / 22050) % 2) ? 3000 : -3000;
    }
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
}

}  // namespace ce::backend
