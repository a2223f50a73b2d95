/*
 * Converts a SoldbImage to resource bytes and back. Both directions walk the same sequence:
 * header, name, extra values, rules text, then the tables in the order layout::ForEachTable visits
 * them, so a change to the sequence in one has to be made in the other. The counts sit in the
 * header, which is why Serialize goes over the tables twice, first to count and then to write.
 */
#include "soldbasm/soldb_image.h"

#include "engine/definition_layout.h"

namespace soldbasm {

namespace layout = engine::definition_layout;
using Program = std::vector<std::uint8_t>;

namespace {

void WriteText(byte_io::ByteWriter& out, const std::string& text) {
    out.Bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // The closing zero is the only mark of where the text ends; no length is written.
    out.U8(0);
}

bool ReadText(byte_io::ByteReader& in, std::string& text) {
    std::span<const std::uint8_t> bytes;
    if (!layout::ReadText(in, bytes)) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

using layout::ReadTable;
using layout::WriteTable;

// A program is stored as its 16-bit length and that many bytes.
void WriteTable(byte_io::ByteWriter& out, const std::vector<Program>& programs) {
    for (const Program& program : programs) {
        out.U16(static_cast<std::uint16_t>(program.size()));
        out.Bytes(program);
    }
}

void ReadTable(byte_io::ByteReader& in, std::size_t count, std::vector<Program>& programs) {
    programs.clear();
    // Stopping at the first failed read keeps a large count on a short input from filling the
    // table with programs that were never there.
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        const auto code = in.Bytes(in.U16());
        programs.emplace_back(code.begin(), code.end());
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

bool ReadImage(std::span<const std::uint8_t> bytes, SoldbImage& image) {
    byte_io::ByteReader in(bytes);
    layout::Header header;
    layout::Read(in, header);
    // Filled instead of image, so that a failure part-way leaves the caller's image as it was.
    SoldbImage read;
    read.gameId = header.gameId;
    read.keptWords = header.keptWords;
    read.cardSize = header.cardSize;
    if (!in.Ok() || !ReadText(in, read.name)) {
        return false;
    }
    const auto extras = in.Bytes(header.extraCount);
    read.extraValues.assign(extras.begin(), extras.end());
    if (!in.Ok() || !ReadText(in, read.rulesText)) {
        return false;
    }
    layout::ForEachTable(read, [&](layout::Table table, auto& records) {
        ReadTable(in, header.counts[table], records);
    });
    // Bytes left over after the last table are refused, so a count that is too small fails just
    // like one that is too large.
    if (!in.Ok() || !in.AtEnd()) {
        return false;
    }
    image = std::move(read);
    return true;
}

}  // namespace soldbasm
