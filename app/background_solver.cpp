#include "app/background_solver.h"

namespace app {

BackgroundSolver::~BackgroundSolver() {
    Cancel();
}

void BackgroundSolver::Start(std::unique_ptr<engine::SolitaireGame> game, std::uint64_t position,
                             const solver::Budget& budget) {
    Cancel();
    if (!game) {
        return;
    }
    game_ = std::move(game);
    cancel_ = false;
    done_ = false;
    worker_ = std::thread([this, position, budget] {
        Finished finished{position, solver::Solve(*game_, budget, &cancel_)};
        finished_ = std::move(finished);
        done_.store(true, std::memory_order_release);
    });
}

void BackgroundSolver::Cancel() {
    cancel_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
    done_ = false;
    game_.reset();
}

bool BackgroundSolver::Running() const {
    return worker_.joinable() && !done_.load(std::memory_order_acquire);
}

std::optional<BackgroundSolver::Finished> BackgroundSolver::TakeResult() {
    if (!worker_.joinable() || !done_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    worker_.join();  // it has finished: this does not wait
    done_ = false;
    game_.reset();
    return std::move(finished_);
}

std::unique_ptr<engine::SolitaireGame> CopyPosition(const engine::SolitaireGame& game,
                                                    std::span<const std::uint8_t> definition,
                                                    const engine::CardMetrics& metrics) {
    if (!game.HasRunTimePart()) {
        return nullptr;
    }
    auto copy = std::make_unique<engine::SolitaireGame>();
    std::uint32_t seconds = 0;
    if (!copy->LoadDefinition(definition, metrics) ||
        !copy->RestoreRecord(game.SavedRecord(0), seconds)) {
        return nullptr;
    }
    return copy;
}

}  // namespace app
