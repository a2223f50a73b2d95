/*
 * Keeps the host window's title and icon in step with the program's main window. A single listener
 * passes window events to the label made last, which Current() holds. Its Follow() compares the
 * main window with what it last applied and calls SDL only for a difference.
 */
#include "backend/sdl_label.h"

#include "backend/sdl_owners.h"
#include "core/utf8.h"
#include "core/window_events.h"
#include "core/window_tree.h"
#include "res/icon.h"

namespace ce::backend {
namespace {

// The label that follows the windows; window events outlive any one backend.
SdlLabel*& Current() {
    static SdlLabel* current = nullptr;
    return current;
}

// An SDL picture of the icon, clear where its mask is; none when SDL cannot make one.
SdlSurfacePtr IconSurface(const res::Icon& icon) {
    SdlSurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return nullptr;
    }
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < icon.height; ++y) {
        // Rows are stepped by pitch, in bytes, since SDL may pad them.
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * surface->pitch);
        for (int x = 0; x < icon.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * icon.width + x;
            // Pixel 0x123456 becomes 0xFF123456 where the mask is set and 0x00123456, fully clear,
            // elsewhere.
            row[x] = (icon.mask[i] ? 0xFF000000u : 0u) | (icon.pixels[i] & 0xFFFFFFu);
        }
    }
    return surface;
}

}  // namespace

SdlLabel::SdlLabel(SDL_Window* window, std::string fallback)
    : window_(window), fallback_(std::move(fallback)), title_(fallback_) {
    // Shared by all labels, so a second one adds no second listener.
    static bool listening = false;
    if (!listening) {
        listening = true;
        core::AddWindowEventListener([](HWND, core::WindowEvent) {
            if (SdlLabel* label = Current()) {
                label->Follow();
            }
        });
    }
    Current() = this;
}

SdlLabel::~SdlLabel() {
    // A newer label may have taken over; it must stay current.
    if (Current() == this) {
        Current() = nullptr;
    }
}

void SdlLabel::Follow() {
    const core::Window* main = core::FindWindow(core::MainTopLevelWindow());
    if (!main) {
        return;
    }
    const std::string title = main->text.empty() ? fallback_ : core::ToUtf8(main->text);
    if (title != title_) {
        title_ = title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }
    const HICON icon = main->windowClass ? main->windowClass->icon : nullptr;
    if (icon == icon_) {
        return;
    }
    // Noted before the lookup, so an icon that yields no picture is not tried again on every
    // window event; the window keeps its previous one.
    icon_ = icon;
    const res::Icon* picture = res::FindIcon(icon);
    if (const SdlSurfacePtr surface = picture ? IconSurface(*picture) : nullptr) {
        SDL_SetWindowIcon(window_, surface.get());
    }
}

}  // namespace ce::backend
