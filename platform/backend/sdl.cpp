// The SDL backend: the device screen in a desktop window (SdlScreen), the mouse as the stylus
// and the keyboard as the device's keys (SdlInput), the bell (SdlSound), the title and icon
// (SdlLabel); this file holds the clocks and the waiting.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backend/backends.h"
#include "backend/sdl_connection.h"
#include "backend/sdl_input.h"
#include "backend/sdl_label.h"
#include "backend/sdl_owners.h"
#include "backend/sdl_screen.h"
#include "backend/sdl_sound.h"
#include "device/device.h"

namespace ce::backend {
namespace {

// Without the desktop connection's descriptor: how often a wait looks at other processes.
constexpr std::uint32_t kWaitSliceMs = 50;

// SDL connects to the session bus at start (input methods, the screen saver). Where no bus
// runs, the bus library would launch a daemon for this process alone (dbus-launch); the device
// needs neither, so it tells the library there is none instead.
void KeepToARunningSessionBus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    std::error_code error;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime &&
        std::filesystem::exists(std::filesystem::path(runtime) / "bus", error)) {
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

class Sdl final : public core::Backend {
  public:
    bool Open(std::string_view title) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the device handles them
        // A handheld has no click that only brings a window forward: the first one plays.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        KeepToARunningSessionBus();
        if (!library_.Start(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
            std::fprintf(stderr, "%s: cannot start SDL: %s\n", device::ProgramName(),
                         SDL_GetError());
            return false;
        }
        // Without a display SDL falls back to drawing nowhere; a window nobody sees is no use.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
            std::fprintf(stderr,
                         "%s: no display to open a window on (is DISPLAY set?); "
                         "CE_BACKEND=headless runs without one\n",
                         device::ProgramName());
            return false;
        }
        if (!screen_.Open(title)) {
            return false;
        }
        connection_ = std::make_unique<HostConnection>(screen_.Window());
        label_ = std::make_unique<SdlLabel>(screen_.Window(), std::string(title));
        SDL_StartTextInput();
        return true;
    }

    std::uint64_t NowMs() override {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start_)
                                              .count());
    }

    std::int64_t UtcNowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    int LocalOffsetMinutes() override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return static_cast<int>(local.tm_gmtoff / 60);
    }

    void Poll() override {
        // The loop asks on every pass; SDL reads the connection only when there is something.
        if (!connection_->Known() || connection_->EventsWaiting() ||
            SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            Drain();
        }
    }

    void Wait(std::uint64_t untilMs) override {
        Present();
        const int sound = sound_.Idle();
        const std::uint64_t now = NowMs();
        if (!connection_->Known()) {
            // No descriptor to sleep on: SDL's own wait, looking at other processes between.
            std::uint64_t slice = kWaitSliceMs;
            if (untilMs) {
                slice = untilMs > now ? std::min<std::uint64_t>(untilMs - now, kWaitSliceMs) : 0;
            }
            WaitForHost(-1, 0);
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(slice))) {
                Handle(e);
                Drain();
            }
            return;
        }
        // One sleep until the desktop has input, another process calls, a signal comes or the
        // next timer is due.
        int timeout = -1;
        if (untilMs) {
            timeout = untilMs > now
                          ? static_cast<int>(std::min<std::uint64_t>(untilMs - now, INT_MAX))
                          : 0;
        }
        if (sound >= 0 && (timeout < 0 || sound < timeout)) {
            timeout = sound;
        }
        if (!connection_->EventsQueued()) {
            WaitForHost(connection_->Descriptor(), timeout);
        }
        // Whatever woke the wait, SDL has its turn: an input method answers on a connection of
        // its own.
        Drain();
    }

    void Present() override {
        screen_.Present();
        if (afterFirstPresent_) {
            std::exchange(afterFirstPresent_, nullptr)();
        }
    }

    void AfterFirstPresent(std::function<void()> then) override {
        afterFirstPresent_ = std::move(then);
    }

    void Sleep(DWORD ms) override {
        // A blocking animation shows each of its frames.
        Present();
        SDL_Delay(ms);
    }

    void Beep() override { sound_.Beep(); }

    void ShowBusy(bool busy) override {
        SdlCursorPtr& cursor = busy ? busyCursor_ : arrowCursor_;
        if (!cursor) {
            cursor.reset(
                SDL_CreateSystemCursor(busy ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW));
        }
        SDL_SetCursor(cursor.get());
    }

    void Raise() override { screen_.Raise(); }

  private:
    // Handles the events SDL has or can read without waiting; true when there were any.
    bool Drain() {
        bool any = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            Handle(e);
            any = true;
        }
        return any;
    }

    void Handle(const SDL_Event& e) {
        if (screen_.Handle(e) || input_.Handle(e, screen_)) {
            return;
        }
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            core::RequestClose();
        }
    }

    // Declared first, so SDL_Quit runs after every other member has let go of its SDL objects.
    SdlLibrary library_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    SdlScreen screen_;
    SdlSound sound_;
    SdlInput input_;
    std::unique_ptr<SdlLabel> label_;
    SdlCursorPtr busyCursor_;  // made when first shown
    SdlCursorPtr arrowCursor_;
    std::unique_ptr<HostConnection> connection_;  // where the desktop's events come
    std::function<void()> afterFirstPresent_;
};

}  // namespace

std::unique_ptr<core::Backend> MakeSdl(std::string_view title) {
    auto sdl = std::make_unique<Sdl>();
    if (!sdl->Open(title)) {
        return nullptr;
    }
    return sdl;
}

}  // namespace ce::backend
