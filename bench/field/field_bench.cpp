// The field's painting on the VGA screen: a full render and present of a game in the middle of
// play, which the clock repeats every second and every step of a replay does, and one step of a
// drag, which follows every stylus move. Both must take well under a 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/solitaire_game.h"
#include "field/game_field.h"
#include "field_rig.h"

namespace {

// The play area between the VGA taskbar and menu bar, with a game in the middle of play: the
// first twenty moves the hint finds.
class Host {
  public:
    Host() : rig_("vga", 536) {
        rig_.elapsed = 75;
        rig_.Deal(0, 1);
        engine::SolitaireGame& game = rig_.Game();
        std::vector<engine::ChangeRecord> changes;
        for (int i = 0; i < 20; ++i) {
            engine::FoundMove move;
            if (!game.FindMove(0, false, move) || move.destination == engine::kAny ||
                !game.TryMove(move.source, move.destination, changes)) {
                break;
            }
            game.RunAutomaticEvents(changes);
        }
        rig_.Relayout();
    }

    field::GameField& Field() { return rig_.Field(); }

  private:
    field::testing::FieldRig rig_;
};

void RenderAndPresent(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        host.Field().Redraw();
    }
}
BENCHMARK(RenderAndPresent)->Unit(benchmark::kMicrosecond);

void DragStep(benchmark::State& state) {
    Host host;
    field::GameField& field = host.Field();
    // Press on the top card of the first tableau pile and move far enough to lift it.
    const field::PileGeometry g = field.Geometry(0);
    const int n = field.Layout().piles[0].Count();
    const int x = g.left + 20;
    const int y = g.top + (n - 1) * g.dy + 30;
    SendMessageW(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 10, y + 10));
    if (!field.IsDragging()) {
        state.SkipWithError("no drag started");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        const WORD dx = static_cast<WORD>(x + 10 + step % 100);
        const WORD dy = static_cast<WORD>(y + 10 + step % 50);
        SendMessageW(field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(dx, dy));
    }
    SendMessageW(field, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
