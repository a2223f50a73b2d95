// Packs values of any width up to 64 bits one after the other into zeroed 64-bit words, lowest
// bits first: the layout of the visited-table keys.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace solver {

class BitWriter {
  public:
    explicit BitWriter(std::uint64_t* out) : out_(out) {}

    void Put(std::uint64_t value, std::size_t bits) {
        while (bits > 0) {
            const std::size_t take = std::min(64 - used_, bits);
            const std::uint64_t part = take == 64 ? value : value & ((1ull << take) - 1);
            out_[word_] |= part << used_;
            value = take == 64 ? 0 : value >> take;
            bits -= take;
            used_ += take;
            if (used_ == 64) {
                used_ = 0;
                ++word_;
            }
        }
    }

  private:
    std::uint64_t* out_;
    std::size_t word_ = 0;
    std::size_t used_ = 0;
};

}  // namespace solver
