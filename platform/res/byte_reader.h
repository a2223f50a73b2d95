// A bounds-checked reader of little-endian fields: reading past the end sets a sticky failure
// and answers zeros, so a short or damaged record is a refusal, never an overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ce::res {

class ByteReader {
  public:
    explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::uint8_t U8() {
        if (!Need(1)) {
            return 0;
        }
        return bytes_[pos_++];
    }
    std::uint16_t U16() {
        if (!Need(2)) {
            return 0;
        }
        const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        const std::uint32_t hi = U16();
        return lo | (hi << 16);
    }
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

    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

  private:
    bool Need(std::size_t count) {
        if (!ok_ || bytes_.size() - pos_ < count) {
            ok_ = false;
            return false;
        }
        return true;
    }

    std::span<const unsigned char> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace ce::res
