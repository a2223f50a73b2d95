// The device screen in a desktop window, scaled by a whole number with nearest-neighbour pixels
// and centred on the taskbar's colour when the window is larger. It draws straight into the
// window's framebuffer with acceleration refused: no GL library is loaded for a 240x320 picture,
// and the X window is created once.
#include "backend/sdl_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend/window_place.h"
#include "ce/gdi.h"
#include "device/device.h"
#include "gdi/surface.h"

namespace ce::backend {
namespace {

constexpr int kDefaultMaxZoom = 4;  // larger pixels than this look coarse on a desktop
constexpr int kTitleBarRoom = 40;   // usable height the window manager's frame takes

// The largest zoom at which the device screen fits the desktop's usable area.
int FittingZoom(int width, int height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return kMaxPlaceZoom;  // nothing known: trust what was asked
    }
    return std::clamp(std::min(usable.w / width, (usable.h - kTitleBarRoom) / height), 1,
                      kMaxPlaceZoom);
}

// CE_ZOOM when set (clamped to what fits, with a line saying so), else the remembered zoom,
// else the largest that fits, at most kDefaultMaxZoom.
int ChooseZoom(int fitting, const std::optional<WindowPlace>& place) {
    if (const char* env = std::getenv("CE_ZOOM"); env && *env) {
        char* end = nullptr;
        const long zoom = std::strtol(env, &end, 10);
        if (*end == '\0' && zoom >= 1 && zoom <= kMaxPlaceZoom) {
            if (zoom > fitting) {
                std::fprintf(stderr,
                             "%s: CE_ZOOM=%ld does not fit the screen; using zoom %d instead\n",
                             device::ProgramName(), zoom, fitting);
                return fitting;
            }
            return static_cast<int>(zoom);
        }
        std::fprintf(stderr, "%s: CE_ZOOM must be a whole number from 1 to %d, not \"%s\"\n",
                     device::ProgramName(), kMaxPlaceZoom, env);
    }
    if (place) {
        return std::min(place->zoom, fitting);
    }
    return std::min(fitting, kDefaultMaxZoom);
}

// Whether a window placed at (x, y) shows its top-left corner on some display.
bool OnSomeDisplay(int x, int y) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect usable;
        const SDL_Point corner{x, y};
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && SDL_PointInRect(&corner, &usable)) {
            return true;
        }
    }
    return false;
}

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

SdlScreen::~SdlScreen() {
    if (window_) {
        WriteWindowPlace(WindowPlaceFile(), WindowPlace{zoom_, position_.x, position_.y});
    }
}

bool SdlScreen::Open(std::string_view title) {
    // The window framebuffer would otherwise be a GL texture of a renderer made for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const device::Profile& p = device::CurrentProfile();
    const std::optional<WindowPlace> place = ReadWindowPlace(WindowPlaceFile());
    fitting_ = FittingZoom(p.width, p.height);
    zoom_ = ChooseZoom(fitting_, place);
    position_ = {static_cast<int>(SDL_WINDOWPOS_CENTERED),
                 static_cast<int>(SDL_WINDOWPOS_CENTERED)};
    if (place && OnSomeDisplay(place->x, place->y)) {
        position_ = {place->x, place->y};
    }
    window_.reset(SDL_CreateWindow(std::string(title).c_str(), position_.x, position_.y,
                                   p.width * zoom_, p.height * zoom_, SDL_WINDOW_RESIZABLE));
    if (!window_ || !(surface_ = SDL_GetWindowSurface(window_.get()))) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", device::ProgramName(),
                     SDL_GetError());
        return false;
    }
    SDL_GetWindowPosition(window_.get(), &position_.x, &position_.y);
    SDL_SetWindowMinimumSize(window_.get(), p.width, p.height);
    gdi::ResizeScreen(p.width, p.height);
    Layout();
    return true;
}

void SdlScreen::Layout() {
    const gdi::Surface& screen = gdi::ScreenSurface();
    surface_ = SDL_GetWindowSurface(window_.get());
    if (!surface_ || screen.width <= 0 || screen.height <= 0) {
        return;
    }
    width_ = surface_->w;
    height_ = surface_->h;
    zoom_ = std::max(1, std::min(width_ / screen.width, height_ / screen.height));
    left_ = (width_ - screen.width * zoom_) / 2;
    top_ = (height_ - screen.height * zoom_) / 2;

    const COLORREF taskbar = GetSysColor(COLOR_ACTIVECAPTION);
    SDL_FillRect(
        surface_, nullptr,
        SDL_MapRGB(surface_->format, GetRValue(taskbar), GetGValue(taskbar), GetBValue(taskbar)));
    wholePending_ = true;
}

void SdlScreen::Present() {
    if (!window_) {
        return;
    }
    // A resize the event queue has not told of yet: lay out the new size first.
    SDL_Surface* current = SDL_GetWindowSurface(window_.get());
    if (current != surface_ || (current && (current->w != width_ || current->h != height_))) {
        Layout();
    }
    if (!surface_) {
        return;
    }
    if (wholePending_) {
        const gdi::Surface& screen = gdi::ScreenSurface();
        gdi::TakeScreenChanges();
        Draw(RECT{0, 0, screen.width, screen.height});
        SDL_UpdateWindowSurface(window_.get());
        wholePending_ = false;
        return;
    }
    const std::vector<RECT> changes = gdi::TakeScreenChanges();
    if (changes.empty()) {
        return;
    }
    std::vector<SDL_Rect> shown;
    shown.reserve(changes.size());
    for (const RECT& change : changes) {
        const std::optional<RECT> differing = Differences(change);
        if (!differing) {
            continue;
        }
        const SDL_Rect r = Draw(*differing);
        if (r.w > 0 && r.h > 0) {
            shown.push_back(r);
        }
    }
    if (!shown.empty()) {
        SDL_UpdateWindowSurfaceRects(window_.get(), shown.data(), static_cast<int>(shown.size()));
    }
}

std::optional<RECT> SdlScreen::Differences(const RECT& area) const {
    const gdi::Surface& screen = gdi::ScreenSurface();
    const RECT r{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                 std::min<LONG>(area.right, screen.width),
                 std::min<LONG>(area.bottom, screen.height)};
    if (r.left >= r.right || r.top >= r.bottom) {
        return std::nullopt;
    }
    // The framebuffer holds the device pixels as they are (each zoom_ times) when its format is
    // theirs and the whole screen is inside it; else every pixel counts as changed.
    if (surface_->format->format != SDL_PIXELFORMAT_RGB888 || left_ < 0 || top_ < 0 ||
        left_ + screen.width * zoom_ > surface_->w || top_ + screen.height * zoom_ > surface_->h) {
        return r;
    }
    const auto shown = [&](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface_->pixels) +
            static_cast<std::size_t>(top_ + y * zoom_) * surface_->pitch);
        return row[left_ + x * zoom_];
    };
    RECT found{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* now = screen.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            if (now[x] != shown(x, y)) {
                found.left = std::min<LONG>(found.left, x);
                found.right = std::max<LONG>(found.right, x + 1);
                found.top = std::min<LONG>(found.top, y);
                found.bottom = y + 1;
            }
        }
    }
    return found.left < found.right ? std::optional<RECT>(found) : std::nullopt;
}

SDL_Rect SdlScreen::Draw(const RECT& area) {
    const gdi::Surface& screen = gdi::ScreenSurface();
    const int l = std::max<int>(area.left, 0);
    const int t = std::max<int>(area.top, 0);
    const int r = std::min<int>(area.right, screen.width);
    const int b = std::min<int>(area.bottom, screen.height);
    // The window pixels of the area, cut to the framebuffer.
    const int x0 = std::max(left_ + l * zoom_, 0);
    const int x1 = std::min(left_ + r * zoom_, surface_->w);
    const int y0 = std::max(top_ + t * zoom_, 0);
    const int y1 = std::min(top_ + b * zoom_, surface_->h);
    if (x0 >= x1 || y0 >= y1) {
        return SDL_Rect{0, 0, 0, 0};
    }
    const int count = x1 - x0;
    row_.resize(static_cast<std::size_t>(count));
    if (SDL_MUSTLOCK(surface_)) {
        SDL_LockSurface(surface_);
    }
    const Uint32 format = surface_->format->format;
    int expandedRow = -1;
    for (int y = y0; y < y1; ++y) {
        const int deviceRow = (y - top_) / zoom_;
        if (deviceRow != expandedRow) {
            // Nearest neighbour: each device pixel becomes zoom_ window pixels.
            const std::uint32_t* source = screen.Row(deviceRow);
            for (int i = 0; i < count; ++i) {
                row_[static_cast<std::size_t>(i)] = source[(x0 + i - left_) / zoom_];
            }
            expandedRow = deviceRow;
        }
        auto* target = static_cast<std::uint8_t*>(surface_->pixels) +
                       static_cast<std::size_t>(y) * surface_->pitch +
                       static_cast<std::size_t>(x0) * surface_->format->BytesPerPixel;
        if (format == SDL_PIXELFORMAT_RGB888) {
            std::memcpy(target, row_.data(), row_.size() * sizeof(std::uint32_t));
        } else {
            SDL_ConvertPixels(count, 1, SDL_PIXELFORMAT_RGB888, row_.data(), count * 4, format,
                              target, surface_->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface_)) {
        SDL_UnlockSurface(surface_);
    }
    return SDL_Rect{x0, y0, count, y1 - y0};
}

bool SdlScreen::Handle(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
                if (surface_ && !wholePending_) {
                    SDL_UpdateWindowSurface(window_.get());
                }
                return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Layout();
                Present();
                return true;
            case SDL_WINDOWEVENT_MOVED:
                if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED)) {
                    position_ = {e.window.data1, e.window.data2};
                }
                return true;
            default:
                return false;
        }
    }
    if (e.type == SDL_TEXTINPUT && zoomKeyText_) {
        zoomKeyText_ = false;  // the character the zoom key would type
        return true;
    }
    if (e.type != SDL_KEYDOWN) {
        return false;
    }
    zoomKeyText_ = false;
    if (!(e.key.keysym.mod & KMOD_CTRL)) {
        return false;
    }
    switch (e.key.keysym.sym) {
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the plus key without Shift
        case SDLK_KP_PLUS:
            SetZoom(zoom_ + 1);
            break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            SetZoom(zoom_ - 1);
            break;
        default:
            return false;
    }
    zoomKeyText_ = true;
    return true;
}

void SdlScreen::SetZoom(int zoom) {
    const gdi::Surface& screen = gdi::ScreenSurface();
    zoom = std::clamp(zoom, 1, fitting_);
    if (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) {
        SDL_RestoreWindow(window_.get());
    }
    SDL_SetWindowSize(window_.get(), screen.width * zoom, screen.height * zoom);
    Layout();
    Present();
}

POINT SdlScreen::ToDevice(int x, int y) const {
    return POINT{FloorDiv(x - left_, zoom_), FloorDiv(y - top_, zoom_)};
}

void SdlScreen::Raise() {
    SDL_RestoreWindow(window_.get());
    SDL_RaiseWindow(window_.get());
}

}  // namespace ce::backend
