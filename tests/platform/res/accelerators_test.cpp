// Accelerator tables loaded from resources, as TranslateAcceleratorW reads them.
#include <gtest/gtest.h>

#include "ce/errors.h"
#include "ce/resources.h"
#include "res/accelerators.h"

namespace {

TEST(LoadAccelerators, ReadsEveryEntry) {
    HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(2));
    ASSERT_NE(table, nullptr);
    const auto* entries = ce::res::FindAccelerators(table);
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 2u);
    // A virtual key given by its letter is the upper-case key code; a character stays as is.
    EXPECT_EQ((*entries)[0].flags, FVIRTKEY | FCONTROL | FNOINVERT);
    EXPECT_EQ((*entries)[0].key, 'A');
    EXPECT_EQ((*entries)[0].command, 40011);
    EXPECT_EQ((*entries)[1].flags, 0);
    EXPECT_EQ((*entries)[1].key, 'q');
    EXPECT_EQ((*entries)[1].command, 120);
    // Loading again shares the table.
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(2)), table);
}

TEST(LoadAccelerators, UnknownTableAndStaleHandleAreRefused) {
    SetLastError(0);
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(3)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

    HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(2));
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(ce::res::FindAccelerators(table), nullptr);
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    HACCEL reloaded = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(2));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, table);
    EXPECT_NE(ce::res::FindAccelerators(reloaded), nullptr);
}

}  // namespace
