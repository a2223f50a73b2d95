// Packs values of any width up to 64 bits one after the other into 64-bit words, lowest bits
// first: the layout of the visited-table keys. Finish writes the last word.
#pragma once

#include <cstddef>
#include <cstdint>

namespace solver {

class BitWriter {
  public:
    explicit BitWriter(std::uint64_t* out) : out_(out) {}

    // bits is at most 64. The word being filled is kept in a register until it is full.
    void Put(std::uint64_t value, std::size_t bits) {
        if (bits < 64) {
            value &= (std::uint64_t{1} << bits) - 1;
        }
        word_ |= value << used_;
        used_ += bits;
        if (used_ >= 64) {
            *out_++ = word_;
            used_ -= 64;
            // The bits that did not fit; none when the value ended the word exactly.
            word_ = used_ == 0 ? 0 : value >> (bits - used_);
        }
    }
    // Writes the last, partly filled word; the words after it are left as they are.
    void Finish() {
        if (used_ > 0) {
            *out_ = word_;
        }
    }

  private:
    std::uint64_t* out_;
    std::uint64_t word_ = 0;
    std::size_t used_ = 0;
};

}  // namespace solver
