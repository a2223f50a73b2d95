// The descriptor the desktop's events arrive on, so that a wait can sleep on it with others.
#pragma once

#include <SDL.h>

namespace ce::backend {

// The window system connection's socket behind `window`; -1 when the video driver does not say
// (then only SDL's own wait can sleep on it).
int HostConnection(SDL_Window* window);

}  // namespace ce::backend
