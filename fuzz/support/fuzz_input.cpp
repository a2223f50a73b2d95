/*
 * Holds both directions of the input format: Chunk and Utf16 read what PutChunk and Utf16Bytes
 * write, so a change to one side needs the same change to the other.
 */
#include "fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

std::span<const std::uint8_t> Chunk(byte_io::ByteReader& in) {
    const std::size_t length = std::min<std::size_t>(in.U16(), in.Remaining());
    return in.Bytes(length);
}

std::u16string Utf16(std::span<const std::uint8_t> bytes) {
    // Halving the size drops an odd last byte: 5 bytes make 2 units.
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return text;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

void PutChunk(byte_io::ByteWriter& out, std::span<const std::uint8_t> bytes) {
    // The cap keeps the 16-bit length true to the bytes written: of 70000 bytes, 65535 are stored,
    // with that length.
    const std::size_t length = std::min<std::size_t>(bytes.size(), 0xFFFF);
    out.U16(static_cast<std::uint16_t>(length));
    out.Bytes(bytes.first(length));
}

std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

}  // namespace fuzz
