#include "engine/history.h"

#include <algorithm>

namespace engine {

void History::Append(const HistoryEntry& entry) {
    if (entries_.size() == capacity_) {
        capacity_ += kGrowth;
        // The storage grows geometrically under the record's capacity, so a long game does not
        // copy its whole history every ten entries.
        if (entries_.capacity() < capacity_) {
            entries_.reserve(std::max<std::size_t>(capacity_, 2 * entries_.capacity()));
        }
    }
    entries_.push_back(entry);
}

HistoryEntry History::TakeLast() {
    const HistoryEntry last = entries_.back();
    entries_.pop_back();
    return last;
}

}  // namespace engine
