/*
 * Checks that the card, pile, change and history records survive being written to bytes and read
 * back, and that History grows without losing entries. The four records go through one ByteWriter
 * into a shared buffer, and a ByteReader takes them out in the same order, so a wrong size in one
 * record would upset those after it.
 */
#include "engine/records.h"

#include <gtest/gtest.h>

#include "engine/history.h"

namespace engine {
namespace {

TEST(Records, RoundTripInTheirStoredSizes) {
    const CardState card{.faceUp = 1, .movable = 1, .acceptsCards = 0, .pile = 11, .position = -3};
    // 0x10001 in markRank does not fit 16 bits, and freeAccess has four different bytes, so a
    // field stored too narrow or in mixed byte order would come back changed. The negative x
    // checks the sign.
    const PileState pile{.x = -56,
                         .y = 84,
                         .fanDirection = 4,
                         .active = 1,
                         .count = 6,
                         .dropProgram = 2,
                         .pickUpProgram = 1,
                         .freeAccess = 0x01020304,
                         .conditionsEnabled = 1,
                         .markRank = 0x10001,
                         .markSuit = 3};
    const ChangeRecord change{.kind = 1,
                              .rangeMode = 2,
                              .pile = 3,
                              .rangeStart = -1,
                              .rangeCount = 4,
                              .targetPile = 5,
                              .insertMode = 2,
                              .property = 11,
                              .insertArgument = -7,
                              .value = 0x0301};
    const HistoryEntry entry{.type = 3, .stepStart = 1, .a = 1, .b = 2, .c = 3, .d = 4};
    std::vector<std::uint8_t> bytes;
    byte_io::ByteWriter out(bytes);
    Write(out, card);
    Write(out, pile);
    Write(out, change);
    Write(out, entry);
    ASSERT_EQ(bytes.size(),
              CardState::kSize + PileState::kSize + ChangeRecord::kSize + HistoryEntry::kSize);
    // The position of a card is at byte 6 of its record, little-endian.
    EXPECT_EQ(bytes[6], 0xFD);
    EXPECT_EQ(bytes[7], 0xFF);

    byte_io::ByteReader in(bytes);
    CardState card2;
    PileState pile2;
    ChangeRecord change2;
    HistoryEntry entry2;
    Read(in, card2);
    Read(in, pile2);
    Read(in, change2);
    Read(in, entry2);
    EXPECT_TRUE(in.Ok());
    // Nothing left over means the reads took exactly the bytes that the writes produced.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(card2, card);
    EXPECT_EQ(pile2, pile);
    EXPECT_EQ(change2, change);
    EXPECT_EQ(entry2, entry);
}

TEST(History, GrowsByTenWithoutLosingEntries) {
    History history;
    EXPECT_EQ(history.Capacity(), 10u);
    for (std::uint16_t i = 0; i < 11; ++i) {
        history.Append({.type = kHistoryAcceptsFlip, .a = i});
    }
    // The first ten entries fill the initial capacity; the eleventh makes it 20, and the loop
    // below checks that the older entries were carried over.
    EXPECT_EQ(history.Capacity(), 20u);
    ASSERT_EQ(history.Count(), 11u);
    for (std::uint16_t i = 0; i < 11; ++i) {
        EXPECT_EQ(history.Entries()[i].a, i);
    }
    // TakeLast returns the newest entry and removes it, so the count falls from 11 to 10.
    EXPECT_EQ(history.TakeLast().a, 10);
    EXPECT_EQ(history.Count(), 10u);
}

}  // namespace
}  // namespace engine
