// Kept apart: the X headers' names (Window, Status, None) meet no other code here.
#include "backend/sdl_connection.h"

#include <SDL_syswm.h>

namespace ce::backend {

int HostConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display) {
        return ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

}  // namespace ce::backend
