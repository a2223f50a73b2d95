// One picture record of a skin file, decoded at a given card size and at its own.
// Input: a mode byte, the card width and height (U8 each). Mode bit 0 set: the rest is the
// picture's BMP, which the target packs itself so that the BMP reader is reached directly;
// clear: the record's stated unpacked size (U32) and its zlib stream as stored.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "skins/skin_format.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    byte_io::ByteReader in({data, size});
    const std::uint8_t mode = in.U8();
    const int width = 1 + in.U8() % 96;
    const int height = 1 + in.U8() % 128;
    std::vector<std::uint8_t> packed;
    skins::SkinRecord record;
    if (mode & 1) {
        const std::span<const std::uint8_t> bmp = in.Rest();
        uLongf packedSize = compressBound(static_cast<uLong>(bmp.size()));
        packed.resize(packedSize);
        if (compress(packed.data(), &packedSize, bmp.data(), static_cast<uLong>(bmp.size())) !=
            Z_OK) {
            return 0;
        }
        record.unpackedSize = static_cast<std::uint32_t>(bmp.size());
        record.stream = std::span<const std::uint8_t>(packed).first(packedSize);
    } else {
        record.unpackedSize = in.U32();
        record.stream = in.Rest();
    }
    skins::Picture picture;
    if (skins::DecodeRecord(record, width, height, 0x00FF00FF, picture) &&
        (picture.width != width || picture.height != height ||
         picture.pixels.size() != static_cast<std::size_t>(width * height))) {
        fuzz::Fail("a decoded picture is not of the size asked for");
    }
    skins::Picture own;
    skins::DecodeRecordAtOwnSize(record, own);
    return 0;
}
