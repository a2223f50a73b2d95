// Little-endian field reader and writer for stored records. The reader is bounds-checked and
// sticky: once a read would run past the end, every later read yields 0 and Ok() stays false,
// so a caller can read a whole record and check once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::int16_t I16();
    std::uint32_t U32();
    // Hands out the next count bytes as a view into the buffer (empty on failure).
    std::span<const std::uint8_t> Bytes(std::size_t count);
    void Skip(std::size_t count);

    bool Ok() const { return ok_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    // The unread rest of the buffer, without consuming it.
    std::span<const std::uint8_t> Rest() const { return bytes_.subspan(position_); }

  private:
    bool Take(std::size_t count);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t value);
    void U16(std::uint16_t value);
    void I16(std::int16_t value);
    void U32(std::uint32_t value);
    void Bytes(std::span<const std::uint8_t> bytes);
    void Zeros(std::size_t count);

  private:
    std::vector<std::uint8_t>& out_;
};

}  // namespace engine
