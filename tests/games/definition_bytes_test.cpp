// The built-in definitions byte by byte: header, sizes, program lengths, and that the files the
// resource compiler embeds are the same bytes as the library's arrays.
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/builtin_definitions.h"
#include "soldbasm/definition_assembler.h"

namespace {

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The tables read back through the definition layout; the counts must account for every byte.
soldbasm::SoldbImage View(std::span<const std::uint8_t> bytes) {
    soldbasm::SoldbImage image;
    EXPECT_TRUE(soldbasm::ReadImage(bytes, image)) << "the tables fill the resource exactly";
    return image;
}

struct Expected {
    const char* name;
    std::size_t size;
    // Header words 0 to 20: game id, kept words, card size, extras and the fifteen counts.
    std::array<std::uint16_t, 21> header;
    std::vector<std::size_t> programLengths;
};

std::vector<std::size_t> SelectiveCastleLengths() {
    std::vector<std::size_t> lengths = {3, 3, 36, 137, 3};
    lengths.insert(lengths.end(), 13, 185);
    lengths.insert(lengths.end(), 13, 51);
    return lengths;
}

const std::array<Expected, 5>& ExpectedDefinitions() {
    static const std::array<Expected, 5> expected = {{
        // The rules text's own bytes make 1667 here; nothing is padded to reach a larger figure.
        {"Fortalis",
         1667,
         {39, 3, 1, 1, 1, 0, 52, 12, 1, 1, 4, 0, 0, 0, 2, 1, 6, 9, 9, 0, 0},
         {3, 37, 137, 75, 155, 3}},
        {"Penelope's Web",
         1630,
         {272, 3, 2, 1, 1, 0, 52, 12, 1, 1, 0, 0, 0, 0, 2, 1, 6, 9, 9, 0, 0},
         {3, 36, 156, 3, 185, 3}},
        {"Selective Castle",
         6727,
         {325, 3, 2, 1, 1, 0, 52, 12, 93, 1, 0, 0, 0, 0, 15, 105, 31, 24, 24, 0, 0},
         SelectiveCastleLengths()},
        {"Streets and Alleys",
         1616,
         {367, 3, 2, 3, 1, 0, 52, 12, 1, 1, 0, 0, 0, 0, 2, 1, 6, 9, 9, 0, 0},
         {3, 36, 136, 3, 185, 3}},
        {"Stronghold",
         1857,
         {368, 3, 2, 2, 1, 0, 52, 13, 1, 1, 0, 0, 0, 0, 2, 1, 7, 10, 10, 0, 0},
         {3, 36, 136, 3, 185, 3, 38}},
    }};
    return expected;
}

// The pick-up rule of "Fortalis": true when only the top card is lifted.
constexpr std::array<std::uint8_t, 37> kTopCardOnly = {
    0x02, 0x01, 0x01, 0x01, 0x04, 0x1C, 0x16, 0x0D, 0x01, 0x00, 0x01, 0x01, 0x00,
    0x01, 0x13, 0x14, 0x0B, 0x16, 0x0D, 0x1C, 0x19, 0x13, 0x14, 0x01, 0x01, 0x01,
    0x07, 0x17, 0x05, 0x1A, 0x1B, 0x03, 0x0A, 0x0E, 0x0A, 0x0F, 0x06};

TEST(DefinitionBytes, SizesHeadersAndProgramLengths) {
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        const Expected& expected = ExpectedDefinitions()[static_cast<std::size_t>(type)];
        SCOPED_TRACE(expected.name);
        const auto bytes = BuiltinDefinition(type);
        ASSERT_EQ(bytes.size(), expected.size);
        for (std::size_t word = 0; word < 21; ++word) {
            EXPECT_EQ(U16(bytes, 2 * word), expected.header[word]) << "header word " << word;
        }
        const soldbasm::SoldbImage view = View(bytes);
        EXPECT_EQ(view.name, expected.name);
        std::vector<std::size_t> lengths;
        for (const auto& program : view.programs) {
            lengths.push_back(program.size());
        }
        EXPECT_EQ(lengths, expected.programLengths);
        for (const engine::Condition& condition : view.conditions) {
            EXPECT_EQ(condition.secondPile, engine::kAny) << "a condition names a second pile";
        }
        EXPECT_TRUE(view.rulesText.starts_with("<b>Object</b>\nTo move all the cards"));
    }
}

// Reading a definition into tables and writing it again gives its bytes: the reading and the
// writing side of the layout agree on every field. A cut or a longer resource reads as nothing.
TEST(DefinitionBytes, ReadBackAndWrittenAgainGivesTheSameBytes) {
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        const auto bytes = BuiltinDefinition(type);
        SCOPED_TRACE(type);
        soldbasm::SoldbImage image;
        ASSERT_TRUE(soldbasm::ReadImage(bytes, image));
        EXPECT_EQ(image.Serialize(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));

        std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
        longer.push_back(0);
        EXPECT_FALSE(soldbasm::ReadImage(bytes.first(bytes.size() - 1), image));
        EXPECT_FALSE(soldbasm::ReadImage(longer, image));
        EXPECT_EQ(image.Serialize(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
            << "a refused read leaves the image as it was";
    }
}

TEST(DefinitionBytes, UnknownGameTypesAreEmpty) {
    for (const int type : {-1, 5, 3900}) {
        EXPECT_TRUE(BuiltinDefinition(type).empty()) << type;
    }
}

TEST(DefinitionBytes, TopCardRuleMatchesItsMnemonics) {
    const soldbasm::SoldbImage fortalis = View(BuiltinDefinition(0));
    EXPECT_EQ(fortalis.programs[1],
              std::vector<std::uint8_t>(kTopCardOnly.begin(), kTopCardOnly.end()));

    std::vector<std::uint8_t> assembled;
    std::string error;
    ASSERT_TRUE(soldbasm::AssembleInstructions(
        "CLAUSE PUSH 1 LOOP FIRST IF DROP PUSH 0 PUSH 0 BREAK ENDIF DUP IF DROP FIRST SECOND "
        "BREAK ENDIF PUSH 1 MINUS NEXT ENDLOOP RESET EXIT LABEL ABS ROTDOWN ABS ROTUP ADD",
        assembled, error))
        << error;
    EXPECT_EQ(assembled, std::vector<std::uint8_t>(kTopCardOnly.begin(), kTopCardOnly.end()));
}

TEST(DefinitionBytes, ResourceFilesHoldTheSameBytes) {
    std::vector<std::string> paths;
    std::istringstream list(PATIORA_SOLDB_FILE_LIST);
    for (std::string path; std::getline(list, path, '|');) {
        paths.push_back(path);
    }
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(kBuiltinDefinitionCount));
    for (int type = 0; type < kBuiltinDefinitionCount; ++type) {
        const std::string& path = paths[static_cast<std::size_t>(type)];
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        const std::vector<std::uint8_t> contents{std::istreambuf_iterator<char>(file), {}};
        const auto builtin = BuiltinDefinition(type);
        EXPECT_EQ(contents, std::vector<std::uint8_t>(builtin.begin(), builtin.end())) << path;
    }
}

}  // namespace
