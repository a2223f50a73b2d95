// patiora-cli: drives the rules engine from standard input, one command a line, one answer line
// each. On a terminal it shows a prompt and knows `help`.
//
//   patiora-cli [--metrics qvga|qvga-131|vga]
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/command_driver.h"

namespace {

// Also begins the messages that go to standard error.
constexpr const char* kProgramName = "patiora-cli";
constexpr const char* kUsage = "usage: patiora-cli [--metrics qvga|qvga-131|vga]";

// An unknown name, the empty one included, leaves metrics as it was and answers false, so the
// caller can refuse it.
bool MetricsByName(std::string_view name, engine::CardMetrics& metrics) {
    if (name == "qvga") {
        metrics = engine::kQvgaCardMetrics;
    } else if (name == "qvga-131") {
        metrics = engine::kQvgaIntermediateCardMetrics;
    } else if (name == "vga") {
        metrics = engine::kVgaCardMetrics;
    } else {
        return false;
    }
    return true;
}

// Gives back the exit code for a bad command line, so main can return the call directly.
int Refuse(const std::string& message) {
    std::cerr << kProgramName << ": " << message << "\n";
    return 2;
}

// The result is a view into the caller's text and holds until that text changes. For "  deal 5 \r"
// the first kept index is 2 and the last is 7, so 7 - 2 + 1 = 6 characters remain: "deal 5".
std::string_view Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

int main(int argc, char** argv) {
    engine::CardMetrics metrics = engine::kQvgaCardMetrics;
    for (int a = 1; a < argc; ++a) {
        const std::string_view arg = argv[a];
        std::string_view name;
        // A trailing --metrics without a value fails this test and ends in the usage refusal.
        if (arg == "--metrics" && a + 1 < argc) {
            name = argv[++a];
        } else if (arg.starts_with("--metrics=")) {
            // Ten is the length of "--metrics="; with nothing after it the name is empty and gets
            // refused below.
            name = arg.substr(10);
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << "\n";
            return 0;
        } else {
            return Refuse(std::string(kUsage));
        }
        if (!MetricsByName(name, metrics)) {
            return Refuse("unknown metrics '" + std::string(name) + "' (qvga, qvga-131 or vga)");
        }
    }

    // With piped input, banner and prompt stay out of the output and help goes to the driver like
    // other commands.
    const bool interactive = isatty(STDIN_FILENO) != 0;
    cli::CommandDriver driver(metrics);
    if (interactive) {
        std::cout << "Patiora engine driver. Type help for the commands, Ctrl+D to leave.\n";
    }
    std::string line;
    while (true) {
        if (interactive) {
            std::cout << "patiora> " << std::flush;
        }
        // A last line without a line break is still carried out; reading fails once nothing is
        // left.
        if (!std::getline(std::cin, line)) {
            break;
        }
        const std::string_view command = Trimmed(line);
        // Blank lines are no commands and get no answer.
        if (command.empty()) {
            continue;
        }
        if (interactive && command == "help") {
            std::cout << cli::HelpText() << "\n";
            continue;
        }
        std::cout << driver.Execute(command) << "\n";
    }
    if (interactive) {
        std::cout << "\n";
    }
    // Flushing before the test lets a late write failure show in the stream state and turn the
    // exit code into 1.
    std::cout.flush();
    return std::cout ? 0 : 1;
}
