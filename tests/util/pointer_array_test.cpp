/*
 * Checks the pointer array's contract through its public methods: how capacity grows, how indexes
 * outside the array are treated, in what order shrinking removes values and which codes bad sizes
 * throw. The values are small integers cast to pointers, which the tests compare and never
 * dereference.
 */
#include "util/pointer_array.h"
#include "util/exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using util::PointerArray;

void* Value(std::intptr_t n) {
    return reinterpret_cast<void*>(n);
}

// The expected steps are 4 for the counts up to 8, 16 for those from 12 to 64 and a quarter of the
// count above that. So 65 grows by 65 / 4 = 16 to 81, and 1000 by 250 to 1250.
TEST(PointerArray, GrowthSteps) {
    struct Case {
        int count;
        int grown;
    };
    for (const Case c : {Case{0, 4}, Case{4, 8}, Case{8, 12}, Case{12, 28}, Case{64, 80},
                         Case{65, 81}, Case{80, 100}, Case{1000, 1250}}) {
        PointerArray array;
        array.SetCount(c.count);  // a full array: capacity == count
        ASSERT_EQ(array.Capacity(), c.count);
        array.Add(Value(1));
        EXPECT_EQ(array.Capacity(), c.grown) << "from " << c.count;
        EXPECT_EQ(array.Count(), c.count + 1);
    }
}

// Reading, inserting and removing all pull an index outside the array to the nearest end instead
// of failing. On an empty array a read gives null and a removal does nothing.
TEST(PointerArray, IndexesAreClamped) {
    PointerArray array;
    EXPECT_EQ(array.At(0), nullptr) << "an empty array";
    array.RemoveAt(0);
    EXPECT_EQ(array.Count(), 0);

    for (std::intptr_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(array.Add(Value(n)), n - 1);
    }
    array.RemoveAt(10);  // removes the last value
    ASSERT_EQ(array.Count(), 2);
    EXPECT_EQ(array.At(1), Value(2));
    EXPECT_EQ(array.At(99), Value(2));
    EXPECT_EQ(array.At(-4), Value(1));

    // From 1, 2 the array becomes 1, 2, 9, then 7, 1, 2, 9 and finally 7, 8, 1, 2, 9.
    array.InsertAt(99, Value(9));  // appended
    array.InsertAt(-3, Value(7));  // at the front
    array.InsertAt(1, Value(8));
    std::vector<void*> values;
    for (int i = 0; i < array.Count(); ++i) {
        values.push_back(array.At(i));
    }
    EXPECT_EQ(values, (std::vector<void*>{Value(7), Value(8), Value(1), Value(2), Value(9)}));

    array.RemoveAt(-1);
    EXPECT_EQ(array.At(0), Value(8)) << "a negative index removes the first";
    EXPECT_EQ(array.IndexOf(Value(2)), 2);
    EXPECT_EQ(array.IndexOf(Value(5)), -1);
}

// Sees every removal, to check the order in which shrinking removes.
class RecordingArray : public PointerArray {
  public:
    void RemoveAt(int index) override {
        // Noted before the base class removes it, since afterwards the index would name another
        // value or none.
        removed.push_back(At(index));
        PointerArray::RemoveAt(index);
    }
    std::vector<void*> removed;
};

TEST(PointerArray, SetCountFillsAndShrinksFromTheEnd) {
    RecordingArray array;
    array.Add(Value(1));
    array.Add(Value(2));
    array.SetCount(5);
    EXPECT_EQ(array.Count(), 5);
    EXPECT_EQ(array.At(2), nullptr);
    EXPECT_EQ(array.At(4), nullptr);
    EXPECT_EQ(array.At(1), Value(2));

    // Shrinking from 1, 2, null, null, null has to go through the virtual RemoveAt for each value,
    // or a derived class would not see them leave.
    array.SetCount(1);
    EXPECT_EQ(array.removed, (std::vector<void*>{nullptr, nullptr, nullptr, Value(2)}))
        << "last first";
    EXPECT_EQ(array.Count(), 1);

    array.RemoveAll();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 0);
}

// A bad count reports -21 and a bad capacity -20, both for a negative size and for one that is too
// large. The array must still be empty after the throw.
TEST(PointerArray, OutOfRangeSizesThrowTheirCodes) {
    struct Case {
        bool capacity;
        int size;
        int code;
    };
    for (const Case c : {Case{false, -1, -21}, Case{false, 0x0FFFFFFF, -21}, Case{true, -1, -20},
                         Case{true, 0x0FFFFFFF, -20}}) {
        PointerArray array;
        try {
            c.capacity ? array.SetCapacity(c.size) : array.SetCount(c.size);
            ADD_FAILURE() << "no exception for " << c.size;
        } catch (const util::ArrayRangeError& error) {
            EXPECT_EQ(error.Code(), c.code);
        }
        EXPECT_EQ(array.Count(), 0);
    }
    PointerArray array;
    array.Add(Value(1));
    array.Add(Value(2));
    array.SetCapacity(1);
    EXPECT_EQ(array.Count(), 1) << "values beyond the capacity are dropped";
    array.SetCapacity(0);
    EXPECT_EQ(array.Count(), 0);
}

}  // namespace
