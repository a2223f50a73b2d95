// The solver on a worker thread, over a game of its own: the main window hands it a copy of the
// position and collects the verdict later, on its timer tick. The worker touches nothing but
// that copy and its own tables; it never calls the device.
//
// One worker serves every position, started with the first and ended with the object: what the
// solver learns of a game's rules is kept per thread (and so stays while the worker waits), and
// relearning it for each position would cost a solve more than many a search takes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "engine/solitaire_game.h"
#include "solver/solver.h"

namespace app {

class BackgroundSolver {
  public:
    struct Finished {
        std::uint64_t position = 0;  // the number Start was given
        solver::Result result;
    };

    BackgroundSolver() = default;
    // Cancels a running solve and ends the worker.
    ~BackgroundSolver();
    BackgroundSolver(const BackgroundSolver&) = delete;
    BackgroundSolver& operator=(const BackgroundSolver&) = delete;

    // Solves `game` (now owned by the worker) within the budget; a solve still running is
    // cancelled first and its result dropped.
    void Start(std::unique_ptr<engine::SolitaireGame> game, std::uint64_t position,
               const solver::Budget& budget);
    // Stops the running solve at once (the solver answers within milliseconds) and waits until
    // the worker has let go of it.
    void Cancel();
    bool Running() const;
    // The result of the finished solve, handed out once; nothing while it runs or after Cancel.
    std::optional<Finished> TakeResult();

  private:
    // The worker: waits for a solve, runs it, and waits again until the object ends.
    void Work();

    std::thread worker_;
    std::atomic<bool> cancel_ = false;  // read by the solver as it runs
    // Everything below is guarded by mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker waits on it for a solve or the end
    std::condition_variable idle_;  // Cancel waits on it for the solve in hand to stop
    bool quit_ = false;
    bool busy_ = false;  // the worker is solving
    // The solve handed over and not yet taken up by the worker.
    std::unique_ptr<engine::SolitaireGame> game_;
    std::uint64_t position_ = 0;
    solver::Budget budget_;
    std::optional<Finished> finished_;
};

// A game of its own at the position of `game`: the same definition, restored from its saved
// record. Nothing when `game` has no position.
std::unique_ptr<engine::SolitaireGame> CopyPosition(const engine::SolitaireGame& game,
                                                    std::span<const std::uint8_t> definition,
                                                    const engine::CardMetrics& metrics);

}  // namespace app
