/*
 * Entries come and go at the end only; the eleventh raises the capacity from 10 to 20, and taking
 * one back never lowers it.
 */
#include "engine/history.h"

namespace engine {

void History::Append(const HistoryEntry& entry) {
    if (entries_.size() == capacity_) {
        capacity_ += kGrowth;
    }
    entries_.push_back(entry);
}

HistoryEntry History::TakeLast() {
    const HistoryEntry last = entries_.back();
    entries_.pop_back();
    return last;
}

}  // namespace engine
