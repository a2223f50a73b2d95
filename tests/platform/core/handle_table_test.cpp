/*
 * Checks that a handle finds its object only in a table of its own kind and only until it is
 * erased. The test inserts, erases and inserts again, and the first handle must stay dead
 * throughout.
 */
#include "core/handle_table.h"

#include <gtest/gtest.h>

namespace {

using ce::core::HandleKind;
using Windows = ce::core::HandleTable<int, HandleKind::Window>;
using Menus = ce::core::HandleTable<int, HandleKind::Menu>;

TEST(HandleTable, StaleAndForeignHandlesAreRefused) {
    Windows windows;
    const auto first = windows.Insert(std::make_unique<int>(7));
    ASSERT_NE(first, 0u);
    EXPECT_EQ(*windows.Find(first), 7);
    EXPECT_EQ(windows.Find(std::uintptr_t{0}), nullptr);

    Menus menus;
    const auto menu = menus.Insert(std::make_unique<int>(1));
    EXPECT_EQ(windows.Find(menu), nullptr) << "a handle of another kind";

    ASSERT_NE(windows.Erase(first), nullptr);
    EXPECT_EQ(windows.Find(first), nullptr) << "an erased handle";
    EXPECT_EQ(windows.Erase(first), nullptr);

    const auto second = windows.Insert(std::make_unique<int>(8));
    // Without a new generation, the old handle would silently find the object that replaced its
    // own.
    EXPECT_NE(second, first) << "a reused slot gets a new generation";
    EXPECT_EQ(windows.Find(first), nullptr);
    EXPECT_EQ(*windows.Find(second), 8);
    EXPECT_EQ(windows.Size(), 1u);
}

}  // namespace
