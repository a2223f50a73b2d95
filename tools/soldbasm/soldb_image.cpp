#include "soldbasm/soldb_image.h"

namespace soldbasm {

namespace {

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendText(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace

std::uint16_t ReadU16(const std::vector<std::uint8_t>& record, std::size_t offset) {
    return static_cast<std::uint16_t>(record.at(offset) | (record.at(offset + 1) << 8));
}

void WriteU16(std::vector<std::uint8_t>& record, std::size_t offset, std::uint16_t value) {
    record.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    record.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> SoldbImage::Serialize() const {
    std::vector<std::uint8_t> out;
    AppendU16(out, gameId);
    for (const std::uint16_t word : keptWords) {
        AppendU16(out, word);
    }
    AppendU16(out, cardSize);
    AppendU16(out, static_cast<std::uint16_t>(extraValues.size()));
    for (const auto& table : tables) {
        AppendU16(out, static_cast<std::uint16_t>(table.size()));
    }
    AppendText(out, name);
    out.insert(out.end(), extraValues.begin(), extraValues.end());
    AppendText(out, rulesText);
    for (std::size_t t = 0; t < kTableCount; ++t) {
        for (const auto& record : tables[t]) {
            if (t == kPrograms) {
                AppendU16(out, static_cast<std::uint16_t>(record.size()));
            }
            out.insert(out.end(), record.begin(), record.end());
        }
    }
    return out;
}

}  // namespace soldbasm
