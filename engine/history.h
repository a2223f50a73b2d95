// The list of recorded changes of the game in play, only appended to and taken from at its end.
// Its capacity, which the saved game records, steps by ten entries; the memory behind it grows
// geometrically, so a long history is restored in linear time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/records.h"

namespace engine {

class History {
  public:
    static constexpr std::uint32_t kGrowth = 10;

    History() { entries_.reserve(capacity_); }

    void Append(const HistoryEntry& entry);
    // Removes and returns the last entry; the history must not be empty.
    HistoryEntry TakeLast();

    bool Empty() const { return entries_.empty(); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
    std::uint32_t Capacity() const { return capacity_; }
    std::span<const HistoryEntry> Entries() const { return entries_; }

  private:
    std::vector<HistoryEntry> entries_;
    std::uint32_t capacity_ = kGrowth;
};

}  // namespace engine
