// What reaches a real window (needs DISPLAY; xvfb-run gives one): the screen presented in its
// desktop window after one drag step (the card's old and new places, 52 x 70 each, moved by a
// few pixels), after a full redraw, and after a full redraw that changed nothing but the clock's
// digits. Argument 0: the VGA screen at zoom 1; 1: the QVGA screen at zoom 2 (both 480 x 640).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/sdl_screen.h"
#include "device/device.h"
#include "gdi/surface.h"

namespace {

constexpr int kCardWidth = 52;
constexpr int kCardHeight = 70;

// An SDL window of the VGA screen at zoom 1 or the QVGA screen at zoom 2, its device folder a
// temporary one.
class Window {
  public:
    explicit Window(std::int64_t qvga) {
        ce::device::ConfigureForTesting(*ce::device::FindProfile(qvga ? "qvga" : "vga"), folder_);
        setenv("CE_ZOOM", qvga ? "2" : "1", 1);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        open_ = SDL_Init(SDL_INIT_VIDEO) == 0 && screen_.Open("bench");
    }
    ~Window() {
        std::filesystem::remove_all(folder_);
        SDL_Quit();
    }
    bool Open() const { return open_; }
    void Present() { screen_.Present(); }

  private:
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("ce-present-" + std::to_string(getpid()));
    ce::backend::SdlScreen screen_;
    bool open_ = false;
};

void Fill(const RECT& r, std::uint32_t pixel) {
    ce::gdi::Surface& screen = ce::gdi::ScreenSurface();
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill(screen.Row(y) + r.left, screen.Row(y) + r.right, pixel);
    }
    ce::gdi::NoteScreenChanged(r);
}

void DragStepPresented(benchmark::State& state) {
    Window window(state.range(0));
    if (!window.Open()) {
        state.SkipWithError("no window (is DISPLAY set?)");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int x = 60 + step % 100;
        ++step;
        Fill(RECT{x - 3, 100, x - 3 + kCardWidth, 100 + kCardHeight}, 0x008000);
        Fill(RECT{x, 103, x + kCardWidth, 103 + kCardHeight}, 0xF0F0E0 + (step & 1));
        window.Present();
    }
}
BENCHMARK(DragStepPresented)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void FullRedrawPresented(benchmark::State& state) {
    Window window(state.range(0));
    if (!window.Open()) {
        state.SkipWithError("no window (is DISPLAY set?)");
        return;
    }
    const ce::gdi::Surface& screen = ce::gdi::ScreenSurface();
    std::uint32_t colour = 0x008000;
    for (auto _ : state) {
        colour ^= 0x000001;
        Fill(RECT{0, 0, screen.width, screen.height}, colour);
        window.Present();
    }
}
BENCHMARK(FullRedrawPresented)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The clock's tick: the whole play area drawn again, four digits different.
void ClockTickPresented(benchmark::State& state) {
    Window window(state.range(0));
    if (!window.Open()) {
        state.SkipWithError("no window (is DISPLAY set?)");
        return;
    }
    const ce::gdi::Surface& screen = ce::gdi::ScreenSurface();
    int tick = 0;
    for (auto _ : state) {
        Fill(RECT{0, 26, screen.width, screen.height - 26}, 0x008000);
        Fill(RECT{screen.width - 40, screen.height - 60, screen.width - 20, screen.height - 50},
             static_cast<std::uint32_t>(++tick % 60));
        window.Present();
    }
}
BENCHMARK(ClockTickPresented)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
