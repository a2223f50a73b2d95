// The solver in the game: every new position is solved in the background, and the verdict is
// collected on the clock's tick; "Winnable deals only" looks for a proven deal; the Solve command
// plays the winning line out.
#include <algorithm>
#include <random>

#include "app/main_window.h"
#include "dialogs/game_end_dialogs.h"
#include "engine/solitaire_game.h"
#include "field/game_field.h"
#include "resources/ids.h"

namespace app {

namespace {

// The pause between two moves of a solution, in which a tap or a key stops it.
constexpr DWORD kSolutionPauseMs = 300;

// The busy cursor for as long as it lives.
class BusyCursor {
  public:
    BusyCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~BusyCursor() { SetCursor(previous_); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    HCURSOR previous_;
};

}  // namespace

std::optional<solver::Verdict> MainWindow::KnownVerdict() const {
    return verdict_;
}

void MainWindow::NotePosition(bool byMove) {
    if (ended_ || !game_ || !game_->HasRunTimePart()) {
        solveAfterStart_ = false;
        solver_.Cancel();
        return;
    }
    std::vector<std::uint8_t> record = game_->SavedRecord(0);
    if (record == solvedRecord_) {
        return;  // e.g. the clock's examination of a position already being solved
    }
    solvedRecord_ = std::move(record);
    lastMoveFromWinnable_ = byMove && verdict_ == solver::Verdict::kWinnable;
    verdict_.reset();
    winningLine_.clear();
    bestHintShown_ = false;
    ++position_;
    if (playingSolution_ || game_->IsWon()) {
        solveAfterStart_ = false;
        solver_.Cancel();
        return;
    }
    if (startChanges_) {
        solveAfterStart_ = true;
        return;
    }
    StartSolve();
}

void MainWindow::StartSolve() {
    solver_.Start(CopyPosition(*game_, definitionBytes_, cardMetrics_), position_,
                  budgets_.background);
}

void MainWindow::TakeVerdict(const BackgroundSolver::Finished& finished) {
    if (finished.position != position_) {
        return;  // a position left behind
    }
    verdict_ = finished.result.verdict;
    if (verdict_ == solver::Verdict::kWinnable) {
        winningLine_ = finished.result.line;
    }
    const bool warn = verdict_ == solver::Verdict::kLost && lastMoveFromWinnable_ &&
                      prefs_.warnLost != 0 && !playingSolution_;
    lastMoveFromWinnable_ = false;
    if (!warn) {
        return;
    }
    const UINT choice = WithClockStopped([] { return dialogs::ShowLostDeal(); });
    if (choice == static_cast<UINT>(resource_ids::IDM_UNDO) && !ended_) {
        Undo();
    }
}

std::uint32_t MainWindow::DealWinnable() {
    const BusyCursor busy;
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t number = game_->NewGame(0);
    // Further numbers from the first one drawn: the tick count may not move between two draws.
    std::mt19937 draw(number);
    std::uniform_int_distribution<std::uint32_t> numbers(1, 0xFFFFFFFFu);
    for (;;) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        solver::Budget budget = budgets_.perDeal;
        budget.time =
            std::clamp(budgets_.search - spent, std::chrono::milliseconds(0), budget.time);
        const solver::Result result = solver::Solve(*game_, budget);
        if (result.verdict == solver::Verdict::kWinnable) {
            return number;
        }
        // Out of time, or a game the solver cannot judge at all: the last deal drawn stays.
        if (result.states == 0 || std::chrono::steady_clock::now() - start >= budgets_.search) {
            return number;
        }
        number = game_->NewGame(numbers(draw));
    }
}

bool MainWindow::SolutionInterrupted() {
    const DWORD until = GetTickCount() + kSolutionPauseMs;
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            switch (message.message) {
                case WM_KEYDOWN:
                case WM_LBUTTONDOWN:
                    return true;
                case WM_QUIT:
                    PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
                    return true;
                case WM_KEYUP:
                case WM_CHAR:
                case WM_LBUTTONUP:
                case WM_MOUSEMOVE:
                    break;  // the rest of a tap or key that came with the solution
                default:
                    DispatchMessageW(&message);
                    break;
            }
            if (ended_ || !IsWindow()) {
                return true;
            }
        }
        if (static_cast<std::int32_t>(GetTickCount() - until) >= 0) {
            return false;
        }
        Sleep(10);
    }
}

void MainWindow::ShowSolution() {
    std::optional<solver::Verdict> verdict = verdict_;
    std::vector<engine::FoundMove> line = winningLine_;
    if (!verdict || verdict == solver::Verdict::kUndecided) {
        // Not known yet, or not decided in the background: one more try while the player waits.
        const BusyCursor busy;
        if (auto copy = CopyPosition(*game_, definitionBytes_, cardMetrics_)) {
            const solver::Result result = solver::Solve(*copy, budgets_.background);
            verdict = result.verdict;
            line = result.line;
        }
    }
    if (verdict != solver::Verdict::kWinnable) {
        ShowMessage(resource_ids::IDS_SOLVE_CAPTION,
                    verdict == solver::Verdict::kLost ? resource_ids::IDS_SOLVE_LOST_TEXT
                                                      : resource_ids::IDS_SOLVE_UNDECIDED_TEXT,
                    MB_OK);
        return;
    }
    playingSolution_ = true;
    clock_.Suspend();
    for (const engine::FoundMove& move : line) {
        if (!PlayMove(move) || ended_ || SolutionInterrupted()) {
            break;
        }
    }
    playingSolution_ = false;
    if (ended_ || !IsWindow()) {
        return;
    }
    clock_.Resume();
    if (game_->IsWon()) {
        // Shown as a win, but counted nowhere: neither best times nor statistics.
        WithClockStopped([] {
            dialogs::ShowWin();
            return 0;
        });
        NewGame(0, true);
        return;
    }
    solvedRecord_.clear();  // the solution stopped: solve where it stopped
    NotePosition(false);
}

}  // namespace app
