// The device screen in a desktop window, scaled by a whole number with nearest-neighbour pixels.
#include "backend/sdl_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/device.h"
#include "gdi/surface.h"

namespace ce::backend {
namespace {

constexpr int kMaxZoom = 4;

int ChooseZoom(int width, int height) {
    if (const char* env = std::getenv("CE_ZOOM"); env && *env) {
        char* end = nullptr;
        const long zoom = std::strtol(env, &end, 10);
        if (*end == '\0' && zoom >= 1 && zoom <= 16) {
            return static_cast<int>(zoom);
        }
        std::fprintf(stderr, "%s: CE_ZOOM must be a whole number from 1 to 16, not \"%s\"\n",
                     device::ProgramName(), env);
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    // Room for the window's title bar.
    const int zoom = std::min((usable.w) / width, (usable.h - 40) / height);
    return std::clamp(zoom, 1, kMaxZoom);
}

}  // namespace

SdlScreen::~SdlScreen() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

bool SdlScreen::Open(std::string_view title) {
    const device::Profile& p = device::CurrentProfile();
    const int zoom = ChooseZoom(p.width, p.height);
    window_ =
        SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         p.width * zoom, p.height * zoom, SDL_WINDOW_RESIZABLE);
    if (window_) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_) {
        SDL_RenderSetLogicalSize(renderer_, p.width, p.height);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     p.width, p.height);
    }
    if (!texture_) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", device::ProgramName(),
                     SDL_GetError());
        return false;
    }
    gdi::ResizeScreen(p.width, p.height);
    return true;
}

void SdlScreen::Present(bool force) {
    bool& dirty = gdi::ScreenDirty();
    if (!dirty && !force) {
        return;
    }
    const gdi::Surface& screen = gdi::ScreenSurface();
    SDL_UpdateTexture(texture_, nullptr, screen.pixels.data(), screen.width * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    dirty = false;
}

bool SdlScreen::Handle(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        Present(true);
        return true;
    }
    return false;
}

void SdlScreen::Raise() {
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

}  // namespace ce::backend
