#include "solver/visited_table.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {

constexpr std::size_t kFirstBuckets = 1024;

}  // namespace

VisitedTable::VisitedTable(std::size_t keyWords, std::size_t budgetBytes)
    : keyWords_(keyWords), budgetBytes_(budgetBytes) {
    const std::size_t most = budgetBytes_ / (SlotBytes() * kWays);
    buckets_ = std::max<std::size_t>(1, std::min(kFirstBuckets, most));
    keys_.assign(buckets_ * kWays * keyWords_, 0);
    slots_.assign(buckets_, Bucket{});
    bytes_ = peakBytes_ = buckets_ * kWays * SlotBytes();
    full_ = !CanGrow();
}

// Whether the budget leaves room for a larger table beside the present one.
bool VisitedTable::CanGrow() const {
    const std::size_t bucketBytes = kWays * SlotBytes();
    return budgetBytes_ > bytes_ && (budgetBytes_ - bytes_) / bucketBytes > buckets_;
}

std::uint64_t VisitedTable::Hash(const std::uint64_t* key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < keyWords_; ++i) {
        h = (h ^ key[i]) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return h;
}

std::size_t VisitedTable::BucketOf(std::uint64_t hash, std::size_t buckets) const {
    // The high 32 bits of the hash scaled to the bucket count: any count, no division.
    return static_cast<std::size_t>(((hash >> 32) * buckets) >> 32);
}

bool VisitedTable::Equal(std::size_t slot, const std::uint64_t* key) const {
    // Word by word with an early way out: most slots of a bucket differ in the first words.
    const std::uint64_t* stored = &keys_[slot * keyWords_];
    for (std::size_t i = 0; i < keyWords_; ++i) {
        if (stored[i] != key[i]) {
            return false;
        }
    }
    return true;
}

std::size_t VisitedTable::Find(const std::uint64_t* key, std::uint64_t hash,
                               std::size_t bucket) const {
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t slot = bucket * kWays; slot < (bucket + 1) * kWays; ++slot) {
        if ((Meta(slot) & kUsed) != 0 && Tag(slot) == tag && Equal(slot, key)) {
            return slot;
        }
    }
    return SIZE_MAX;
}

void VisitedTable::Place(std::size_t slot, const std::uint64_t* key, std::uint64_t hash,
                         std::uint32_t meta) {
    slots_[slot / kWays].tags[slot % kWays] = TagOf(hash);
    std::memcpy(&keys_[slot * keyWords_], key, keyWords_ * 8);
    Meta(slot) = meta;
}

// Doubles the table (or grows it to what the budget leaves beside the old one).
bool VisitedTable::Grow() {
    const std::size_t bucketBytes = kWays * SlotBytes();
    const std::size_t room = budgetBytes_ > bytes_ ? (budgetBytes_ - bytes_) / bucketBytes : 0;
    const std::size_t buckets = std::min(buckets_ * 2, room);
    if (buckets <= buckets_) {
        full_ = true;
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::uint64_t> keys(buckets * kWays * keyWords_, 0);
    std::vector<Bucket> slots(buckets);
    peakBytes_ = std::max(peakBytes_, bytes_ + buckets * bucketBytes);
    std::swap(keys, keys_);
    std::swap(slots, slots_);
    const std::size_t oldBuckets = buckets_;
    buckets_ = buckets;
    entries_ = 0;
    for (std::size_t slot = 0; slot < oldBuckets * kWays; ++slot) {
        const std::uint32_t meta = Meta(slots, slot);
        if ((meta & kUsed) == 0) {
            continue;
        }
        const std::uint64_t* key = &keys[slot * keyWords_];
        const std::uint64_t hash = Hash(key);
        const std::size_t bucket = BucketOf(hash, buckets_);
        for (std::size_t s = bucket * kWays; s < (bucket + 1) * kWays; ++s) {
            if ((Meta(s) & kUsed) == 0) {
                Place(s, key, hash, meta);
                ++entries_;
                break;
            }
        }
        // A bucket of the larger table overflowing drops the entry unless it is on the line.
        if ((meta & kOnLine) != 0 && Find(key, hash, bucket) == SIZE_MAX) {
            overflow_.insert(Text(key));
        }
    }
    bytes_ = buckets_ * bucketBytes;
    full_ = !CanGrow();
    lastGrowth_ = std::chrono::steady_clock::now() - start;
    return true;
}

bool VisitedTable::Add(const std::uint64_t* key, bool onLine) {
    const std::uint64_t hash = Hash(key);
    std::size_t bucket = BucketOf(hash, buckets_);
    if (Find(key, hash, bucket) != SIZE_MAX) {
        return false;
    }
    if (!overflow_.empty() && overflow_.count(Text(key)) != 0) {
        return false;
    }
    if (!full_ && entries_ * 4 >= buckets_ * kWays * 3 && Grow()) {
        bucket = BucketOf(hash, buckets_);
    }
    const std::uint32_t meta = kUsed | (onLine ? kOnLine : 0) | (++age_ & kAgeMask);
    std::size_t victim = SIZE_MAX;
    for (std::size_t slot = bucket * kWays; slot < (bucket + 1) * kWays; ++slot) {
        if ((Meta(slot) & kUsed) == 0) {
            Place(slot, key, hash, meta);
            ++entries_;
            return true;
        }
        if ((Meta(slot) & kOnLine) != 0) {
            continue;
        }
        // The oldest entry, counting ages round the wrap from the newest.
        if (victim == SIZE_MAX ||
            ((age_ - Meta(slot)) & kAgeMask) > ((age_ - Meta(victim)) & kAgeMask)) {
            victim = slot;
        }
    }
    // A full bucket in a table still filling up gives up its oldest entry rather than doubling
    // the table long before the rest is full.
    if (victim != SIZE_MAX) {
        Place(victim, key, hash, meta);
        ++replaced_;
        return true;
    }
    if (!full_ && Grow()) {
        return Add(key, onLine);
    }
    if (onLine) {
        overflow_.insert(Text(key));
    }
    return true;
}

void VisitedTable::MarkOnLine(const std::uint64_t* key, bool onLine) {
    const std::uint64_t hash = Hash(key);
    const std::size_t slot = Find(key, hash, BucketOf(hash, buckets_));
    if (slot != SIZE_MAX) {
        Meta(slot) = onLine ? (Meta(slot) | kOnLine) : (Meta(slot) & ~kOnLine);
        return;
    }
    if (!onLine) {
        overflow_.erase(Text(key));
    }
}

}  // namespace solver
