/*
 * Builds a complete skin file in memory from two sets of pictures. WriteSkin checks the counts,
 * writes the header, then appends the small set and the large one. Each picture passes through
 * EncodeBmp and Deflate and becomes a record with its two sizes in front. Records carry no number
 * or type, so their order is the only thing that identifies them.
 */
#include "skins/skin_writer.h"

#include <algorithm>
#include <string_view>

#include <zlib.h>

namespace skins {

namespace {

constexpr std::string_view kTag = "PatioraSkn";
constexpr std::uint32_t kBmpHeadersSize = 14 + 40;

// The order must match SkinGroup: faces, backs, marks, extras. Swapping two groups would make
// readers take one kind of picture for another.
void AppendSet(byte_io::ByteWriter& out, const SkinPictureSet& set) {
    for (const auto* group : {&set.faces, &set.backs, &set.marks, &set.extras}) {
        for (const Picture& picture : *group) {
            AppendRecord(out, EncodeBmp(picture));
        }
    }
}

}  // namespace

// The tag fills bytes 0 to 9, the identifier 10 to 13, the name 16 to 47 and the nine single-byte
// fields 48 to 56.
std::vector<std::uint8_t> EncodeSkinHeader(const SkinHeader& header) {
    byte_io::ByteWriter out;
    for (char c : kTag) {
        out.U8(static_cast<std::uint8_t>(c));
    }
    out.U32(header.uniqueId);
    out.Zeros(2);
    // A longer name is cut at 32 bytes and a shorter one padded with zeros, so the fields after it
    // keep their offsets.
    const std::size_t nameLength = std::min(header.name.size(), kNameSize);
    for (std::size_t i = 0; i < nameLength; ++i) {
        out.U8(static_cast<std::uint8_t>(header.name[i]));
    }
    out.Zeros(kNameSize - nameLength);
    for (std::uint8_t b : {header.backCount, header.extraCount, header.smallFanAcross,
                           header.smallFanDown, header.largeFanAcross, header.largeFanDown,
                           header.keyRed, header.keyGreen, header.keyBlue}) {
        out.U8(b);
    }
    out.Zeros(kHeaderSize - out.Written().size());
    return out.Take();
}

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
    // Rounds a row up to a multiple of four: 5 pixels take 15 bytes, (15 + 3) & ~3 gives 16, and
    // one zero byte is added after each row.
    const std::uint32_t rowBytes = (3 * static_cast<std::uint32_t>(picture.width) + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(picture.height);
    byte_io::ByteWriter out;
    // File header.
    out.U8('B');
    out.U8('M');
    out.U32(kBmpHeadersSize + imageBytes);
    out.U32(0);
    out.U32(kBmpHeadersSize);
    // Information header: 24 bits, no compression, 96 dpi.
    out.U32(40);
    out.I32(picture.width);
    out.I32(picture.height);
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(imageBytes);
    out.I32(3780);
    out.I32(3780);
    out.U32(0);
    out.U32(0);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.At(x, y);
            // A pixel is 0x00RRGGBB, so taking the low byte first gives the blue, green, red order
            // of a BMP.
            out.U8(static_cast<std::uint8_t>(p));
            out.U8(static_cast<std::uint8_t>(p >> 8));
            out.U8(static_cast<std::uint8_t>(p >> 16));
        }
        out.Zeros(rowBytes - 3 * static_cast<std::uint32_t>(picture.width));
    }
    return out.Take();
}

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes) {
    // compressBound gives the worst case, so the buffer is large enough; compress2 then sets
    // `packedSize` to the bytes used.
    uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, bytes.data(), static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    return packed;
}

PackedPicture Pack(const Picture& picture) {
    const std::vector<std::uint8_t> bmp = EncodeBmp(picture);
    // The picture is decoded at its own size, so the fill of 0 has no pixels to cover.
    return {static_cast<std::uint32_t>(bmp.size()), Deflate(bmp), picture.width, picture.height, 0};
}

// The stated size is written as given, not compared with the stream, so a caller can build a
// record that contradicts itself.
void AppendRawRecord(byte_io::ByteWriter& out, std::uint32_t unpackedSize,
                     std::span<const std::uint8_t> stream) {
    out.U32(unpackedSize);
    out.U32(static_cast<std::uint32_t>(stream.size()));
    out.Bytes(stream);
}

void AppendRecord(byte_io::ByteWriter& out, std::span<const std::uint8_t> unpacked) {
    AppendRawRecord(out, static_cast<std::uint32_t>(unpacked.size()), Deflate(unpacked));
}

bool WriteSkin(const SkinContent& content, std::vector<std::uint8_t>& out) {
    const SkinPictureSet& small = content.small;
    const SkinPictureSet& large = content.large;
    for (const SkinPictureSet* set : {&small, &large}) {
        if (set->faces.size() != kFaceCount || set->marks.size() != kMarkCount ||
            set->backs.size() > 255 || set->extras.size() > 255) {
            return false;
        }
    }
    // The header has one back count and one extra count for both sets, so the sets must agree.
    if (small.backs.size() != large.backs.size() || small.extras.size() != large.extras.size()) {
        return false;
    }
    SkinHeader header = content.header;
    header.backCount = static_cast<std::uint8_t>(small.backs.size());
    header.extraCount = static_cast<std::uint8_t>(small.extras.size());
    byte_io::ByteWriter writer;
    writer.Bytes(EncodeSkinHeader(header));
    AppendSet(writer, small);
    AppendSet(writer, large);
    out = writer.Take();
    return true;
}

}  // namespace skins
