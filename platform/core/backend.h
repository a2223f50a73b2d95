// What the window manager needs of the host: a clock, a place to wait for input, a screen to
// present, a bell. The sdl and headless backends implement it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "ce/types.h"

struct pollfd;

namespace ce::core {

class Backend {
  public:
    virtual ~Backend() = default;

    virtual std::uint64_t NowMs() = 0;     // device clock: milliseconds since start
    virtual std::int64_t UtcNowMs() = 0;   // wall clock: milliseconds since 1970 UTC
    virtual int LocalOffsetMinutes() = 0;  // local time minus UTC
    // Delivers host input through PushInput; no waiting.
    virtual void Poll() = 0;
    // The loop has nothing to do: present the screen if dirty and wait for input, for the
    // device clock to reach `untilMs` (0: no deadline), or for another process's request.
    virtual void Wait(std::uint64_t untilMs) = 0;
    virtual void Sleep(DWORD ms) = 0;
    // Presents the screen if dirty, without waiting.
    virtual void Present() {}
    // Runs `then` once the screen has first been presented; at once where nothing is presented.
    virtual void AfterFirstPresent(std::function<void()> then) { then(); }
    virtual void Beep() = 0;
    // Another process asked this one to come to the front.
    virtual void Raise() = 0;
    // The program shows (true) or hides its busy cursor.
    virtual void ShowBusy(bool) {}
};

// The backend in use; the default one when none was chosen.
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);
// Makes the backend CurrentBackend starts with (headless); registered from above.
using BackendMaker = std::unique_ptr<Backend> (*)();
void SetDefaultBackend(BackendMaker make);

// Raw input from the host, in device screen coordinates; the loop routes it when it gets there.
struct InputEvent {
    enum class Kind {
        StylusDown,
        StylusMove,
        StylusUp,
        KeyDown,
        KeyUp,
        Char,
        // The host window lost the user (another program has the focus, or it was minimised)
        // or has them back.
        HostDeactivated,
        HostActivated,
    };
    Kind kind = Kind::StylusMove;
    int x = 0;
    int y = 0;
    WORD key = 0;       // virtual key
    char16_t text = 0;  // the character a key types (KeyDown), or the character (Char)
};
void PushInput(const InputEvent& event);

// Asynchronous host requests (signals, host window closed): posted to the main window as
// WM_CLOSE the next time the loop looks.
void RequestClose();

// The sockets other processes call on (the instance link), for a backend's wait: it watches
// `fds` for input and wakes within `timeoutMs` (-1: no deadline), so that a hand-off that takes
// too long is dropped. Valid until the next ServeInstanceLink.
struct InstanceLinkWatch {
    const pollfd* fds;
    std::size_t count;
    int timeoutMs;
};
InstanceLinkWatch WatchInstanceLink();
// A wait saw input on the watched sockets.
void InstanceLinkSignalled();
// Handles what other processes sent, without waiting; called by the loop, costs nothing while
// nobody calls.
void ServeInstanceLink();

}  // namespace ce::core
