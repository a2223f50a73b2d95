// The connection the desktop's events arrive on, so that a wait can sleep on it with others.
#pragma once

#include <SDL.h>

namespace ce::backend {

class HostConnection {
  public:
    // The window system connection behind `window`; none when the video driver does not say
    // (then only SDL's own wait can sleep on it).
    explicit HostConnection(SDL_Window* window);

    bool Known() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // Whether events were read from the connection already and wait in the window system
    // library's queue, where a sleep on the descriptor would not see them.
    bool EventsQueued() const;
    // Whether events wait, read or not, as far as can be told without reading: a look that
    // costs next to nothing, for every pass of the loop.
    bool EventsWaiting() const;

  private:
    void* display_ = nullptr;
    int fd_ = -1;
};

}  // namespace ce::backend
