// Reading a fuzz input as fields. The targets read with byte_io::ByteReader, which yields 0 once
// the input runs out, so every input is a valid script; these helpers add the parts it lacks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bytes/byte_io.h"

namespace fuzz {

// A part led by its 16-bit length, cut short where the input ends.
std::span<const std::uint8_t> Chunk(byte_io::ByteReader& in);

// Bytes as little-endian UTF-16 units; an odd last byte is dropped.
std::u16string Utf16(std::span<const std::uint8_t> bytes);

// Stops the run as a finding: an invariant the code promises does not hold.
[[noreturn]] void Fail(const char* what);

// The writer's side, for the seed corpora.
void PutChunk(byte_io::ByteWriter& out, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text);

}  // namespace fuzz
