// The batch behind patiora-solve: its arguments, the deals solved on worker threads, and the
// lines it prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/solver.h"

namespace solve {

struct Options {
    int gameType = 0;
    solver::Budget budget;
    unsigned threads = 1;
    bool solution = false;
    std::string csvFile;
    std::vector<std::uint32_t> deals;
};

// The options, or nullopt with the reason in error.
std::optional<Options> ParseArguments(const std::vector<std::string_view>& arguments,
                                      std::string& error);

extern const char* const kUsage;

struct DealResult {
    std::uint32_t deal = 0;
    solver::Result result;
};

// "DEAL VERDICT STATES MS".
std::string ResultLine(const DealResult& deal);
// The line as patiora-cli commands, one a line, then "end".
std::string SolutionLines(const solver::Result& result);
// Deals, the counts and shares of each verdict, median and 90th-percentile time, most memory.
std::string SummaryLine(const std::vector<DealResult>& results);

}  // namespace solve
