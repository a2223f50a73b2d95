#include "soldbasm/soldb_image.h"

#include "engine/definition_layout.h"

namespace soldbasm {

namespace layout = engine::definition_layout;

namespace {

void WriteText(byte_io::ByteWriter& out, const std::string& text) {
    out.Bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    out.U8(0);
}

template <typename Record>
void WriteTable(byte_io::ByteWriter& out, const std::vector<Record>& records) {
    for (const Record& record : records) {
        layout::WriteRecord(out, record);
    }
}

void WriteTable(byte_io::ByteWriter& out, const std::vector<std::vector<std::uint8_t>>& programs) {
    for (const auto& program : programs) {
        out.U16(static_cast<std::uint16_t>(program.size()));
        out.Bytes(program);
    }
}

}  // namespace

std::vector<std::uint8_t> SoldbImage::Serialize() const {
    layout::Header header;
    header.gameId = gameId;
    header.keptWords = keptWords;
    header.cardSize = cardSize;
    header.extraCount = static_cast<std::uint16_t>(extraValues.size());
    layout::ForEachTable(*this, [&](layout::Table table, const auto& records) {
        header.counts[table] = static_cast<std::uint16_t>(records.size());
    });

    byte_io::ByteWriter out;
    layout::Write(out, header);
    WriteText(out, name);
    out.Bytes(extraValues);
    WriteText(out, rulesText);
    layout::ForEachTable(*this,
                         [&](layout::Table, const auto& records) { WriteTable(out, records); });
    return out.Take();
}

}  // namespace soldbasm
