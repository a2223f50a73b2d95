// Owners of what the SDL backend makes and must let go of: each frees its object when it goes,
// so an early return leaks nothing and nothing is freed twice. Members that own SDL objects
// are declared after the SdlLibrary they need, so they go before it.
#pragma once

#include <SDL.h>

#include <memory>
#include <utility>

namespace ce::backend {

struct SdlWindowFree {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlSurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct SdlCursorFree {
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
};

// Destroying the window also frees its framebuffer (SDL_GetWindowSurface), which has no owner.
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowFree>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceFree>;
using SdlCursorPtr = std::unique_ptr<SDL_Cursor, SdlCursorFree>;

// Owns a handle that is a number, 0 for none (an audio device id, a set of subsystem flags),
// and passes it to Free when it goes.
template <typename Handle, void (*Free)(Handle)>
class SdlHandle {
  public:
    SdlHandle() = default;
    explicit SdlHandle(Handle handle) : handle_(handle) {}
    SdlHandle(SdlHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    SdlHandle& operator=(SdlHandle&& other) noexcept {
        Reset(std::exchange(other.handle_, Handle{}));
        return *this;
    }
    ~SdlHandle() { Reset(); }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }

    // Frees the handle held, if any, and holds `handle` instead.
    void Reset(Handle handle = Handle{}) {
        if (const Handle old = std::exchange(handle_, handle); old != Handle{}) {
            Free(old);
        }
    }

  private:
    Handle handle_{};
};

using SdlAudioDevice = SdlHandle<SDL_AudioDeviceID, SDL_CloseAudioDevice>;
using SdlSubsystems = SdlHandle<Uint32, SDL_QuitSubSystem>;

// Starts the SDL subsystems `flags` on top of SDL_Init; none (SDL_GetError says why) when they
// cannot start.
inline SdlSubsystems StartSdlSubsystems(Uint32 flags) {
    return SdlSubsystems(SDL_InitSubSystem(flags) == 0 ? flags : 0);
}

// SDL itself: once started, SDL_Quit when it goes, which ends every subsystem still up and
// SDL's own state. That runs after a failed start too, for what the attempt set up.
class SdlLibrary {
  public:
    SdlLibrary() = default;
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    ~SdlLibrary() {
        if (attempted_) {
            SDL_Quit();
        }
    }

    // False (SDL_GetError says why) when SDL cannot start with the subsystems `flags`.
    bool Start(Uint32 flags) {
        attempted_ = true;
        return SDL_Init(flags) == 0;
    }

  private:
    bool attempted_ = false;
};

}  // namespace ce::backend
