// The statistics record: its texts, its counting with wrap-around and its 8 stored bytes.
#include "records/game_statistics.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ce/registry.h"
#include "records/registry_store.h"
#include "registry_fixture.h"

namespace records {

// Readable failure messages: the five texts in ASCII.
void PrintTo(const StatisticsTexts& texts, std::ostream* out) {
    // GoogleTest finds this overload by argument-dependent lookup, which is why it stands in
    // records itself and not in the unnamed namespace. Narrowing each unit loses nothing here,
    // since the texts hold digits, a colon or a percent sign.
    for (const auto* text :
         {&texts.played, &texts.won, &texts.winRate, &texts.totalTime, &texts.averageTime}) {
        *out << '"' << std::string(text->begin(), text->end()) << "\" ";
    }
}

namespace {

using testing::kBase;

TEST(GameStatistics, DialogTexts) {
    struct Case {
        std::uint16_t played;
        std::uint16_t won;
        std::uint32_t total;
        StatisticsTexts texts;
    };
    // Minutes do not roll over into hours: 7201 seconds read 120:01. Averages are cut, not
    // rounded, so 61 seconds over 2 games give 0:30. With no games played the rate and the average
    // are zero even when time is stored, where a plain division would be by zero.
    const Case cases[] = {
        {0, 0, 0, {u"0", u"0", u"0%", u"0:00", u"0:00"}},
        {3, 1, 185, {u"3", u"1", u"33%", u"3:05", u"1:01"}},
        {1, 1, 2 * 3600 + 1, {u"1", u"1", u"100%", u"120:01", u"120:01"}},
        {2, 0, 61, {u"2", u"0", u"0%", u"1:01", u"0:30"}},
        {0, 0, 9, {u"0", u"0", u"0%", u"0:09", u"0:00"}},
        {65535, 65535, 0xFFFFFFFF, {u"65535", u"65535", u"100%", u"71582788:15", u"1092:17"}},
    };
    for (const Case& c : cases) {
        const GameStatistics statistics{c.played, c.won, c.total};
        EXPECT_EQ(DescribeStatistics(statistics.PlayedAndWon(), statistics.totalSeconds), c.texts)
            << c.played << " " << c.won << " " << c.total;
    }
}

TEST(GameStatistics, CountersWrapAndTheRecordIsEightLittleEndianBytes) {
    GameStatistics statistics{65535, 65535, 0xFFFFFFF0};
    // Each counter wraps on its own: 65535 + 1 becomes 0 in 16 bits, and 0xFFFFFFF0 + 0x20 becomes
    // 0x10 in 32.
    statistics.Add(true, 0x20);
    EXPECT_EQ(statistics, (GameStatistics{0, 0, 0x10}));
    statistics = {0x0102, 0x0304, 0x05060708};
    const std::array<std::uint8_t, 8> bytes{0x02, 0x01, 0x04, 0x03, 0x08, 0x07, 0x06, 0x05};
    EXPECT_EQ(statistics.ToBytes(), bytes);
    // Played fills the low half and won the high half.
    EXPECT_EQ(statistics.PlayedAndWon(), 0x03040102u);
    GameStatistics read;
    EXPECT_TRUE(GameStatistics::FromBytes(bytes, read));
    EXPECT_EQ(read, statistics);
    EXPECT_FALSE(GameStatistics::FromBytes(std::span(bytes).first(7), read));
}

class StatisticsStoreTest : public testing::RegistryTest {
  protected:
    RegistryKeyValueStore registry_;
    StatisticsStore store_{registry_, kBase, u"Selective Castle"};
    const std::u16string key_ = std::u16string(kBase) + u"\\statistics\\Selective Castle";
};

TEST_F(StatisticsStoreTest, GamesAreCountedInTheRegistry) {
    EXPECT_EQ(store_.Read(), GameStatistics{});
    EXPECT_TRUE(KeyExists(key_));
    EXPECT_FALSE(GetValue(key_, u"data")) << "reading writes nothing";

    store_.RecordGame(true, 100);
    store_.RecordGame(false, 61);
    Reopen();
    EXPECT_EQ(store_.Read(), (GameStatistics{2, 1, 161}));
    DWORD type = 0;
    // The value is typed REG_DWORD although it holds eight bytes: played, won, then 100 + 61 = 161
    // seconds.
    EXPECT_EQ(GetValue(key_, u"data", &type),
              (std::vector<std::uint8_t>{2, 0, 1, 0, 161, 0, 0, 0}));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(StatisticsStore(registry_, kBase, u"Fortalis").Read(), GameStatistics{});

    store_.Clear();
    // Clearing stores a record of zeros instead of deleting the value.
    EXPECT_EQ(GetValue(key_, u"data"), std::vector<std::uint8_t>(8, 0));
    store_.RecordGame(false, 5);
    EXPECT_EQ(store_.Read(), (GameStatistics{1, 0, 5}));
}

TEST_F(StatisticsStoreTest, ADamagedRecordCountsAsZerosAndTheNextGameReplacesIt) {
    // One byte too many and five too few: either length makes the whole record read as zeros, so
    // the next game counts from nothing and gives 1, 1, 9.
    for (const auto& bytes : {std::vector<std::uint8_t>(9, 7), std::vector<std::uint8_t>(3, 7)}) {
        SetValue(key_, u"data", REG_DWORD, bytes);
        EXPECT_EQ(store_.Read(), GameStatistics{});
        EXPECT_EQ(GetValue(key_, u"data"), bytes) << "not written by a read";
        store_.RecordGame(true, 9);
        EXPECT_EQ(store_.Read(), (GameStatistics{1, 1, 9}));
    }
}

}  // namespace
}  // namespace records
