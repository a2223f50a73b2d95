// Speed of the solver: states per second and the time for a fixed set of 50 deals of each game
// (deals 1 to 50, each with the same small budget), single-threaded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "games/builtin_definitions.h"
#include "solver/move_generator.h"
#include "solver/position.h"
#include "solver/search.h"
#include "solver/solver.h"
#include "solver/state_key.h"

namespace {

constexpr int kDeals = 50;
constexpr std::chrono::milliseconds kBudgetPerDeal{200};

// Deal 1 of the game.
void DealOne(engine::SolitaireGame& game, int type) {
    if (!game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics)) {
        std::abort();
    }
    game.NewGame(1);
}

// Solves the deals as Solve does (range 1 = 0), or with the search held to the engine's own
// position (range 1 = 1), the speed the fast position is measured against.
void BM_FiftyDeals(benchmark::State& state) {
    engine::SolitaireGame game;
    if (!game.LoadDefinition(BuiltinDefinition(static_cast<int>(state.range(0))),
                             engine::kQvgaCardMetrics)) {
        std::abort();
    }
    const bool throughTheEngine = state.range(1) != 0;
    solver::Budget budget;
    budget.time = kBudgetPerDeal;
    std::uint64_t states = 0;
    int verdicts[3] = {};
    for (auto _ : state) {
        for (std::uint32_t deal = 1; deal <= kDeals; ++deal) {
            game.NewGame(deal);
            const solver::Result result =
                throughTheEngine ? solver::Search<solver::EnginePosition>(
                                       game, budget, nullptr, std::chrono::steady_clock::now())
                                       .Run()
                                 : solver::Solve(game, budget);
            states += result.states;
            ++verdicts[static_cast<int>(result.verdict)];
        }
    }
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["winnable"] = verdicts[0];
    state.counters["lost"] = verdicts[1];
    state.counters["undecided"] = verdicts[2];
    state.SetLabel(game.Definition().Name() + ", 200 ms a deal" +
                   (throughTheEngine ? ", through the engine" : ""));
}
BENCHMARK(BM_FiftyDeals)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One move with its events and its undo, the unit of the search's in-place play: through the
// engine's change records, and on the search's own position.
void BM_MoveAndUndo(benchmark::State& state) {
    engine::SolitaireGame game;
    DealOne(game, static_cast<int>(state.range(0)));
    engine::FoundMove move;
    if (!game.FindMove(0, false, move)) {
        state.SkipWithError("no move");
        return;
    }
    const bool fast = state.range(1) != 0;
    solver::Position position(game, std::size_t{64} << 20);
    for (auto _ : state) {
        if (fast) {
            position.Make(move);
            position.Unmake();
        } else {
            solver::PlayMove(game, move);
            game.UndoStep();
        }
    }
    state.SetLabel(game.Definition().Name() + (fast ? ", position" : ", engine"));
}
BENCHMARK(BM_MoveAndUndo)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}});

// The moves of a dealt position: through the engine's CanPickUp and CanDrop, from the rule
// tables over the engine's state, and on the search's own position (the tables learned in the
// first rounds, then answered from them).
void BM_MovesOfADeal(benchmark::State& state) {
    engine::SolitaireGame game;
    DealOne(game, static_cast<int>(state.range(0)));
    const auto way = state.range(1);
    solver::MoveGenerator generator(game, std::size_t{64} << 20);
    solver::Position position(game, std::size_t{64} << 20);
    std::vector<engine::FoundMove> moves;
    for (auto _ : state) {
        if (way == 0) {
            solver::EngineMoves(game, moves);
        } else if (way == 1) {
            generator.Generate(game, moves);
        } else {
            position.Generate(moves);
        }
        benchmark::DoNotOptimize(moves.data());
    }
    const char* const ways[] = {", engine", ", rule tables", ", position"};
    state.SetLabel(game.Definition().Name() + ways[way]);
}
BENCHMARK(BM_MovesOfADeal)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}});

// The canonical key of a dealt position: from the engine's state and from the position.
void BM_KeyOfADeal(benchmark::State& state) {
    engine::SolitaireGame game;
    DealOne(game, static_cast<int>(state.range(0)));
    const bool fast = state.range(1) != 0;
    solver::StateKey keys(game);
    solver::Position position(game, std::size_t{64} << 20);
    std::vector<std::uint64_t> key(std::max(keys.Words(), position.KeyWords()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fast ? position.EncodeKey(key.data())
                                      : keys.Encode(game, key.data()));
    }
    state.SetLabel(game.Definition().Name() + (fast ? ", position" : ", engine"));
}
BENCHMARK(BM_KeyOfADeal)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
