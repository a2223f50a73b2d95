// The device's bell: a short square-wave tone queued on the desktop's sound output. Sound is
// tried once: a desktop without a device stays silent and says nothing about it.
#include "backend/sdl_sound.h"

#include <dlfcn.h>

#include <vector>

namespace ce::backend {
namespace {

constexpr int kRate = 22050;
constexpr Uint64 kToneMs = 80;
constexpr Uint64 kLingerMs = 200;  // after the tone, before the device is let go

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card libasound prints its complaints on standard error; SDL loads the same
// library, whose error handler is one for the process.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!alsa) {
        alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    }
    if (!alsa) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(IgnoreAlsaError);
    }
    // The library stays loaded: the handler is in use as long as it is.
}

}  // namespace

bool SdlSound::OpenDevice() {
    if (!audio_) {
        if (tried_) {
            return false;
        }
        tried_ = true;
        QuietAlsa();
        audio_ = StartSdlSubsystems(SDL_INIT_AUDIO);
        if (!audio_) {
            return false;
        }
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_.Reset(SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0));
    if (!device_) {
        // No device: there will be none later either.
        audio_.Reset();
        return false;
    }
    SDL_PauseAudioDevice(device_.Get(), 0);
    return true;
}

void SdlSound::Beep() {
    if (!device_ && !OpenDevice()) {
        return;
    }
    // 80 ms of a soft 880 Hz square wave.
    std::vector<Sint16> samples(kRate * kToneMs / 1000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = ((i * 880 * 2 / kRate) % 2) ? 3000 : -3000;
    }
    SDL_QueueAudio(device_.Get(), samples.data(),
                   static_cast<Uint32>(samples.size() * sizeof(Sint16)));
    silentFrom_ = SDL_GetTicks64() + kToneMs + kLingerMs;
}

int SdlSound::Idle() {
    if (!device_) {
        return -1;
    }
    const Uint64 now = SDL_GetTicks64();
    if (now < silentFrom_ || SDL_GetQueuedAudioSize(device_.Get()) > 0) {
        return static_cast<int>(now < silentFrom_ ? silentFrom_ - now : kLingerMs);
    }
    // An open device plays silence on a thread of its own, waking many times a second.
    device_.Reset();
    return -1;
}

}  // namespace ce::backend
