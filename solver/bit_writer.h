// Packs values of any width up to 64 bits one after the other into zeroed 64-bit words, lowest
// bits first: the layout of the visited-table keys.
#pragma once

#include <cstddef>
#include <cstdint>

namespace solver {

class BitWriter {
  public:
    explicit BitWriter(std::uint64_t* out) : out_(out) {}

    // bits is at most 64; the words written to must start at zero.
    void Put(std::uint64_t value, std::size_t bits) {
        if (bits < 64) {
            value &= (std::uint64_t{1} << bits) - 1;
        }
        out_[word_] |= value << used_;
        const std::size_t end = used_ + bits;
        if (end > 64) {
            out_[word_ + 1] = value >> (64 - used_);  // used_ > 0 here, as bits <= 64
        }
        word_ += end / 64;
        used_ = end % 64;
    }

  private:
    std::uint64_t* out_;
    std::size_t word_ = 0;
    std::size_t used_ = 0;
};

}  // namespace solver
