/*
 * Keeps pointers in one heap buffer, with the first count_ of capacity_ places in use. Add goes
 * through InsertAt, which calls Grow when the buffer is full; Grow and SetCount enlarge it through
 * SetCapacity, the one place that reallocates. Grow, RemoveAll and RemoveAt are virtual, so calls
 * to them from here reach a derived class's version.
 */
#include "util/pointer_array.h"

#include "util/exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace util {

void PointerArray::Grow() {
    // From empty, the capacity runs 4, 8, 12, 28, 44, 60, 76, 95.
    const int step = capacity_ < 9 ? 4 : capacity_ < 65 ? 16 : capacity_ / 4;
    SetCapacity(std::min(capacity_ + step, kMaxSize));
}

int PointerArray::Compare(const void* a, const void* b) const {
    // std::less orders pointers into unrelated objects too, which a plain < does not promise.
    return std::less<const void*>()(a, b) ? -1 : std::less<const void*>()(b, a) ? 1 : 0;
}

PointerArray::~PointerArray() {
    // The values' owner has deleted what they point to; only the buffer goes here.
    std::free(items_);
}

int PointerArray::Add(void* value) {
    InsertAt(count_, value);
    return count_ - 1;
}

void PointerArray::RemoveAll() {
    std::free(items_);
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

void PointerArray::RemoveAt(int index) {
    if (count_ == 0) {
        return;
    }
    index = std::clamp(index, 0, count_ - 1);
    std::memmove(items_ + index, items_ + index + 1,
                 static_cast<std::size_t>(count_ - index - 1) * sizeof(void*));
    --count_;
}

void PointerArray::InsertAt(int index, void* value) {
    if (count_ == capacity_) {
        // At kMaxSize, Grow would add nothing and the write below would land past the buffer.
        if (capacity_ == kMaxSize) {
            throw ArrayRangeError(ArrayRangeError::kCount);
        }
        Grow();
    }
    index = std::clamp(index, 0, count_);
    std::memmove(items_ + index + 1, items_ + index,
                 static_cast<std::size_t>(count_ - index) * sizeof(void*));
    items_[index] = value;
    ++count_;
}

void* PointerArray::At(int index) const {
    return count_ == 0 ? nullptr : items_[std::clamp(index, 0, count_ - 1)];
}

int PointerArray::IndexOf(const void* value) const {
    const auto end = items_ + count_;
    const auto found = std::find(items_, end, value);
    return found == end ? -1 : static_cast<int>(found - items_);
}

void PointerArray::SetCount(int count) {
    if (count < 0 || count > kMaxSize) {
        throw ArrayRangeError(ArrayRangeError::kCount);
    }
    if (count > capacity_) {
        SetCapacity(count);
    }
    // Goes through the virtual RemoveAt, so a derived class sees each value leave.
    while (count_ > count) {
        RemoveAt(count_ - 1);
    }
    if (count > count_) {
        std::fill(items_ + count_, items_ + count, nullptr);
        count_ = count;
    }
}

void PointerArray::SetCapacity(int capacity) {
    if (capacity < 0 || capacity > kMaxSize) {
        throw ArrayRangeError(ArrayRangeError::kCapacity);
    }
    if (capacity == 0) {
        RemoveAll();
        return;
    }
    // realloc leaves the old buffer intact when it fails, so items_ is replaced only after the
    // check and the array stays usable after the throw.
    void* grown = std::realloc(items_, static_cast<std::size_t>(capacity) * sizeof(void*));
    if (!grown) {
        throw OutOfMemoryError();
    }
    items_ = static_cast<void**>(grown);
    capacity_ = capacity;
    count_ = std::min(count_, capacity_);
}

}  // namespace util
