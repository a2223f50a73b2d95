/*
 * Checks that an owning handle passes its value to the free function exactly once, whether it is
 * destroyed, reset or moved. The free function here appends to a list shared by the tests, which
 * the fixture empties before each one, so both the number and the order of frees can be compared.
 */
#include "backend/sdl_owners.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ce::backend {
namespace {

std::vector<int>& Freed() {
    static std::vector<int> freed;
    return freed;
}

void RecordFree(int handle) {
    Freed().push_back(handle);
}

using Handle = SdlHandle<int, RecordFree>;

class SdlHandleTest : public testing::Test {
  protected:
    void SetUp() override { Freed().clear(); }
};

TEST_F(SdlHandleTest, FreesWhatItHoldsOnceAndNothingForNone) {
    {
        Handle none;
        Handle one(7);
        EXPECT_FALSE(none);
        EXPECT_TRUE(one);
        EXPECT_EQ(one.Get(), 7);
    }
    EXPECT_EQ(Freed(), std::vector<int>{7});
}

TEST_F(SdlHandleTest, ResetFreesTheOldHandle) {
    Handle handle(1);
    handle.Reset(2);
    EXPECT_EQ(Freed(), std::vector<int>{1});
    handle.Reset();
    EXPECT_EQ(Freed(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(handle);
    handle.Reset();
    EXPECT_EQ(Freed().size(), 2u);
}

TEST_F(SdlHandleTest, AMoveHandsOverWithoutFreeing) {
    {
        Handle from(3);
        Handle to(std::move(from));
        EXPECT_TRUE(Freed().empty());
        EXPECT_EQ(to.Get(), 3);

        Handle other(4);
        other = std::move(to);  // 4 goes, 3 is kept
        EXPECT_EQ(Freed(), std::vector<int>{4});
        EXPECT_EQ(other.Get(), 3);
    }
    // The moved-from handles are destroyed here too; had a move left 3 in them, it would be listed
    // again.
    EXPECT_EQ(Freed(), (std::vector<int>{4, 3}));
}

}  // namespace
}  // namespace ce::backend
