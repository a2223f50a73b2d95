#include "engine/key_value_store.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

TEST(MemoryKeyValueStore, BehavesLikeTheRegistryTheGameIsSavedIn) {
    MemoryKeyValueStore store;
    EXPECT_EQ(store.OpenKey(u"A\\B"), nullptr);
    auto key = store.CreateKey(u"A\\B", u"appData");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(store.HasKey(u"a"));  // parents come with the key
    const std::array<std::uint8_t, 3> bytes{1, 2, 3};
    ASSERT_TRUE(key->WriteValue(u"Data", ValueType::kBinary, bytes));

    // Names compare without case; a buffer too small fails but reports the size.
    auto again = store.OpenKey(u"a\\b");
    ASSERT_NE(again, nullptr);
    std::array<std::uint8_t, 2> small{};
    std::size_t length = 0;
    EXPECT_FALSE(again->ReadValue(u"DATA", small, length));
    EXPECT_EQ(length, 3u);
    std::array<std::uint8_t, 8> large{};
    ASSERT_TRUE(again->ReadValue(u"data", large, length));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(large[2], 3);
    EXPECT_FALSE(again->ReadValue(u"missing", large, length));

    EXPECT_TRUE(again->DeleteValue(u"data"));
    EXPECT_FALSE(again->DeleteValue(u"data"));

    // Deleting a key takes its subkeys along; keys still open then fail quietly.
    store.CreateKey(u"A\\B\\C", u"");
    store.CreateKey(u"A\\BC", u"");
    EXPECT_TRUE(store.DeleteKey(u"a\\b"));
    EXPECT_FALSE(store.HasKey(u"A\\B\\C"));
    EXPECT_TRUE(store.HasKey(u"A\\BC"));
    EXPECT_FALSE(key->WriteValue(u"x", ValueType::kDword, bytes));
    EXPECT_FALSE(store.DeleteKey(u"a\\b"));
}

}  // namespace
}  // namespace engine
