// patiora-solve: exact verdicts for numbered deals of one game, on several threads.
//
//   patiora-solve [-g GAME] [--budget-ms MS] [--memory-mib MIB] [-j THREADS] [--solution]
//                 [--csv FILE] [DEALS...]
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "games/builtin_definitions.h"
#include "solve/batch.h"

namespace {

constexpr const char* kProgramName = "patiora-solve";

// One row per deal, the columns of the output line and the memory and line length.
void WriteCsv(std::ofstream& out, const solve::DealResult& deal) {
    out << deal.deal << "," << solver::VerdictName(deal.result.verdict) << "," << deal.result.states
        << "," << deal.result.elapsed.count() << "," << deal.result.peakMemoryBytes << ","
        << deal.result.line.size() << "\n";
}

// Redraws one line in place: the carriage return goes back to its start, the precision cuts the
// bar to filled signs and the width pads the rest. With 3 of 4 done that is 30 signs and 10
// blanks. The newline comes only with the last deal.
void ShowProgress(std::size_t done, std::size_t total) {
    constexpr int kWidth = 40;
    const int filled = static_cast<int>(kWidth * done / std::max<std::size_t>(total, 1));
    std::fprintf(stderr, "\r[%.*s%*s] %zu/%zu", filled,
                 "========================================", kWidth - filled, "", done, total);
    if (done == total) {
        std::fprintf(stderr, "\n");
    }
    std::fflush(stderr);
}

}  // namespace

// Workers solve deals in whatever order they finish while this thread prints them in the order
// given. The exit code is 2 for bad arguments, and 1 when the CSV file cannot be opened or output
// has failed.
int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = solve::ParseArguments(arguments, error);
    if (!options) {
        std::cerr << kProgramName << ": " << error << "\n" << solve::kUsage << "\n";
        return 2;
    }
    std::ofstream csv;
    // Opened before any solving, so that a bad path is reported at once and not after a long run.
    if (!options->csvFile.empty()) {
        csv.open(options->csvFile);
        if (!csv) {
            std::cerr << kProgramName << ": cannot write " << options->csvFile << "\n";
            return 1;
        }
        csv << "deal,verdict,states,ms,memory_bytes,line_length\n";
    }

    const std::vector<std::uint32_t>& deals = options->deals;
    // Sized once and not resized afterwards: workers store by index, and the printing loop holds a
    // reference into it.
    std::vector<solve::DealResult> results(deals.size());
    // vector<bool> packs several flags into one word, so even writes to different indexes need the
    // mutex.
    std::vector<bool> finished(deals.size(), false);
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        // Each worker has a game of its own, because NewGame changes it for every deal.
        engine::SolitaireGame game;
        if (!game.LoadDefinition(BuiltinDefinition(options->gameType), engine::kQvgaCardMetrics)) {
            std::abort();  // the built-in definitions always load
        }
        // The atomic increment gives each index to one worker only; a worker leaves when it draws
        // an index past the end.
        for (std::size_t i; (i = next++) < deals.size();) {
            game.NewGame(deals[i]);
            solve::DealResult deal{deals[i], solver::Solve(game, options->budget)};
            // Locked only after solving, so workers hold each other up just for the store. One
            // notification is enough, as the main thread is the only one waiting.
            const std::lock_guard lock(mutex);
            results[i] = std::move(deal);
            finished[i] = true;
            ready.notify_one();
        }
    };
    std::vector<std::thread> workers;
    // With 3 deals and 8 threads allowed, 3 workers start.
    const unsigned threads =
        static_cast<unsigned>(std::min<std::size_t>(options->threads, deals.size()));
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }

    // Lines go out in the order the deals were given, as soon as each is known.
    const bool progress = isatty(STDERR_FILENO) != 0;
    for (std::size_t i = 0; i < deals.size(); ++i) {
        std::unique_lock lock(mutex);
        // The test of finished[i] covers a deal that was done before the wait began, and wake-ups
        // meant for other deals.
        ready.wait(lock, [&] { return finished[i]; });
        const solve::DealResult& deal = results[i];
        // The result can be read without the lock, since its worker wrote it before setting
        // finished[i] and does not touch it again.
        lock.unlock();
        std::cout << solve::ResultLine(deal) << "\n";
        if (options->solution && deal.result.verdict == solver::Verdict::kWinnable) {
            std::cout << solve::SolutionLines(deal.result) << "\n";
        }
        std::cout.flush();
        if (csv.is_open()) {
            WriteCsv(csv, deal);
        }
        if (progress) {
            ShowProgress(i + 1, deals.size());
        }
    }
    // A std::thread destroyed while still joinable would terminate the program.
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::cout << solve::SummaryLine(results) << "\n";
    std::cout.flush();
    // Flushing the CSV file here brings out write errors still hidden in its buffer; a stream that
    // failed earlier also tests false.
    return std::cout && (!csv.is_open() || csv.flush()) ? 0 : 1;
}
