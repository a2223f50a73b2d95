// The exact solver: from any position of any definition, whether the game can still be won,
// with a winning line when it can. It plays through the engine itself (moves, events and undo of
// the given SolitaireGame), so every line it finds is one the game accepts.
//
// A verdict of kLost is a proof: the whole state space reachable under the full rules (moves back
// off a foundation, taps, every event) holds no win. The search prunes only what provably cannot
// cut the last winning line; budgets end it with kUndecided.
//
// Thread use: Solve works only on the game it is given and on its own tables, so it can run on a
// worker thread with its own SolitaireGame while another thread plays another one. (That game's
// history hook, if it has one, is called on the solving thread.) It never deals, and a game whose
// definition can shuffle a pile is answered kUndecided at once: a shuffle draws from the C
// library's generator (state shared by the whole process) and makes the outcome of a line a
// matter of chance. Those are the engine's only uses of rand and srand.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/solitaire_game.h"

namespace solver {

enum class Verdict { kWinnable, kLost, kUndecided };

struct Budget {
    std::chrono::milliseconds time{10000};
    // The visited-state table and the search's other working memory.
    std::size_t memoryBytes = std::size_t{1024} << 20;
};

struct Result {
    Verdict verdict = Verdict::kUndecided;
    // The winning line from the given position; a tap has destination engine::kAny.
    std::vector<engine::FoundMove> line;
    std::uint64_t states = 0;
    std::size_t peakMemoryBytes = 0;
    std::chrono::milliseconds elapsed{0};
};

// Solves from the game's current position, playing in place through the engine; leaves the game
// as it found it. cancel (may be null) is polled; once set, Solve returns kUndecided within a few
// milliseconds.
Result Solve(engine::SolitaireGame& game, const Budget& budget,
             const std::atomic<bool>* cancel = nullptr);

// "winnable", "lost" or "undecided".
const char* VerdictName(Verdict verdict);

// Plays one move of a line as the solver does: TryMove or RunTapEvent, then the automatic
// events. False when the game refused it.
bool PlayMove(engine::SolitaireGame& game, const engine::FoundMove& move);

}  // namespace solver
