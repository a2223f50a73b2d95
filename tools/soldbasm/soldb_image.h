// The content of one `SOLDB` definition as the assembler builds it: header values, texts and the
// fifteen tables as packed little-endian records, and its serialisation to the resource bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soldbasm {

// The tables in their order in the resource; the header gives each one's record count.
enum TableId : std::size_t {
    kCards,
    kPiles,
    kChanges,
    kPermissions,
    kPlacements,
    kFaceFlips,
    kNotMovable,
    kAcceptsCards,
    kEvents,
    kEventChanges,
    kPrograms,
    kConditions,
    kConditionLinks,
    kCounters,
    kLimitLinks,
    kTableCount,
};

struct SoldbImage {
    std::uint16_t gameId = 0;
    std::array<std::uint16_t, 3> keptWords{};  // header words 1 to 3
    std::uint16_t cardSize = 0;
    std::string name;
    std::vector<std::uint8_t> extraValues;
    std::string rulesText;
    // Each record packed as in the resource; a program record holds the program bytes only
    // (its 16-bit length is written in front of it).
    std::array<std::vector<std::vector<std::uint8_t>>, kTableCount> tables;

    std::vector<std::uint8_t> Serialize() const;
};

// Little-endian 16-bit field of a packed record.
std::uint16_t ReadU16(const std::vector<std::uint8_t>& record, std::size_t offset);
void WriteU16(std::vector<std::uint8_t>& record, std::size_t offset, std::uint16_t value);

}  // namespace soldbasm
