// Appends little-endian fields to a byte buffer, the writing side of the loaders' ByteReader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

class ByteWriter {
  public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    // A 16-bit length, then the UTF-16 code units.
    void Text(const std::u16string& text) {
        U16(static_cast<std::uint16_t>(text.size()));
        for (char16_t c : text) {
            U16(c);
        }
    }

    void Append(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }

    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace rescomp
