// Writes the .skn layout: used by the skin generator and by tests that build damaged files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bytes/byte_io.h"
#include "skins/picture.h"
#include "skins/skin_format.h"

namespace skins {

// The 64 header bytes. Bytes 0 to 9 carry a tag for people looking at the file; readers ignore
// them, as they ignore 14, 15 and 57 to 63 (written as zeros).
std::vector<std::uint8_t> EncodeSkinHeader(const SkinHeader& header);

// A complete 24-bit BMP file of the picture: rows bottom-up, padded to four bytes.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture);

// One record: the unpacked size, the packed size and the zlib stream.
void AppendRecord(byte_io::ByteWriter& out, std::span<const std::uint8_t> unpacked);
void AppendRawRecord(byte_io::ByteWriter& out, std::uint32_t unpackedSize,
                     std::span<const std::uint8_t> stream);
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes);

// The picture packed as a record holds it, to be decoded at its own size.
PackedPicture Pack(const Picture& picture);

struct SkinPictureSet {
    std::vector<Picture> faces;   // 52
    std::vector<Picture> backs;   // B
    std::vector<Picture> marks;   // 70
    std::vector<Picture> extras;  // M
};

struct SkinContent {
    SkinHeader header;  // its counts are taken from the sets
    SkinPictureSet small;
    SkinPictureSet large;
};

// The whole file. False when a set does not have 52 faces and 70 marks, the two sets differ in
// their numbers of backs or extras, or a count exceeds 255.
bool WriteSkin(const SkinContent& content, std::vector<std::uint8_t>& out);

}  // namespace skins
