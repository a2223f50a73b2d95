/*
 * Converts integers and raw bytes to and from a little-endian sequence, whatever the host's byte
 * order. The reader's methods go through Take, which checks the length and latches a failure
 * before the position advances, so a failed read consumes nothing. The writer appends to the
 * caller's vector and keeps no failure state.
 */
#include "engine/byte_io.h"

namespace engine {

bool ByteReader::Take(std::size_t count) {
    // Comparing with the remainder cannot overflow, as adding count to the position could; the
    // position never exceeds the size.
    if (!ok_ || count > bytes_.size() - position_) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::U8() {
    if (!Take(1)) {
        return 0;
    }
    return bytes_[position_++];
}

std::uint16_t ByteReader::U16() {
    if (!Take(2)) {
        return 0;
    }
    const auto value = static_cast<std::uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
    position_ += 2;
    return value;
}

std::int16_t ByteReader::I16() {
    return static_cast<std::int16_t>(U16());
}

std::uint32_t ByteReader::U32() {
    if (!Take(4)) {
        return 0;
    }
    std::uint32_t value = 0;
    // Runs from the highest byte down: 78 56 34 12 becomes 0x12345678.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | bytes_[position_ + static_cast<std::size_t>(i)];
    }
    position_ += 4;
    return value;
}

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count) {
    if (!Take(count)) {
        return {};
    }
    // The view borrows the underlying buffer and is valid only while that lives.
    auto view = bytes_.subspan(position_, count);
    position_ += count;
    return view;
}

void ByteReader::Skip(std::size_t count) {
    if (Take(count)) {
        position_ += count;
    }
}

void ByteWriter::U8(std::uint8_t value) {
    out_.push_back(value);
}

void ByteWriter::U16(std::uint16_t value) {
    out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::I16(std::int16_t value) {
    U16(static_cast<std::uint16_t>(value));
}

void ByteWriter::U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Zeros(std::size_t count) {
    out_.insert(out_.end(), count, 0);
}

}  // namespace engine
