// The definition assembler: its source language, and one clear error line for bad source.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soldbasm/definition_assembler.h"

namespace {

using soldbasm::SoldbImage;

// A complete definition: one card, one pile dealing it, one program.
const char* const kMinimal =
    "id 1\n"
    "name \"Mini\"\n"
    "cards suit rank\n"
    "  1 1\n"
    "end\n"
    "piles deal\n"
    "  1\n"
    "end\n"
    "program 0 PUSH 0\n"
    "end\n";

// Keeps source files in memory under the full path the assembler asks for, so a test can supply a
// main file and its includes without the disk. A path absent from the map stands for an unreadable
// file.
struct Sources {
    std::map<std::string, std::string> files;

    // The returned reader holds a pointer to this object and looks the path up when it is called,
    // so the Sources must outlive it. A failed lookup leaves text as it was.
    soldbasm::FileReader Reader() const {
        return [this](const std::string& path, std::string& text) {
            const auto found = files.find(path);
            if (found == files.end()) {
                return false;
            }
            text = found->second;
            return true;
        };
    }

    // Reading resolves the includes through Reader(), then the collected lines are assembled. The
    // && stops after a failed read, so error keeps the message of the stage that failed first.
    bool Assemble(const std::string& path, SoldbImage& image, std::string& error) const {
        std::vector<soldbasm::SourceLine> lines;
        return soldbasm::ReadSourceLines(path, Reader(), lines, error) &&
               soldbasm::AssembleDefinition(lines, path, image, error);
    }
};

// Assembles source under a fixed path and returns the error text. The path matters: it starts the
// expected messages, and a source that includes "bad.gamedef" finds itself again, which is how the
// endless include is produced.
std::string AssembleError(const std::string& source) {
    Sources sources{{{"games/bad.gamedef", source}}};
    SoldbImage image;
    std::string error;
    EXPECT_FALSE(sources.Assemble("games/bad.gamedef", image, error)) << source;
    return error;
}

// Programs must be numbered in sequence: program 0 comes from kMinimal, 1 uses QUAD, 2 and 3 come
// from the loop over k. The last loop counts from 1 to 0, so its body must not run; if it did,
// program 9 would be refused as out of order and the assembly would fail.
TEST(DefinitionAssembler, BlocksLoopsAndExpressions) {
    Sources sources{{{"games/g.gamedef", std::string(kMinimal) + "block TWICE(v)\n"
                                                                 "  PUSH v PUSH v\n"
                                                                 "end\n"
                                                                 "block QUAD(v)\n"
                                                                 "  TWICE(v) TWICE(v+1)\n"
                                                                 "end\n"
                                                                 "program 1 QUAD(2*3) ADD\n"
                                                                 "end\n"
                                                                 "for k 2 3\n"
                                                                 "  program k\n"
                                                                 "    LOOP PUSH k BREAK ENDLOOP\n"
                                                                 "  end\n"
                                                                 "end\n"
                                                                 "for k 1 0\n"
                                                                 "  program 9 PUSH 1\n"
                                                                 "  end\n"
                                                                 "end\n"}}};
    SoldbImage image;
    std::string error;
    ASSERT_TRUE(sources.Assemble("games/g.gamedef", image, error)) << error;
    const auto& programs = image.programs;
    ASSERT_EQ(programs.size(), 4u);
    // PUSH is stored as 1, value, 1 and ADD as 6. QUAD(2*3) gets v = 6 and expands to TWICE(6)
    // TWICE(7), so 6 is pushed twice, then 7 twice: 4 * 3 + 1 = 13 bytes.
    EXPECT_EQ(programs[1], (std::vector<std::uint8_t>{1, 6, 1, 1, 6, 1, 1, 7, 1, 1, 7, 1, 6}));
    EXPECT_EQ(programs[2], (std::vector<std::uint8_t>{4, 1, 2, 1, 19, 5}));
    EXPECT_EQ(programs[3], (std::vector<std::uint8_t>{4, 1, 3, 1, 19, 5}));
}

// An include is relative to the including file, so "common/defaults.gamedef" is looked up as
// "games/common/defaults.gamedef". The card loop gives the rows 0 1 12 for s = 1 and 1 2 11 for s
// = 2; the index column has to agree with the record's own number or the row is refused.
TEST(DefinitionAssembler, TablesDefaultsAndIncludes) {
    Sources sources{{{"games/g.gamedef",
                      "include \"common/defaults.gamedef\"\n"
                      "id 7\n"
                      "words 3 2 1\n"
                      "cardsize 1\n"
                      "name \"Two\"\n"
                      "rules \"a\\n\" \"b\"\n"
                      "rules \"c\"\n"
                      "cards index suit rank\n"
                      "  for s 1 2\n"
                      "    s-1 s 13-s\n"
                      "  end\n"
                      "end\n"
                      "piles x y deal markrank marksuit\n"
                      "  -10 42 2 1 4\n"
                      "end\n"
                      "permissions from\n"
                      "  0\n"
                      "end\n"
                      "program 0 PUSH 1\n"
                      "end\n"},
                     {"games/common/defaults.gamedef", "defaults piles active=1 reach=0x10\n"}}};
    SoldbImage image;
    std::string error;
    ASSERT_TRUE(sources.Assemble("games/g.gamedef", image, error)) << error;
    EXPECT_EQ(image.gameId, 7);
    EXPECT_EQ(image.keptWords, (std::array<std::uint16_t, 3>{3, 2, 1}));
    EXPECT_EQ(image.cardSize, 1);
    EXPECT_EQ(image.rulesText, "a\nbc");
    ASSERT_EQ(image.cards.size(), 2u);
    EXPECT_EQ(image.cards[1].suit, 2);
    EXPECT_EQ(image.cards[1].rank, 11);
    ASSERT_EQ(image.piles.size(), 1u);
    EXPECT_EQ(image.piles[0].mark, 1 | 4 << 8);  // rank and suit bytes of a card mark
    // An omitted "to" is any pile.
    ASSERT_EQ(image.initialPermissions.size(), 1u);
    EXPECT_EQ(image.initialPermissions[0].toPile, engine::kAny);

    // The pile record as stored: behind the header, the texts and the two cards.
    const std::vector<std::uint8_t> pile = {0, 0, 0xF6, 0xFF, 42, 0, 0,    0, 0, 0, 0, 1,
                                            2, 0, 0,    0,    0,  0, 0,    0, 0, 0, 0, 0,
                                            0, 0, 0,    0,    0,  0, 0x10, 0, 1, 4};
    // In the expected pile, x = -10 is 0xFFF6 stored low byte first, and the 1 at offset 11 and
    // the 0x10 at offset 30 come from the included defaults. The vector needs a name because
    // pileAt points into it.
    const std::vector<std::uint8_t> bytes = image.Serialize();
    // Part by part: 21 header words make 42 bytes, the name and rules text take one byte more than
    // their 3 and 4 characters, two cards take 4 bytes each, then come the pile, the permission
    // and the program, whose 3 bytes of code take 5. Stopping on a wrong size keeps the iterators
    // below inside the vector.
    ASSERT_EQ(bytes.size(), 42u + 4 + 5 + 8 + 34 + 4 + 5);
    const auto pileAt = bytes.begin() + 42 + 4 + 5 + 8;
    EXPECT_EQ(std::vector<std::uint8_t>(pileAt, pileAt + 34), pile);
    EXPECT_EQ(std::vector<std::uint8_t>(pileAt + 34, pileAt + 38),
              (std::vector<std::uint8_t>{0, 0, 0xFF, 0xFF}));
}

// Defaults apply in source order, so a field that shares bytes with another keeps the later
// value: the whole mark, then its suit byte alone.
TEST(DefinitionAssembler, DefaultsApplyInSourceOrder) {
    // Both piles deal one card, so the table needs two: a definition that deals more cards than it
    // holds is refused. Splitting the piles table lets a defaults line stand between its rows, and
    // the second block adds to the first.
    Sources sources{{{"g.gamedef",
                      "id 1\n"
                      "name \"Mini\"\n"
                      "defaults piles mark=0x0401\n"
                      "cards suit rank\n  1 1\n  1 2\nend\n"
                      "piles deal\n  1\nend\n"
                      "defaults piles marksuit=2\n"
                      "piles deal\n  1\nend\n"
                      "program 0 PUSH 0\nend\n"}}};
    SoldbImage image;
    std::string error;
    ASSERT_TRUE(sources.Assemble("g.gamedef", image, error)) << error;
    ASSERT_EQ(image.piles.size(), 2u);
    EXPECT_EQ(image.piles[0].mark, 0x0401);
    // marksuit=2 replaces the high byte alone, turning 0x0401 into 0x0201, while the rank 1 in the
    // low byte stays.
    EXPECT_EQ(image.piles[1].mark, 0x0201);
}

struct BadSource {
    const char* source;  // appended to the minimal definition unless it starts with '!'
    const char* error;
};

TEST(DefinitionAssembler, RefusesBadSourceWithOneLine) {
    const BadSource cases[] = {
        {"bogus 1\n", "games/bad.gamedef:11: unknown statement 'bogus'"},
        {"program 1 PUSH 1 JUMP\nend\n", "games/bad.gamedef:11: unknown instruction 'JUMP'"},
        {"program 1 PUSH 256\nend\n", "games/bad.gamedef:11: PUSH takes a value 0-255, not 256"},
        {"program 1 PUSH\nend\n", "games/bad.gamedef:11: PUSH takes its value on the same line"},
        {"program 1\n  PUSH 1 ENDLOOP\nend\n", "games/bad.gamedef:12: ENDLOOP without its LOOP"},
        {"program 1\n  LOOP\nend\n", "games/bad.gamedef:11: program 1: LOOP without its ENDLOOP"},
        {"program 1 PUSH 0 IF ELSE ELSE ENDIF\nend\n", "games/bad.gamedef:11: ELSE without its IF"},
        {"program 1 BREAK\nend\n", "games/bad.gamedef:11: BREAK outside a LOOP"},
        {"program 1\nend\n", "games/bad.gamedef:11: program 1: the program has no instructions"},
        {"program 2 PUSH 1\nend\n",
         "games/bad.gamedef:11: program 2 out of order, program 1 comes next"},
        {"program 1 PUSH 1\n", "games/bad.gamedef:11: no matching 'end'"},
        {"end\n", "games/bad.gamedef:11: 'end' without an opening line"},
        {"program 1 SEVEN(7)\nend\n", "games/bad.gamedef:11: unknown instruction 'SEVEN(7)'"},
        {"block B(x)\n  PUSH x\nend\nprogram 1 B\nend\n",
         "games/bad.gamedef:14: B takes 1 values, given 0"},
        {"block B\n  B\nend\nprogram 1 B\nend\n",
         "games/bad.gamedef:12: blocks nested too deeply (does B use itself?)"},
        {"block B\n PUSH 1\nend\nblock B\n PUSH 1\nend\n",
         "games/bad.gamedef:14: block B defined twice"},
        {"program 1 PUSH q\nend\n", "games/bad.gamedef:11: unknown name 'q'"},
        {"program 1 PUSH 1/0\nend\n", "games/bad.gamedef:11: division by zero in '1/0'"},
        {"program 1 PUSH 1+\nend\n", "games/bad.gamedef:11: bad value '1+'"},
        {"for k 1 2\n  for k 1 2\n  end\nend\n", "games/bad.gamedef:12: 'k' is already in use"},
        {"cards suit rank\n  1\nend\n",
         "games/bad.gamedef:12: row has 1 values, the table has 2 columns"},
        {"cards suit colour\nend\n", "games/bad.gamedef:11: table cards has no field 'colour'"},
        {"cards index suit rank\n  0 1 2\nend\n",
         "games/bad.gamedef:12: row index 0, but it is cards record 1"},
        {"piles x\n  40000\nend\n", "games/bad.gamedef:12: value 40000 does not fit field 'x'"},
        {"piles mark markrank\nend\n",
         "games/bad.gamedef:11: columns 'mark' and 'markrank' share bytes"},
        {"defaults piles colour=1\n", "games/bad.gamedef:11: table piles has no field 'colour'"},
        {"rules \"open\n", "games/bad.gamedef:11: string not closed on its line"},
        {"rules \"\\q\"\n", "games/bad.gamedef:11: unknown escape '\\q' in a string"},
        {"name \"Again\"\n", "games/bad.gamedef:11: 'name' given twice"},
        {"include \"missing.gamedef\"\n",
         "games/bad.gamedef:11: cannot read the included file 'missing.gamedef'"},
        {"cards suit rank\n  5 1\nend\n",
         "games/bad.gamedef:12: card 1: suits are 1-4, ranks 1-13"},
        {"piles deal drop\n  0 3\nend\n",
         "games/bad.gamedef:12: drop program 3 does not exist (1 defined)"},
        {"piles deal\n  1\nend\n",
         "games/bad.gamedef:13: the piles deal 2 cards, the card table holds 1"},
        {"eventchanges event change\n  0 0\nend\n",
         "games/bad.gamedef:12: event 0 does not exist (0 defined)"},
        {"!name \"No id\"\n", "games/bad.gamedef:1: no game 'id' given"},
        {"!id 1\ninclude \"bad.gamedef\"\n", "games/bad.gamedef:2: includes nested too deeply"},
    };
    for (const BadSource& bad : cases) {
        // A '!' source stands alone, for faults that a valid beginning would hide, such as a
        // missing id. Both branches build a std::string, since kMinimal is a plain pointer and two
        // pointers cannot be added.
        const std::string source =
            bad.source[0] == '!' ? std::string(bad.source + 1) : kMinimal + std::string(bad.source);
        EXPECT_EQ(AssembleError(source), bad.error) << source;
    }
}

TEST(DefinitionAssembler, InstructionLineRefusesWhatIsNoInstruction) {
    std::vector<std::uint8_t> program;
    std::string error;
    // With no source file to name, these errors carry no path or line prefix. ENTRY(1) has the
    // form of a block use, but no blocks are given, so it counts as an unknown instruction.
    EXPECT_FALSE(soldbasm::AssembleInstructions("PUSH 1 ENTRY(1)", program, error));
    EXPECT_EQ(error, "unknown instruction 'ENTRY(1)'");
    EXPECT_FALSE(soldbasm::AssembleInstructions("", program, error));
    EXPECT_EQ(error, "the program has no instructions");
}

// A line may use the blocks of source lines; a raw line skips the checks a definition gets, so
// tests can write malformed programs, but still refuses what it cannot write.
TEST(DefinitionAssembler, InstructionLineUsesBlocksAndMayBeRaw) {
    Sources sources{{{"blocks.gamedef", "block TWICE(v)\n  PUSH v PUSH v\nend\n"}}};
    std::vector<soldbasm::SourceLine> blocks;
    std::string error;
    ASSERT_TRUE(soldbasm::ReadSourceLines("blocks.gamedef", sources.Reader(), blocks, error));
    std::vector<std::uint8_t> program;
    ASSERT_TRUE(soldbasm::AssembleInstructions("TWICE(3) ADD", program, error, blocks)) << error;
    EXPECT_EQ(program, (std::vector<std::uint8_t>{1, 3, 1, 1, 3, 1, 6}));

    using soldbasm::ProgramCheck;
    // Each case runs twice: checked, where it must fail with checkedError, and raw, where the same
    // line gives its plain bytes, for instance LOOP BREAK as 4, 19 with no closing 5. An empty
    // line is an error when checked and an empty program when raw.
    const struct {
        const char* line;
        const char* checkedError;
        std::vector<std::uint8_t> raw;
    } cases[] = {
        {"PUSH 0 ELSE", "ELSE without its IF", {1, 0, 1, 21}},
        {"LOOP BREAK", "LOOP without its ENDLOOP", {4, 19}},
        {"ENDLOOP", "ENDLOOP without its LOOP", {5}},
        {"", "the program has no instructions", {}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(soldbasm::AssembleInstructions(c.line, program, error, blocks));
        EXPECT_EQ(error, c.checkedError) << c.line;
        ASSERT_TRUE(
            soldbasm::AssembleInstructions(c.line, program, error, blocks, ProgramCheck::kRaw))
            << c.line;
        // program still holds bytes from earlier calls, so equality also demands that a call
        // replaces the contents instead of appending.
        EXPECT_EQ(program, c.raw) << c.line;
    }
    // These have no byte form even without checks: 256 exceeds the one byte of a PUSH value, NOPE
    // has no opcode and the last PUSH lacks its value.
    for (const char* refused : {"PUSH 256", "NOPE", "PUSH"}) {
        EXPECT_FALSE(
            soldbasm::AssembleInstructions(refused, program, error, blocks, ProgramCheck::kRaw))
            << refused;
    }
}

// The tool itself: one line on standard error, a failing exit status and no output file.
TEST(DefinitionAssembler, ToolReportsOneLineAndWritesNothing) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("soldbasm_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const auto source = dir / "bad.gamedef";
    const auto output = dir / "bad.soldb";
    const auto errors = dir / "errors.txt";
    // The stream is a temporary that closes at the end of this statement, so the text is complete
    // on disk before the tool starts.
    std::ofstream(source) << kMinimal << "program 1 PUSH 1 JUMP\nend\n";
    const std::string command = std::string(SOLDBASM_PATH) + " " + source.string() + " -o " +
                                output.string() + " 2>" + errors.string();
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream text(errors);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    // Comparing the whole list checks the number of lines along with the text. The bad line
    // follows the ten lines of kMinimal, hence 11.
    EXPECT_EQ(lines, std::vector<std::string>{"soldbasm: " + source.string() +
                                              ":11: unknown instruction 'JUMP'"});
    EXPECT_FALSE(std::filesystem::exists(output));
    std::filesystem::remove_all(dir);
}

}  // namespace
