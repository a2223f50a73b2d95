/*
 * Parses the command line into Options and formats the text for finished deals. ParseArguments
 * reads values with Number, resolves the game with GameType and collects deals with AddDeals,
 * stopping at the first bad argument. ResultLine, SolutionLines and SummaryLine later turn results
 * into text without a final newline, which the caller adds. Nothing here solves or prints, and no
 * state is kept between calls.
 */
#include "solve/batch.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <thread>

#include "games/builtin_definitions.h"

namespace solve {

// Repeats the game names, the deal range and the default deals that the code below applies, so a
// change to one needs the same change here.
const char* const kUsage =
    "usage: patiora-solve [-g GAME] [--budget-ms MS] [--memory-mib MIB] [-j THREADS] "
    "[--solution] [--csv FILE] [DEALS...]\n"
    "  GAME 0-4 or its name (Fortalis, \"Penelope's Web\", \"Selective Castle\",\n"
    "  \"Streets and Alleys\", Stronghold); DEALS numbers 1-4294967295 or ranges A-B\n"
    "  (default 1-1000); defaults 10000 ms, 1024 MiB, one thread per core";

namespace {

// The index is the game type later given to BuiltinDefinition, so the order has to match it, and
// GameType reads kBuiltinDefinitionCount entries.
constexpr const char* kGameNames[] = {"Fortalis", "Penelope's Web", "Selective Castle",
                                      "Streets and Alleys", "Stronghold"};
// More deals than this in one run are refused rather than allocated.
constexpr std::uint64_t kMostDeals = 100'000'000;

// The whole text has to be decimal digits: "", "-1" and "12x" give nullopt, and so does a value
// too large for 64 bits.
std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, and a plain char can be
               // negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A number that is too large falls through to the names, matches none of them and gives nullopt.
std::optional<int> GameType(std::string_view text) {
    if (const auto number = Number(text); number && *number < kBuiltinDefinitionCount) {
        return static_cast<int>(*number);
    }
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        if (EqualIgnoringCase(text, kGameNames[type])) {
            return type;
        }
    }
    return std::nullopt;
}

// Takes "7" or "5-9"; without a dash, last is the same as first. On false nothing has been added.
// Repeats are kept, so a deal given twice is listed twice.
bool AddDeals(std::string_view text, std::vector<std::uint32_t>& deals) {
    const std::size_t dash = text.find('-');
    const auto first = Number(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : Number(text.substr(dash + 1));
    // The order of these tests matters: the sum is reached only when 1 <= first <= last <=
    // UINT32_MAX, so it cannot wrap. It includes the deals of earlier arguments, which makes
    // kMostDeals a limit on the whole run.
    if (!first || !last || *first == 0 || *last > UINT32_MAX || *first > *last ||
        deals.size() + (*last - *first + 1) > kMostDeals) {
        return false;
    }
    // The counter has 64 bits so that the loop can end when last is 4294967295; a 32-bit one would
    // wrap to 0 and go on.
    for (std::uint64_t deal = *first; deal <= *last; ++deal) {
        deals.push_back(static_cast<std::uint32_t>(deal));
    }
    return true;
}

std::string Share(std::size_t count, std::size_t total) {
    char text[32];
    // A total of 0 would otherwise print as not-a-number; 1 of 8 gives "12.50%".
    std::snprintf(text, sizeof text, "%.2f%%", total == 0 ? 0.0 : 100.0 * count / total);
    return text;
}

}  // namespace

std::optional<Options> ParseArguments(const std::vector<std::string_view>& arguments,
                                      std::string& error) {
    Options options;
    // hardware_concurrency answers 0 when it cannot tell, which would leave no workers.
    options.threads = std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool takesValue = argument == "-g" || argument == "--budget-ms" ||
                                argument == "--memory-mib" || argument == "-j" ||
                                argument == "--csv";
        if (takesValue && i + 1 == arguments.size()) {
            error = std::string(argument) + " needs a value";
            return std::nullopt;
        }
        // Advancing i here keeps the value from being read as an argument of its own. It is taken
        // as it stands, even when it begins with a dash.
        const std::string_view value = takesValue ? arguments[++i] : std::string_view();
        if (argument == "-g") {
            const auto type = GameType(value);
            if (!type) {
                error = "unknown game '" + std::string(value) + "'";
                return std::nullopt;
            }
            options.gameType = *type;
        } else if (argument == "--budget-ms") {
            const auto ms = Number(value);
            if (!ms || *ms > UINT32_MAX) {
                error = "the time budget is a number of milliseconds";
                return std::nullopt;
            }
            options.budget.time = std::chrono::milliseconds(*ms);
        } else if (argument == "--memory-mib") {
            const auto mib = Number(value);
            if (!mib || *mib == 0 || *mib > (std::uint64_t{1} << 20)) {
                error = "the memory budget is a number of MiB from 1 to 1048576";
                return std::nullopt;
            }
            // Shifting by 20 turns MiB into bytes: 1024 becomes 1073741824.
            options.budget.memoryBytes = static_cast<std::size_t>(*mib) << 20;
        } else if (argument == "-j") {
            const auto threads = Number(value);
            if (!threads || *threads == 0 || *threads > 1024) {
                error = "the thread count runs from 1 to 1024";
                return std::nullopt;
            }
            options.threads = static_cast<unsigned>(*threads);
        } else if (argument == "--csv") {
            options.csvFile = std::string(value);
        } else if (argument == "--solution") {
            options.solution = true;
        } else if (argument.starts_with("-") || !AddDeals(argument, options.deals)) {
            error = "bad argument '" + std::string(argument) + "'";
            return std::nullopt;
        }
    }
    if (options.deals.empty()) {
        AddDeals("1-1000", options.deals);
    }
    return options;
}

std::string ResultLine(const DealResult& deal) {
    return std::to_string(deal.deal) + " " + solver::VerdictName(deal.result.verdict) + " " +
           std::to_string(deal.result.states) + " " + std::to_string(deal.result.elapsed.count());
}

// A move whose destination is engine::kAny names no target and is written as a tap on its source.
// An empty line gives just "end".
std::string SolutionLines(const solver::Result& result) {
    std::string lines;
    for (const engine::FoundMove& move : result.line) {
        lines += move.destination == engine::kAny ? "tap " + std::to_string(move.source)
                                                  : "move " + std::to_string(move.source) + " " +
                                                        std::to_string(move.destination);
        lines += "\n";
    }
    return lines + "end";
}

std::string SummaryLine(const std::vector<DealResult>& results) {
    std::size_t counts[3] = {};
    std::vector<long long> times;
    std::size_t memory = 0;
    for (const DealResult& deal : results) {
        // The verdict's number is the index, and the text below takes 0 as winnable, 1 as lost and
        // 2 as undecided, so this depends on the order of solver::Verdict.
        ++counts[static_cast<int>(deal.result.verdict)];
        times.push_back(deal.result.elapsed.count());
        // The largest peak of a single deal, not the sum over deals solved at the same time.
        memory = std::max(memory, deal.result.peakMemoryBytes);
    }
    std::sort(times.begin(), times.end());
    // Picks an existing time without interpolating: of 10 sorted times, 50 takes index 5 and 90
    // takes index 9. The min keeps the index inside the list should p be 100.
    const auto percentile = [&](std::size_t p) -> long long {
        return times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * p / 100)];
    };
    const std::size_t total = results.size();
    char mib[32];
    std::snprintf(mib, sizeof mib, "%.1f", static_cast<double>(memory) / (1 << 20));
    return "deals " + std::to_string(total) + " winnable " + std::to_string(counts[0]) + " " +
           Share(counts[0], total) + " lost " + std::to_string(counts[1]) + " " +
           Share(counts[1], total) + " undecided " + std::to_string(counts[2]) + " " +
           Share(counts[2], total) + " median-ms " + std::to_string(percentile(50)) + " p90-ms " +
           std::to_string(percentile(90)) + " memory-mib " + mib;
}

}  // namespace solve
