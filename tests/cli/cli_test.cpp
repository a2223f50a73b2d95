// patiora-cli as its users run it: command scripts through a pipe, one answer line each.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/builtin_definitions.h"
#include "solver_fixtures.h"

namespace {

// The status stays -1 when the pipe cannot be opened or the command does not exit normally, so it
// cannot be mistaken for an exit code.
struct RunResult {
    std::vector<std::string> lines;
    int status = -1;
};

// Runs the driver with the script on standard input and collects its standard output.
RunResult RunCli(const std::vector<std::string>& script, const std::string& options = "") {
    // Together with the process id this keeps the script files of several runs, and of test
    // programs running side by side, apart.
    static int counter = 0;
    const auto input =
        std::filesystem::temp_directory_path() /
        ("patiora_cli_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".txt");
    {
        // The enclosing block closes the stream, which flushes the script to disk before the
        // command opens it.
        std::ofstream out(input);
        for (const std::string& line : script) {
            out << line << "\n";
        }
    }
    // The shell splits the options into words, so "--metrics qvga" reaches the driver as two
    // arguments. Standard error is dropped and plays no part in the comparisons.
    const std::string command =
        std::string(PATIORA_CLI_PATH) + " " + options + " < " + input.string() + " 2>/dev/null";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::string current;
    // An int keeps EOF distinct from the byte 0xFF. A line counts only once its newline arrives;
    // text after the last newline is not collected.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            result.lines.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(c));
        }
    }
    // pclose waits for the command to end, so the script file is no longer being read when it is
    // removed below.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(input);
    return result;
}

// Two lower-case digits a byte, high half first: 0x2A becomes "2a". The tests compare this text
// directly with the driver's answers.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

struct Session {
    const char* what;
    std::vector<std::string> script;
    std::vector<std::string> answers;
};

// "Fortalis" number 1 as dealt, and after Jc onto Qs and 2d onto its Ace.
const char* const kFortalisOne =
    "0: 7d 10s 6c 4s 3s 10c | 1: 5s 5c 2s 8s 2d Jc | 2: 4c Qh 7s 8c 9h 10d | "
    "3: Kd 5d 6s Jh 3d 9s | 4: 8h 6h 6d 5h 4h Kh | 5: 8d 7c Kc Ks 2c Qs | "
    "6: 2h 3c 9c Js 7h 4d | 7: 9d 10h 3h Qc Qd Jd | 8: Ad | 9: Ah | 10: As | 11: Ac";
// Differs from the deal in three piles: pile 1 has lost its last two cards, pile 5 has gained Jc
// and pile 8 has gained 2d.
const char* const kFortalisOnePlayed =
    "0: 7d 10s 6c 4s 3s 10c | 1: 5s 5c 2s 8s | 2: 4c Qh 7s 8c 9h 10d | "
    "3: Kd 5d 6s Jh 3d 9s | 4: 8h 6h 6d 5h 4h Kh | 5: 8d 7c Kc Ks 2c Qs Jc | "
    "6: 2h 3c 9c Js 7h 4d | 7: 9d 10h 3h Qc Qd Jd | 8: Ad 2d | 9: Ah | 10: As | 11: Ac";

TEST(PatioraCli, AnswersEachCommandWithOneLine) {
    // Each session runs in a process of its own, so nothing carries over from one to the next.
    // Several values sit on a limit: 65537 is 65536 + 1 and would turn into the legal pile 1 if
    // cut to 16 bits, and 4294967296 is one more than the largest game number. In the Fortalis
    // session three undos follow two moves, so the third answers "no".
    const std::vector<Session> sessions = {
        {"nothing loaded",
         {"show", "won", "record", "hint 0", "anymove", "undo", "move 0 0", "deal 1", "restore 00",
          "canpick 0", "cantap 0"},
         {"no", "no", "no", "none", "none", "no", "no", "no", "no", "no", "no"}},
        {"a definition but no deal yet",
         {"game 0", "show", "hint 0", "move 16 1", "canpick 16", "record"},
         {"ok Fortalis", "no", "none", "no", "no", "no"}},
        {"playing Fortalis number 1",
         {"game 0", "deal 1", "show", "canpick 24", "canpick 16", "candrop 16 1", "candrop 16 0",
          "move 16 8", "hint 0", "hint 1", "anymove", "move 17 5", "move 19 8", "show", "undo",
          "undo", "undo", "show", "won"},
         {"ok Fortalis", "ok 1", kFortalisOne, "no", "yes", "yes", "no", "no", "16 1", "16 7",
          "16 1", "ok 0", "ok 0", kFortalisOnePlayed, "ok", "ok", "no", kFortalisOne, "no"}},
        {"numbers not below the counts",
         {"game 0", "deal 1", "move 52 0", "move 16 12", "move 16 65537", "canpick 52",
          "canpick 99999999999999999999999", "candrop 16 12", "cantap 12", "tap 12", "game 5",
          "soldb 5"},
         {"ok Fortalis", "ok 1", "no", "no", "no", "no", "no", "no", "no", "no", "no", "no"}},
        {"no pile of the five games answers a tap; the cell takes a card",
         {"game 4", "deal 7", "cantap 0", "tap 12", "anymove"},
         {"ok Stronghold", "ok 7", "no", "no", "4 12"}},
        {"loading a game drops the deal",
         {"game 0", "deal 1", "game 1", "show", "hint 0", "undo", "won"},
         {"ok Fortalis", "ok 1", "ok Penelope's Web", "no", "none", "no", "no"}},
        {"a refused record leaves no deal",
         {"game 0", "deal 1", "restore 2700", "show", "record"},
         {"ok Fortalis", "ok 1", "no", "no", "no"}},
        {"anything else",
         {"bogus", "move 1", "game x", "deal -1", "deal 4294967296", "restore 0g", "restore abc",
          "undo now", "help", "MOVE 16 1", "   show   extra"},
         {"error: unknown command 'bogus'", "error: usage: move C P", "error: 'x' is not a number",
          "error: '-1' is not a number", "error: game numbers run from 0 to 4294967295",
          "error: restore takes the record as pairs of hexadecimal digits",
          "error: restore takes the record as pairs of hexadecimal digits",
          "error: usage: undo takes no values", "error: unknown command 'help'",
          "error: unknown command 'MOVE'", "error: usage: show takes no values"}},
        {"blank lines get no answer",
         {"", "game 2", "   ", "deal 0x"},
         {"ok Selective Castle", "error: '0x' is not a number"}},
    };
    for (const Session& session : sessions) {
        const RunResult result = RunCli(session.script);
        EXPECT_EQ(result.lines, session.answers) << session.what;
        // Refused and unknown commands are ordinary answers: the driver carries on with the script
        // and still exits with 0.
        EXPECT_EQ(result.status, 0) << session.what;
    }
}

TEST(PatioraCli, SolvesFromThePositionAndGivesTheLine) {
    engine::SolitaireGame game;
    solver::testing::LoadBuiltin(game, solver::testing::kStreetsAndAlleys);
    // Only the King of spades is missing from the full suits, and it lies alone on pile 7. A
    // single move wins, so the solver's line can be compared exactly.
    solver::testing::Place(
        game, {"", "", "", "", "", "", "", "Ks", "Ac 2c 3c 4c 5c 6c 7c 8c 9c 10c Jc Qc Kc",
               "Ad 2d 3d 4d 5d 6d 7d 8d 9d 10d Jd Qd Kd", "Ah 2h 3h 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh",
               "As 2s 3s 4s 5s 6s 7s 8s 9s 10s Js Qs"});
    // The engine in this process writes the position and the driver restores it, so both must
    // agree on the record format.
    const std::string oneMove = Hex(game.SavedRecord(0));
    const RunResult result =
        RunCli({"solve", "solution", "game 3", "restore " + oneMove, "solve", "solution",
                "move 51 11", "won", "deal 10", "solve 5000", "solution", "solve x", "solve 1 2"});
    // Without a game, solve and solution answer "no" and "none". After the winning move, number 10
    // is dealt and found lost, and solution gives "none" again instead of the earlier 51:11.
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{"no", "none", "ok Streets and Alleys", "ok", "winnable 1",
                                        "51:11", "ok 1", "yes", "ok 10", "lost", "none",
                                        "error: 'x' is not a number", "error: usage: solve [MS]"}));
}

TEST(PatioraCli, DealZeroDrawsANumberThatDealsTheSameGame) {
    const RunResult drawn = RunCli({"game 3", "deal 0", "show"});
    // The assertions stop the test here, because the lines below index the answers and cut the
    // drawn number out after the three characters of "ok ".
    ASSERT_EQ(drawn.lines.size(), 3u);
    ASSERT_TRUE(drawn.lines[1].starts_with("ok "));
    const RunResult again = RunCli({"game 3", "deal " + drawn.lines[1].substr(3), "show"});
    ASSERT_EQ(again.lines.size(), 3u);
    EXPECT_EQ(again.lines[2], drawn.lines[2]);
}

TEST(PatioraCli, RecordRestoresInAnotherSession) {
    const RunResult first = RunCli({"game 0", "deal 1", "move 17 5", "move 19 8", "record"});
    ASSERT_EQ(first.lines.size(), 5u);
    const std::string& record = first.lines[4];
    // 17 + 8 x 52 + 32 x 12 + 4 bytes and two steps of three entries each: the move and the
    // accepts-cards flags of the uncovered and the covered card.
    EXPECT_EQ(record.size(), 2u * (821 + 6 * 16));
    // Dealing number 9 first shows that restore replaces a deal in progress. The two undos that
    // succeed show that the record carries the history as well as the cards. The same record is
    // refused once another game is loaded.
    const RunResult second = RunCli({"game 0", "deal 9", "restore " + record, "record", "show",
                                     "undo", "undo", "undo", "game 1", "restore " + record});
    EXPECT_EQ(second.lines,
              (std::vector<std::string>{"ok Fortalis", "ok 9", "ok", record, kFortalisOnePlayed,
                                        "ok", "ok", "no", "ok Penelope's Web", "no"}));
}

TEST(PatioraCli, SoldbGivesTheBuiltInBytes) {
    const RunResult result = RunCli({"soldb 0", "soldb 1", "soldb 2", "soldb 3", "soldb 4"});
    ASSERT_EQ(result.lines.size(), 5u);
    // The game type serves as the index of the answer, so the script above has to ask for each
    // type below the count, in order.
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        EXPECT_EQ(result.lines[static_cast<std::size_t>(type)], Hex(BuiltinDefinition(type)))
            << type;
    }
}

// The metrics scale pile positions, which the record carries: pile 0 of "Fortalis" lies at x 10
// (proportional, kept) and y 42 design units on large cards.
TEST(PatioraCli, MetricsScaleThePilePositions) {
    struct Case {
        const char* options;
        const char* pileZeroPosition;  // x and y, little-endian hex
    };
    // The division drops the remainder: 42 x 35 / 24 is 61.25 and gives 61, or 3d in hexadecimal;
    // 42 x 70 / 24 is 122.5 and gives 122, or 7a. The x stays 10, or 0a00, throughout.
    const Case cases[] = {
        {"", "0a003d00"},  // 42 x 35 / 24 = 61
        {"--metrics qvga", "0a003d00"},
        {"--metrics qvga-131", "0a005400"},  // 42 x 48 / 24 = 84
        {"--metrics=vga", "0a007a00"},       // 42 x 70 / 24 = 122
    };
    // An offset in digits, not bytes: 422 bytes come before the position, so it starts at digit
    // 844. The eight digits read there are two 16-bit values.
    constexpr std::size_t kPileZero = 2 * (6 + 8 * 52);
    for (const Case& c : cases) {
        const RunResult result = RunCli({"game 0", "deal 1", "record"}, c.options);
        ASSERT_EQ(result.lines.size(), 3u) << c.options;
        EXPECT_EQ(result.lines[2].substr(kPileZero, 8), c.pileZeroPosition) << c.options;
    }
}

TEST(PatioraCli, RefusesBadOptions) {
    for (const char* options : {"--metrics xga", "--metrics", "--fast", "extra"}) {
        const RunResult result = RunCli({"game 0"}, options);
        EXPECT_EQ(result.status, 2) << options;
        // The script holds a command that would be answered, so empty output shows that bad
        // options end the run before any command is carried out.
        EXPECT_TRUE(result.lines.empty()) << options;
    }
}

// On a terminal the driver greets, prompts before every command and knows help.
TEST(PatioraCli, TerminalSessionPromptsAndHelps) {
    int terminal = -1;
    // The child gets a pseudo-terminal for its standard streams. RunCli cannot stand in here,
    // since it feeds the driver from a file and reads it through a pipe.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(PATIORA_CLI_PATH, PATIORA_CLI_PATH, static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves the child without running the exit handlers
        // copied from the test program, and 127 makes the status check below fail.
        _exit(127);
    }
    // The last character is Ctrl-D, which a terminal turns into end of input when it comes at the
    // start of a line, so the driver ends without a command to quit.
    const std::string input = "help\ngame 4\n\x04";
    ASSERT_EQ(write(terminal, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    std::string output;
    char buffer[4096];
    // On Linux the read fails once the child has closed its side, so a negative result is a normal
    // end here. Reading comes before waitpid because a child blocked on a full terminal buffer
    // would never exit.
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // These are searches, not line comparisons, because the terminal also echoes the input and the
    // prompts share lines with the answers.
    EXPECT_NE(output.find("Type help for the commands"), std::string::npos) << output;
    EXPECT_NE(output.find("patiora> "), std::string::npos) << output;
    EXPECT_NE(output.find("candrop C P"), std::string::npos) << output;
    EXPECT_NE(output.find("ok Stronghold"), std::string::npos) << output;
}

}  // namespace
