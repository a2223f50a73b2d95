#include "solver/solver.h"

#include <algorithm>

#include "solver/search.h"

namespace solver {

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::kWinnable:
            return "winnable";
        case Verdict::kLost:
            return "lost";
        default:
            return "undecided";
    }
}

bool PlayMove(engine::SolitaireGame& game, const engine::FoundMove& move) {
    const std::uint32_t before = game.GameHistory().Count();
    std::vector<engine::ChangeRecord> changes;
    if (move.destination == engine::kAny) {
        // A tap that fires no change may still have used up a limit: that is a move too.
        if (game.RunTapEvent(move.source, changes)) {
            game.RunAutomaticEvents(changes);
        }
    } else if (game.TryMove(move.source, move.destination, changes)) {
        game.RunAutomaticEvents(changes);
    }
    return game.GameHistory().Count() > before;
}

Result Solve(engine::SolitaireGame& game, const Budget& budget, const std::atomic<bool>* cancel) {
    const auto start = std::chrono::steady_clock::now();
    Result result;
    if (game.HasRunTimePart() && SearchIsExact(game)) {
        const std::vector<std::uint8_t> snapshot = game.SavedRecord(0);
        const bool wasWon = game.IsWon();
        result = Position::CanModel(game)
                     ? Search<Position>(game, budget, cancel, start).Run()
                     : Search<EnginePosition>(game, budget, cancel, start).Run();
        // Undo takes every move back but leaves the won flag as the line set it.
        if (game.IsWon() != wasWon) {
            std::uint32_t seconds = 0;
            game.RestoreRecord(snapshot, seconds);
        }
    }
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return result;
}

}  // namespace solver
