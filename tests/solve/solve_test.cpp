// patiora-solve through the real executable: its lines in the order of the deals, the summary,
// winning lines that patiora-cli plays to a win, the CSV file and the refusal of bad arguments.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The status stays -1 when the command could not be started or did not exit normally, for instance
// when a signal ended it. Exit codes run from 0 to 255, so -1 fails each check against 0 or 2.
struct Output {
    std::vector<std::string> lines;
    int status = -1;
};

// Runs a shell command and collects its standard output line by line.
Output Shell(const std::string& command) {
    Output run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string line;
    // The character is kept as an int so that EOF stays distinct from the byte 0xFF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    // pclose waits for the command and returns its wait status, so it comes after the output has
    // been read to its end.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Output Solve(const std::string& arguments) {
    // Standard error is dropped here. The arguments reach the shell unquoted, so a name with
    // spaces must bring its own quotes.
    return Shell(std::string(PATIORA_SOLVE_PATH) + " " + arguments + " 2>/dev/null");
}

std::filesystem::path TempFile(const std::string& name) {
    // The process id keeps test processes that run at the same time from sharing a file.
    return std::filesystem::temp_directory_path() /
           ("patiora_solve_" + std::to_string(getpid()) + "_" + name);
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

TEST(PatioraSolve, PrintsEachDealInTheOrderGivenAndSumsUp) {
    // The range 2-3 expands to two deals, which makes three result lines and one summary. Putting
    // 10 first shows that the output is not sorted by number.
    const Output run = Solve("-g 3 --budget-ms 5000 -j 3 10 2-3");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    const char* const deals[] = {"10", "2", "3"};
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::string> words = Words(run.lines[static_cast<std::size_t>(i)]);
        ASSERT_EQ(words.size(), 4u) << run.lines[static_cast<std::size_t>(i)];
        EXPECT_EQ(words[0], deals[i]);
        EXPECT_EQ(words[1], "lost");
        EXPECT_GT(std::stoull(words[2]), 0u);
    }
    EXPECT_TRUE(run.lines[3].starts_with(
        "deals 3 winnable 0 0.00% lost 3 100.00% undecided 0 0.00% median-ms "))
        << run.lines[3];
    EXPECT_NE(run.lines[3].find(" memory-mib "), std::string::npos);
}

TEST(PatioraSolve, ItsWinningLinePlaysToAWinInPatioraCli) {
    const Output run = Solve("-g Fortalis --solution 8");
    ASSERT_GE(run.lines.size(), 4u);
    ASSERT_TRUE(run.lines[0].starts_with("8 winnable ")) << run.lines[0];
    const auto end = std::find(run.lines.begin(), run.lines.end(), "end");
    ASSERT_NE(end, run.lines.end());
    // Exactly one line may come after "end".
    EXPECT_EQ(end + 2, run.lines.end()) << "the summary follows the line";

    const std::filesystem::path script = TempFile("script.txt");
    {
        std::ofstream out(script);
        out << "game 0\ndeal 8\n";
        for (auto line = run.lines.begin() + 1; line != end; ++line) {
            out << *line << "\n";
        }
        out << "won\n";
    }
    const Output played = Shell(std::string(PATIORA_CLI_PATH) + " < " + script.string());
    std::filesystem::remove(script);
    // One reply is expected per command. With 80 moves "end" has index 81, and 81 + 2 = 83 covers
    // game, deal, the 80 moves and won.
    ASSERT_EQ(played.lines.size(), static_cast<std::size_t>(end - run.lines.begin()) + 2);
    // Starts after the replies to game and deal and stops before the reply to won, so i - 1
    // numbers the moves from 1.
    for (std::size_t i = 2; i + 1 < played.lines.size(); ++i) {
        ASSERT_TRUE(played.lines[i].starts_with("ok")) << "step " << i - 1;
    }
    EXPECT_EQ(played.lines.back(), "yes");
}

TEST(PatioraSolve, WritesTheResultsAsCsv) {
    const std::filesystem::path csv = TempFile("results.csv");
    const Output run =
        Solve("-g 'streets and alleys' --budget-ms 5000 --csv " + csv.string() + " 7");
    EXPECT_EQ(run.status, 0);
    std::ifstream in(csv);
    std::string header;
    std::string row;
    std::getline(in, header);
    std::getline(in, row);
    EXPECT_EQ(header, "deal,verdict,states,ms,memory_bytes,line_length");
    EXPECT_TRUE(row.starts_with("7,lost,")) << row;
    std::filesystem::remove(csv);
}

TEST(PatioraSolve, RefusesBadArgumentsWithItsUsage) {
    // Among these are a range that runs backwards, deal 0, and 2^32, one more than 32 bits can
    // hold.
    for (const char* arguments : {"-g 9", "-g", "--budget-ms soon", "--memory-mib 0", "-j 0", "5-3",
                                  "0", "x", "--frobnicate", "4294967296"}) {
        // Calls Shell directly because Solve would throw standard error away; here it is merged
        // into the lines that are checked.
        const Output run = Shell(std::string(PATIORA_SOLVE_PATH) + " " + arguments + " 2>&1");
        EXPECT_EQ(run.status, 2) << arguments;
        ASSERT_GE(run.lines.size(), 2u) << arguments;
        EXPECT_TRUE(run.lines[0].starts_with("patiora-solve: ")) << arguments;
        EXPECT_TRUE(run.lines[1].starts_with("usage: patiora-solve ")) << arguments;
    }
}

}  // namespace
