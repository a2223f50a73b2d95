// Kept apart: the X headers' names (Window, Status, None) meet no other code here.
#include "backend/sdl_connection.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace ce::backend {

HostConnection::HostConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display) {
        display_ = info.info.x11.display;
        fd_ = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

bool HostConnection::EventsQueued() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Replies read for another caller of the connection bring events along with them.
    return display_ && XPending(static_cast<Display*>(display_)) > 0;
#else
    return false;
#endif
}

bool HostConnection::EventsWaiting() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (display_ && XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0) {
        return true;
    }
#endif
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

}  // namespace ce::backend
