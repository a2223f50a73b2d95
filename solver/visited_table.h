// The table of positions already reached, keyed by StateKey words, within a memory budget.
//
// It grows by doubling while the budget allows; once it cannot grow, a new position replaces the
// oldest entry of its bucket. Entries on the current line of play are marked and never replaced:
// the search relies on finding them to avoid going round in a cycle. Replacing any other entry
// only means its position may be searched again, so the verdict stays exact.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace solver {

class VisitedTable {
  public:
    // keyWords: words per key; budgetBytes: the most the table may hold at any moment,
    // growth included.
    VisitedTable(std::size_t keyWords, std::size_t budgetBytes);

    // True when the key was not there and has been added (marked as on the line when onLine);
    // false when it was present already.
    bool Add(const std::uint64_t* key, bool onLine);
    // Marks or unmarks a present key as on the current line.
    void MarkOnLine(const std::uint64_t* key, bool onLine);

    std::size_t Entries() const { return entries_; }
    std::size_t Bytes() const { return bytes_; }
    std::size_t PeakBytes() const { return peakBytes_; }
    // Entries replaced because the budget was reached.
    std::uint64_t Replaced() const { return replaced_; }
    // How long the table took to grow the last time: growing rehashes every entry and cannot
    // stop half way, and the next growth takes about twice as long.
    std::chrono::steady_clock::duration LastGrowth() const { return lastGrowth_; }
    // From now on the table keeps its size, as if the budget were reached.
    void StopGrowing() { full_ = true; }

  private:
    static constexpr std::size_t kWays = 8;
    static constexpr std::uint32_t kUsed = 1u << 31;
    static constexpr std::uint32_t kOnLine = 1u << 30;
    static constexpr std::uint32_t kAgeMask = kOnLine - 1;

    std::uint64_t Hash(const std::uint64_t* key) const;
    std::size_t BucketOf(std::uint64_t hash, std::size_t buckets) const;
    // The slot holding the key, or SIZE_MAX.
    std::size_t Find(const std::uint64_t* key, std::uint64_t hash, std::size_t bucket) const;
    bool Equal(std::size_t slot, const std::uint64_t* key) const;
    bool CanGrow() const;
    bool Grow();
    void Place(std::size_t slot, const std::uint64_t* key, std::uint64_t hash, std::uint32_t meta);
    std::size_t SlotBytes() const { return keyWords_ * 8 + 8; }
    static std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }
    std::string Text(const std::uint64_t* key) const {
        return {reinterpret_cast<const char*>(key), keyWords_ * 8};
    }

    std::size_t keyWords_;
    std::size_t budgetBytes_;
    std::size_t buckets_ = 0;
    // What a lookup reads first, one cache line per bucket: per slot its flags and age, and bits
    // of its key's hash, so that the bucket's keys are compared only where they match.
    struct alignas(64) Bucket {
        std::uint32_t meta[kWays] = {};
        std::uint32_t tags[kWays] = {};
    };
    static std::uint32_t& Meta(std::vector<Bucket>& slots, std::size_t slot) {
        return slots[slot / kWays].meta[slot % kWays];
    }
    std::uint32_t Meta(std::size_t slot) const { return slots_[slot / kWays].meta[slot % kWays]; }
    std::uint32_t& Meta(std::size_t slot) { return Meta(slots_, slot); }
    std::uint32_t Tag(std::size_t slot) const { return slots_[slot / kWays].tags[slot % kWays]; }

    std::vector<std::uint64_t> keys_;
    std::vector<Bucket> slots_;
    // Positions on the line whose bucket held nothing but other positions of the line.
    std::unordered_set<std::string> overflow_;
    std::size_t entries_ = 0;
    std::size_t bytes_ = 0;
    std::size_t peakBytes_ = 0;
    std::uint32_t age_ = 0;
    std::uint64_t replaced_ = 0;
    bool full_ = false;
    std::chrono::steady_clock::duration lastGrowth_{};
};

}  // namespace solver
