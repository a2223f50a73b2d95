// The limit the start-up benchmark compares with: an SDL program that opens a window of the
// device screen's size at zoom 2, fills its framebuffer once, presents it and waits to be closed.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>

int main() {
    // As the device does: no session bus is launched for this process where none runs.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") &&
        !(runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error))) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }
    // The same software framebuffer the device uses, so both draw the same way.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 480, 640, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x00, 0x80, 0x00));
    SDL_UpdateWindowSurface(window);
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
