// The SDL backend: the device screen in a desktop window, scaled by a whole number with
// nearest-neighbour pixels; the mouse is the stylus and the keyboard the device's keys.
#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "backend/backends.h"
#include "ce/window.h"
#include "core/device.h"
#include "core/text_util.h"
#include "gdi/surface.h"

namespace ce::backend {
namespace {

constexpr int kMaxZoom = 4;
constexpr std::uint32_t kWaitSliceMs = 50;  // how often a wait looks at other processes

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

WORD VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<WORD>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<WORD>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<WORD>('1' + (key - SDLK_KP_1));
    }
    switch (key) {
        case SDLK_KP_0:
            return '0';
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_END:
            return VK_END;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_F1:
            return VK_F1;  // the left softkey
        case SDLK_F2:
            return VK_F2;  // the right softkey
        default:
            return 0;
    }
}

// Characters that come with a key rather than as text: controls, and Ctrl with a letter.
char16_t ControlCharacter(WORD vk, Uint16 modifiers) {
    if ((modifiers & KMOD_CTRL) && vk >= 'A' && vk <= 'Z') {
        return static_cast<char16_t>(vk - 'A' + 1);
    }
    switch (vk) {
        case VK_RETURN:
            return u'\r';
        case VK_BACK:
            return 8;
        case VK_TAB:
            return u'\t';
        case VK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

void Push(core::InputEvent::Kind kind, int x = 0, int y = 0, WORD key = 0, char16_t text = 0) {
    core::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.key = key;
    e.text = text;
    core::PushInput(e);
}

class Sdl final : public core::Backend {
  public:
    bool Open(std::string_view title) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the device handles them
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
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
        const device::Profile& p = device::CurrentProfile();
        const int zoom = ChooseZoom(p.width, p.height);
        window_ = SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, p.width * zoom, p.height * zoom,
                                   SDL_WINDOW_RESIZABLE);
        if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
        }
        if (renderer_) {
            SDL_RenderSetLogicalSize(renderer_, p.width, p.height);
            SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
        }
        if (!texture_) {
            std::fprintf(stderr, "%s: cannot open a window: %s\n", device::ProgramName(),
                         SDL_GetError());
            return false;
        }
        SDL_StartTextInput();
        gdi::ResizeScreen(p.width, p.height);
        return true;
    }

    ~Sdl() override {
        if (busyCursor_) {
            SDL_FreeCursor(busyCursor_);
            SDL_FreeCursor(arrowCursor_);
        }
        if (beep_) {
            SDL_CloseAudioDevice(beep_);
        }
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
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
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            Handle(e);
        }
    }

    void Wait(std::uint64_t untilMs) override {
        Present();
        const std::uint64_t now = NowMs();
        std::uint64_t slice = kWaitSliceMs;
        if (untilMs) {
            slice = untilMs > now ? std::min<std::uint64_t>(untilMs - now, kWaitSliceMs) : 0;
        }
        // Another process's request ends the wait as input does.
        WaitForHost(-1, 0);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(slice))) {
            Handle(e);
            Poll();
        }
    }

    void Sleep(DWORD ms) override {
        // A blocking animation shows each of its frames.
        Present();
        SDL_Delay(ms);
    }

    void Beep() override {
        if (!beep_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                return;
            }
            SDL_AudioSpec want{};
            want.freq = 22050;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            beep_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (!beep_) {
                return;
            }
            SDL_PauseAudioDevice(beep_, 0);
        }
        // 80 ms of a soft 880 Hz square wave.
        std::vector<Sint16> samples(22050 * 80 / 1000);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = ((i * 880 * 2 / 22050) % 2) ? 3000 : -3000;
        }
        SDL_QueueAudio(beep_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
    }

    void ShowBusy(bool busy) override {
        if (!busyCursor_) {
            busyCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
            arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        }
        SDL_SetCursor(busy ? busyCursor_ : arrowCursor_);
    }

    void Raise() override {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

  private:
    void Present(bool force = false) {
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

    void Handle(const SDL_Event& e) {
        using Kind = core::InputEvent::Kind;
        switch (e.type) {
            case SDL_QUIT:
                core::RequestClose();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    core::RequestClose();
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    Present(true);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    stylusDown_ = true;
                    Push(Kind::StylusDown, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && stylusDown_) {
                    stylusDown_ = false;
                    Push(Kind::StylusUp, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                // A stylus only moves while it touches the screen.
                if (stylusDown_) {
                    Push(Kind::StylusMove, e.motion.x, e.motion.y);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const WORD vk = VirtualKey(e.key.keysym.sym);
                if (!vk) {
                    break;
                }
                if (e.type == SDL_KEYDOWN) {
                    Push(Kind::KeyDown, 0, 0, vk, ControlCharacter(vk, e.key.keysym.mod));
                } else {
                    Push(Kind::KeyUp, 0, 0, vk);
                }
                break;
            }
            case SDL_TEXTINPUT:
                for (char16_t c : core::FromUtf8(e.text.text)) {
                    Push(Kind::Char, 0, 0, 0, c);
                }
                break;
            default:
                break;
        }
    }

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID beep_ = 0;
    SDL_Cursor* busyCursor_ = nullptr;
    SDL_Cursor* arrowCursor_ = nullptr;
    bool stylusDown_ = false;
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
