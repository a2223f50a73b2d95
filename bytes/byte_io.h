// Little-endian fields over a byte buffer, for every stored format in the tree.
//
// The reader is bounds-checked and sticky: once a read would run past the end, that read and
// every later one yield zero (or an empty view) and Ok() stays false, so a caller reads a whole
// record and checks once. A short buffer is a refusal, never an overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace byte_io {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t U8() { return Need(1) ? data_[position_++] : 0; }
    std::uint16_t U16() {
        if (!Need(2)) {
            return 0;
        }
        const auto value =
            static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
        position_ += 2;
        return value;
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        if (!Need(4)) {
            return 0;
        }
        const std::uint32_t low = U16();
        const std::uint32_t high = U16();
        return low | (high << 16);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    // A text stored as a 16-bit length and that many UTF-16 code units.
    std::u16string Text() {
        const std::size_t length = U16();
        std::u16string text;
        if (!Need(length * 2)) {
            return text;
        }
        text.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            text.push_back(static_cast<char16_t>(U16()));
        }
        return text;
    }
    // Hands out the next count bytes as a view into the buffer (empty on failure).
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        if (!Need(count)) {
            return {};
        }
        const auto view = data_.subspan(position_, count);
        position_ += count;
        return view;
    }
    void Skip(std::size_t count) {
        if (Need(count)) {
            position_ += count;
        }
    }
    // Moves to an absolute position; a position past the end fails like a short read.
    void Seek(std::size_t position) {
        if (ok_ && position <= data_.size()) {
            position_ = position;
        } else {
            ok_ = false;
        }
    }

    bool Ok() const { return ok_; }
    bool AtEnd() const { return position_ == data_.size(); }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return data_.size() - position_; }
    // The unread rest of the buffer, without consuming it.
    std::span<const std::uint8_t> Rest() const { return data_.subspan(position_); }

  private:
    bool Need(std::size_t count) {
        if (!ok_ || count > Remaining()) {
            ok_ = false;
        }
        return ok_;
    }

    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

// Appends little-endian fields either to a buffer of its own (handed over by Take) or to a
// caller's vector. It keeps a pointer to whichever it writes, so it is neither copied nor moved.
class ByteWriter {
  public:
    ByteWriter() : out_(&own_) {}
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(&out) {}
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void U8(std::uint8_t value) { out_->push_back(value); }
    void U16(std::uint16_t value) {
        U8(static_cast<std::uint8_t>(value & 0xFF));
        U8(static_cast<std::uint8_t>(value >> 8));
    }
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFF));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // A 16-bit length, then the UTF-16 code units; the writing side of ByteReader::Text.
    void Text(const std::u16string& text) {
        U16(static_cast<std::uint16_t>(text.size()));
        for (const char16_t unit : text) {
            U16(unit);
        }
    }
    void Bytes(std::span<const std::uint8_t> data) {
        out_->insert(out_->end(), data.begin(), data.end());
    }
    void Zeros(std::size_t count) { out_->insert(out_->end(), count, 0); }

    // Everything written so far (into the caller's vector, if one was given).
    const std::vector<std::uint8_t>& Written() const { return *out_; }
    std::vector<std::uint8_t> Take() { return std::move(*out_); }

  private:
    std::vector<std::uint8_t> own_;
    std::vector<std::uint8_t>* out_;
};

}  // namespace byte_io
