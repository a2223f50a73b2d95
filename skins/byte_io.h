// Little-endian fields over a byte buffer: every read is checked against the buffer's end, so a
// short buffer is a refusal and never an overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace skins {

// pos_ never passes the end of the buffer, which keeps the subtraction in Remaining() from
// wrapping. A failed call changes neither pos_ nor the caller's output. The reader only views the
// bytes, so their owner must outlive it and any span from Take.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    bool ReadU8(std::uint8_t& out) {
        if (Remaining() < 1) {
            return false;
        }
        out = bytes_[pos_++];
        return true;
    }
    bool ReadU32(std::uint32_t& out) {
        if (Remaining() < 4) {
            return false;
        }
        // Each byte is widened before its shift, so the top one cannot land in the sign bit of an
        // int. Bytes 78 56 34 12 give 0x12345678.
        out = static_cast<std::uint32_t>(bytes_[pos_]) |
              (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
              (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
              (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }
    bool ReadI32(std::int32_t& out) {
        std::uint32_t raw = 0;
        if (!ReadU32(raw)) {
            return false;
        }
        out = static_cast<std::int32_t>(raw);
        return true;
    }
    // Hands out the next `count` bytes without copying them.
    bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
        // Compares with what is left instead of adding count to pos_, since that sum could wrap
        // for a huge count.
        if (Remaining() < count) {
            return false;
        }
        out = bytes_.subspan(pos_, count);
        pos_ += count;
        return true;
    }
    bool Skip(std::size_t count) {
        if (Remaining() < count) {
            return false;
        }
        pos_ += count;
        return true;
    }
    bool Seek(std::size_t position) {
        // The end itself is a legal position, with nothing left to read.
        if (position > bytes_.size()) {
            return false;
        }
        pos_ = position;
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Builds a growing buffer in the byte order ByteReader expects, lowest byte first: PutU16(0x1234)
// appends 34 12.
class ByteWriter {
  public:
    void PutU8(std::uint8_t v) { bytes_.push_back(v); }
    void PutU16(std::uint16_t v) {
        PutU8(static_cast<std::uint8_t>(v));
        PutU8(static_cast<std::uint8_t>(v >> 8));
    }
    void PutU32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            PutU8(static_cast<std::uint8_t>(v >> shift));
        }
    }
    void PutI32(std::int32_t v) { PutU32(static_cast<std::uint32_t>(v)); }
    void PutBytes(std::span<const std::uint8_t> data) {
        // data must not view this writer's own bytes, because the insertion may move them.
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    void PutZeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    // Moves the buffer out without a copy and leaves the writer empty.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace skins
