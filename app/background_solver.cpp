/*
 * Passes one position at a time to a single worker thread and keeps its verdict until it is
 * collected. Start leaves the game in game_ under mutex_; Work moves it out, solves with the lock
 * released and stores the answer in finished_ for TakeResult. A non-null game_ means a solve is
 * waiting, busy_ that one is running, and cancel_ is the only member the solver reads without the
 * lock.
 */
#include "app/background_solver.h"

#include <utility>

namespace app {

BackgroundSolver::~BackgroundSolver() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        // Set under the lock, so the worker cannot test its wait condition and then sleep past the
        // notify.
        cancel_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void BackgroundSolver::Start(std::unique_ptr<engine::SolitaireGame> game, std::uint64_t position,
                             const solver::Budget& budget) {
    // This also runs for a null game, so Start(nullptr) simply drops the current solve. Cancel
    // leaves cancel_ raised; it is lowered below with the new game in place.
    Cancel();
    if (!game) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        game_ = std::move(game);
        position_ = position;
        budget_ = budget;
        cancel_ = false;
        if (!worker_.joinable()) {
            worker_ = std::thread(&BackgroundSolver::Work, this);
        }
    }
    wake_.notify_one();
}

void BackgroundSolver::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || game_ != nullptr; });
        if (quit_) {
            return;
        }
        const std::unique_ptr<engine::SolitaireGame> game = std::move(game_);
        const std::uint64_t position = position_;
        const solver::Budget budget = budget_;
        busy_ = true;
        lock.unlock();
        // The mutex is free here, so Cancel can raise cancel_ and wait on idle_ meanwhile.
        Finished finished{position, solver::Solve(*game, budget, &cancel_)};
        lock.lock();
        busy_ = false;
        // A solve cancelled while it ran answers nothing.
        if (!cancel_) {
            finished_ = std::move(finished);
        }
        idle_.notify_all();
    }
}

void BackgroundSolver::Cancel() {
    std::unique_lock lock(mutex_);
    cancel_ = true;
    game_.reset();
    idle_.wait(lock, [this] { return !busy_; });
    finished_.reset();
}

bool BackgroundSolver::Running() const {
    const std::lock_guard lock(mutex_);
    return busy_ || game_ != nullptr;
}

std::optional<BackgroundSolver::Finished> BackgroundSolver::TakeResult() {
    const std::lock_guard lock(mutex_);
    if (busy_ || game_ != nullptr) {
        return std::nullopt;
    }
    return std::exchange(finished_, std::nullopt);
}

std::unique_ptr<engine::SolitaireGame> CopyPosition(const engine::SolitaireGame& game,
                                                    std::span<const std::uint8_t> definition,
                                                    const engine::CardMetrics& metrics) {
    if (!game.HasRunTimePart()) {
        return nullptr;
    }
    auto copy = std::make_unique<engine::SolitaireGame>();
    // RestoreRecord needs somewhere to put the elapsed time; the copy has no use for it.
    std::uint32_t seconds = 0;
    if (!copy->LoadDefinition(definition, metrics) ||
        !copy->RestoreRecord(game.SavedRecord(0), seconds)) {
        return nullptr;
    }
    return copy;
}

}  // namespace app
