// The solver on a worker thread, over a game of its own: the main window hands it a copy of the
// position and collects the verdict later, on its timer tick. The worker touches nothing but
// that copy and its own tables; it never calls the device.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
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
    // Cancels a running solve and waits for its thread.
    ~BackgroundSolver();
    BackgroundSolver(const BackgroundSolver&) = delete;
    BackgroundSolver& operator=(const BackgroundSolver&) = delete;

    // Solves `game` (now owned by the worker) within the budget; a solve still running is
    // cancelled first and its result dropped.
    void Start(std::unique_ptr<engine::SolitaireGame> game, std::uint64_t position,
               const solver::Budget& budget);
    // Stops the running solve at once (the solver answers within milliseconds) and joins it.
    void Cancel();
    bool Running() const;
    // The result of the finished solve, handed out once; nothing while it runs or after Cancel.
    std::optional<Finished> TakeResult();

  private:
    std::thread worker_;
    std::atomic<bool> cancel_ = false;
    std::atomic<bool> done_ = false;
    // Written by the worker before it sets done_, read by the main thread after it saw done_.
    Finished finished_;
    std::unique_ptr<engine::SolitaireGame> game_;
};

// A game of its own at the position of `game`: the same definition, restored from its saved
// record. Nothing when `game` has no position.
std::unique_ptr<engine::SolitaireGame> CopyPosition(const engine::SolitaireGame& game,
                                                    std::span<const std::uint8_t> definition,
                                                    const engine::CardMetrics& metrics);

}  // namespace app
