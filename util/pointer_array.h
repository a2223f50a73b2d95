// PointerArray: a growable array of pointers. Indexes are clamped into the array rather than
// refused; a count or capacity outside 0 .. 0x0FFFFFFE throws util::ArrayRangeError (-21 for a
// count, -20 for a capacity), running out of memory util::OutOfMemoryError. The array never
// owns what its values point to.
#pragma once

namespace util {

class PointerArray {
  public:
    static constexpr int kMaxSize = 0x0FFFFFFE;

    PointerArray() = default;
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;

    // Enlarges the capacity by one growth step: 4 while it is below 9, 16 while it is below 65,
    // a quarter of itself from then on.
    virtual void Grow();
    // Orders two values (by address); for arrays kept in an order of their own.
    virtual int Compare(const void* a, const void* b) const;
    virtual ~PointerArray();
    // Appends value; answers its index.
    virtual int Add(void* value);
    // Count and capacity become 0 and the buffer is freed.
    virtual void RemoveAll();
    // Removes the value at index (clamped to 0 .. count - 1); later values move down by one.
    // Does nothing on an empty array.
    virtual void RemoveAt(int index);

    // Inserts value at index (clamped to 0 .. count), growing first when full.
    void InsertAt(int index, void* value);
    // The value at index (clamped to 0 .. count - 1); nullptr on an empty array.
    void* At(int index) const;
    // The first index holding exactly value, or -1.
    int IndexOf(const void* value) const;
    // Growing fills the new places with nullptr; shrinking removes from the end, last first.
    void SetCount(int count);
    // Reallocates the buffer to exactly capacity values (0 frees it), dropping values beyond.
    void SetCapacity(int capacity);

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }

  private:
    void** items_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
};

}  // namespace util
