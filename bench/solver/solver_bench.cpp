// Speed of the solver: states per second and the time for a fixed set of 50 deals of each game
// (deals 1 to 50, each with the same small budget), single-threaded.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "games/builtin_definitions.h"
#include "solver/solver.h"

namespace {

constexpr int kDeals = 50;
constexpr std::chrono::milliseconds kBudgetPerDeal{200};

void BM_FiftyDeals(benchmark::State& state) {
    engine::SolitaireGame game;
    if (!game.LoadDefinition(BuiltinDefinition(static_cast<int>(state.range(0))),
                             engine::kQvgaCardMetrics)) {
        std::abort();
    }
    solver::Budget budget;
    budget.time = kBudgetPerDeal;
    std::uint64_t states = 0;
    int verdicts[3] = {};
    for (auto _ : state) {
        for (std::uint32_t deal = 1; deal <= kDeals; ++deal) {
            game.NewGame(deal);
            const solver::Result result = solver::Solve(game, budget);
            states += result.states;
            ++verdicts[static_cast<int>(result.verdict)];
        }
    }
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["winnable"] = verdicts[0];
    state.counters["lost"] = verdicts[1];
    state.counters["undecided"] = verdicts[2];
    state.SetLabel(game.Definition().Name() + ", 200 ms a deal");
}
BENCHMARK(BM_FiftyDeals)
    ->DenseRange(0, 4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One move with its events and its undo, the unit of the search's in-place play.
void BM_MoveAndUndo(benchmark::State& state) {
    engine::SolitaireGame game;
    if (!game.LoadDefinition(BuiltinDefinition(static_cast<int>(state.range(0))),
                             engine::kQvgaCardMetrics)) {
        std::abort();
    }
    game.NewGame(1);
    engine::FoundMove move;
    if (!game.FindMove(0, false, move)) {
        state.SkipWithError("no move");
        return;
    }
    for (auto _ : state) {
        solver::PlayMove(game, move);
        game.UndoStep();
    }
    state.SetLabel(game.Definition().Name());
}
BENCHMARK(BM_MoveAndUndo)->DenseRange(0, 4);

}  // namespace

BENCHMARK_MAIN();
