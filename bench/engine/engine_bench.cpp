// Speed of the rules engine on the five built-in games: single rule-program evaluations, the
// no-more-moves test on a fresh deal, and whole games of random legal moves.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/solitaire_game.h"
#include "games/builtin_definitions.h"

namespace {

using engine::CardList;
using engine::FoundMove;
using engine::SolitaireGame;

void LoadGame(SolitaireGame& game, int type) {
    if (!game.LoadDefinition(BuiltinDefinition(type), engine::kQvgaCardMetrics)) {
        std::abort();
    }
}

// The classic game's programs on the lists they meet in play: pick-up rules on the top card of
// a tableau pile, drop rules onto a tableau pile and onto a foundation, the empty-pile test on a
// dealt pile.
void BM_EvaluateClassicProgram(benchmark::State& state) {
    const auto program = static_cast<std::uint16_t>(state.range(0));
    SolitaireGame game;
    LoadGame(game, 0);
    game.NewGame(1);
    const std::uint16_t lifted = game.TopCard(0);
    CardList a;
    CardList b;
    game.RunList(lifted, a);
    switch (program) {
        case 1:  // tableau pick-up
            game.RestList(lifted, b);
            break;
        case 2:  // tableau drop
            game.PileList(1, b);
            break;
        case 3:  // foundation pick-up of the Ace
            game.RunList(game.TopCard(8), a);
            game.RestList(game.TopCard(8), b);
            break;
        case 4:  // foundation drop
            game.PileList(8, b);
            break;
        default:  // never, and the empty-pile test
            game.PileList(0, a);
            break;
    }
    const engine::RuleProgram& code = game.Definition().programs[program];
    const CardList* listB = program == 5 || program == 0 ? nullptr : &b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::RuleMachine::Evaluate(a, listB, code));
    }
    state.SetLabel("program " + std::to_string(program) + ", " + std::to_string(code.Length()) +
                   " bytes");
}
BENCHMARK(BM_EvaluateClassicProgram)->DenseRange(0, 5);

// The end-of-game check after a new deal.
void BM_NoMoreMovesTestOnAFreshDeal(benchmark::State& state) {
    SolitaireGame game;
    LoadGame(game, static_cast<int>(state.range(0)));
    std::uint32_t number = 1;
    game.NewGame(number);
    for (auto _ : state) {
        FoundMove move;
        benchmark::DoNotOptimize(game.FindMove(0, true, move));
    }
    state.SetLabel(game.Definition().Name());
}
BENCHMARK(BM_NoMoreMovesTestOnAFreshDeal)->DenseRange(0, 4);

// The whole search on a fresh deal: what the test costs when no move is left to stop it early.
void BM_FullMoveSearchOnAFreshDeal(benchmark::State& state) {
    SolitaireGame game;
    LoadGame(game, static_cast<int>(state.range(0)));
    game.NewGame(1);
    for (auto _ : state) {
        FoundMove move;
        benchmark::DoNotOptimize(game.FindMove(0xFFFFFFFF, true, move));
    }
    state.SetLabel(game.Definition().Name());
}
BENCHMARK(BM_FullMoveSearchOnAFreshDeal)->DenseRange(0, 4);

// Whole games: a random one of the first few hints is played until none is left, with the
// automatic events and the end-of-game check after every move.
void BM_RandomGame(benchmark::State& state) {
    SolitaireGame game;
    LoadGame(game, static_cast<int>(state.range(0)));
    std::mt19937 random(7);
    std::int64_t moves = 0;
    std::vector<engine::ChangeRecord> changes;
    for (auto _ : state) {
        game.NewGame(random());
        for (int i = 0; i < 400 && !game.IsWon(); ++i) {
            FoundMove move;
            if (!game.FindMove(random() % 3, false, move) && !game.FindMove(0, false, move)) {
                break;
            }
            changes.clear();
            game.TryMove(move.source, move.destination, changes);
            game.RunAutomaticEvents(changes);
            FoundMove any;
            benchmark::DoNotOptimize(game.FindMove(0, true, any));
            ++moves;
        }
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.SetLabel(game.Definition().Name());
}
BENCHMARK(BM_RandomGame)->DenseRange(0, 4);

// Restoring a saved game whose history holds `range(0)` entries: the one move of a fresh deal,
// repeated.
void BM_RestoreLongHistory(benchmark::State& state) {
    const auto entries = static_cast<std::uint32_t>(state.range(0));
    SolitaireGame game;
    LoadGame(game, 0);
    game.NewGame(1);
    const std::size_t fresh = game.SavedRecord(0).size();
    FoundMove move;
    std::vector<engine::ChangeRecord> changes;
    if (!game.FindMove(0, false, move) || !game.TryMove(move.source, move.destination, changes)) {
        std::abort();
    }
    // The move's own entry comes first after the fixed part; its events may add more.
    std::vector<std::uint8_t> record = game.SavedRecord(0);
    const std::vector<std::uint8_t> entry(
        record.begin() + static_cast<std::ptrdiff_t>(fresh),
        record.begin() + static_cast<std::ptrdiff_t>(fresh + engine::HistoryEntry::kSize));
    record.resize(fresh);
    for (std::uint32_t i = 0; i < entries; ++i) {
        record.insert(record.end(), entry.begin(), entry.end());
    }
    // The entry count stands just before the first entry, little-endian.
    const std::size_t countAt = fresh - 4;
    for (int b = 0; b < 4; ++b) {
        record[countAt + static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>(entries >> (8 * b));
    }
    for (auto _ : state) {
        std::uint32_t elapsed = 0;
        if (!game.RestoreRecord(record, elapsed)) {
            std::abort();
        }
    }
    state.SetLabel(std::to_string(game.GameHistory().Count()) + " entries");
}
BENCHMARK(BM_RestoreLongHistory)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
