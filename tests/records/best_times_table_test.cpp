// The best-times table: qualification, insertion in order, its 360 stored bytes and damaged
// values in the registry.
#include "records/best_times_table.h"

#include <gtest/gtest.h>

#include "ce/registry.h"
#include "records/registry_store.h"
#include "registry_fixture.h"

namespace records {
namespace {

using testing::Dword;
using testing::kBase;
using testing::TextBytes;

// A table holding the given times, named by their position.
BestTimesTable WithTimes(std::initializer_list<std::uint32_t> times) {
    BestTimesTable table;
    char16_t name = u'A';
    for (const std::uint32_t seconds : times) {
        // Insert returns kEntries when it refuses a time, so a list with a zero or with a time too
        // slow for a full table fails here instead of quietly giving a shorter table.
        EXPECT_LT(table.Insert(std::u16string(1, name++), seconds), BestTimesTable::kEntries);
    }
    return table;
}

// Reduces a table to its times, so that order and dropped entries can be compared as one list.
std::vector<std::uint32_t> Times(const BestTimesTable& table) {
    std::vector<std::uint32_t> times;
    for (const BestTimeEntry& entry : table.Entries()) {
        times.push_back(entry.seconds);
    }
    return times;
}

TEST(BestTimesTable, QualifiesWithARoomOrABetterTimeThanTheTenth) {
    const BestTimesTable full = WithTimes({10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    struct Case {
        BestTimesTable table;
        std::uint32_t seconds;
        bool qualifies;
    };
    // Nine entries leave a row free, so even 1000 qualifies. Once the table is full a time has to
    // beat the tenth: 99 does, while 100 only ties with it.
    const Case cases[] = {
        {BestTimesTable{}, 1, true},
        {BestTimesTable{}, 0xFFFFFFFF, true},
        {BestTimesTable{}, 0, false},  // would read as an empty entry
        {WithTimes({5, 6, 7, 8, 9, 10, 11, 12, 13}), 1000, true},
        {full, 100, false},
        {full, 99, true},
        {full, 5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table.Qualifies(c.seconds), c.qualifies) << c.seconds;
    }
}

TEST(BestTimesTable, InsertsInOrderBehindEqualTimesAndDropsTheTenth) {
    BestTimesTable table = WithTimes({10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    EXPECT_EQ(table.Insert(u"Late", 99), 9u);
    EXPECT_EQ(Times(table), (std::vector<std::uint32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 99}));
    // The table holds 20 at index 1 already, so the new entry goes to index 2, everything from 30
    // on moves down one row, and the 99 inserted above falls out.
    EXPECT_EQ(table.Insert(u"Second", 20), 2u) << "behind the earlier winner's equal time";
    EXPECT_EQ(table.Entries()[1].name, u"B");
    EXPECT_EQ(table.Entries()[2].name, u"Second");
    EXPECT_EQ(Times(table), (std::vector<std::uint32_t>{10, 20, 20, 30, 40, 50, 60, 70, 80, 90}));

    const BestTimesTable before = table;
    // The tenth time is 90 by now. The returned kEntries is one past the last valid index and
    // means that nothing was inserted, so callers must check for it before using the result as a
    // position.
    EXPECT_EQ(table.Insert(u"Slow", 90), BestTimesTable::kEntries);
    EXPECT_EQ(table, before) << "a tie with the tenth changes nothing";

    BestTimesTable empty;
    EXPECT_EQ(empty.Insert(u"A name of twenty units", 42), 0u);
    // Names are cut to 15 units, which leaves one of the 16 units in a row's 32 name bytes for a
    // terminating zero.
    EXPECT_EQ(empty.Entries()[0].name, u"A name of twent");
    // 14 units plus a surrogate pair make 16. Cutting at 15 would keep only the first half of the
    // pair, so the whole pair has to go.
    EXPECT_EQ(empty.Insert(std::u16string(14, u'x') + u"\U0001F600", 43), 1u);
    EXPECT_EQ(empty.Entries()[1].name, std::u16string(14, u'x')) << "no half of a pair";
}

TEST(BestTimesTable, StoresTenRowsOfNameAndTime) {
    const BestTimesTable table = WithTimes({59, 600});
    const std::vector<std::uint8_t> bytes = table.ToBytes();
    ASSERT_EQ(bytes.size(), 360u);
    std::vector<std::uint8_t> row0 = TextBytes(u"A");
    // Fills up the name field with zeros, since whole rows are compared and no leftover bytes may
    // appear behind the name.
    row0.resize(32, 0);
    const std::vector<std::uint8_t> time1 = Dword(600);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 32), row0);
    // Each row has 32 bytes of name and 4 of time, so the time of row 1 occupies bytes 68 to 71.
    // Rows 2 to 9 must be zero throughout.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 36 + 32, bytes.begin() + 72), time1);
    EXPECT_TRUE(std::all_of(bytes.begin() + 72, bytes.end(), [](auto b) { return b == 0; }));

    BestTimesTable read;
    ASSERT_TRUE(BestTimesTable::FromBytes(bytes, read));
    EXPECT_EQ(read, table);
}

TEST(BestTimesTable, RefusesBytesThatAreNoTable) {
    const std::vector<std::uint8_t> good = WithTimes({10, 20}).ToBytes();
    std::vector<std::uint8_t> unordered = good;
    // Overwrites the low byte of the first time, turning 10 into 30, which is later than the 20
    // that follows.
    unordered[32] = 30;  // entry 0 after entry 1
    std::vector<std::uint8_t> gap = WithTimes({10}).ToBytes();
    // Byte 104 belongs to the time of row 2, while row 1 still has time 0 and so counts as empty.
    gap[36 * 2 + 32] = 50;  // entry 2 used after an empty entry 1
    std::vector<std::uint8_t> tooLong = good;
    tooLong.push_back(0);
    for (const auto& bytes : {unordered, gap, tooLong}) {
        // Starts with an entry in it, so that a partial write or a reset by the failed call would
        // show.
        BestTimesTable table = WithTimes({1});
        EXPECT_FALSE(BestTimesTable::FromBytes(bytes, table));
        EXPECT_EQ(table, WithTimes({1})) << "unchanged";
    }
}

TEST(BestTimesTable, DialogTexts) {
    struct Case {
        BestTimeEntry entry;
        BestTimeRow row;
    };
    // Minutes are not carried into hours: 3725 is 62 * 60 + 5 and reads 62:05. A time of 0 marks
    // an empty entry, which shows dashes even if a name was left in it.
    const Case cases[] = {
        {{u"Ada", 59}, {u"Ada", u"0:59"}},
        {{u"", 600}, {u"", u"10:00"}},
        {{u"Bob", 3725}, {u"Bob", u"62:05"}},
        {{u"Left over", 0}, {u"---", u"---"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DescribeBestTime(c.entry), c.row) << c.entry.seconds;
    }
    EXPECT_EQ(QualifyText(125),
              u"You win!\nYour time (2:05) is qualified for the Best Times list.\n\nPlease "
              u"enter your name:");
}

class BestTimesStoreTest : public testing::RegistryTest {
  protected:
    // Declared before the store because members are constructed in this order and the store's
    // constructor takes it.
    RegistryKeyValueStore registry_;
    BestTimesStore store_{registry_, kBase, u"Penelope's Web"};
    const std::u16string key_ = std::u16string(kBase) + u"\\bestScores\\Penelope's Web";
};

TEST_F(BestTimesStoreTest, AFirstReadWritesAnEmptyTable) {
    // This read has to come first: it is what creates the value examined below.
    EXPECT_EQ(store_.Read(), BestTimesTable{});
    DWORD type = 0;
    EXPECT_EQ(GetValue(key_, u"data", &type), std::vector<std::uint8_t>(360, 0));
    // The value is labelled as a DWORD although it holds 360 bytes, so its length cannot be told
    // from its type.
    EXPECT_EQ(type, REG_DWORD);
}

TEST_F(BestTimesStoreTest, InsertAndClearAreWrittenAtOnce) {
    BestTimesTable table = store_.Read();
    // Changes the caller's table as well as the stored one. The second entry has the same time and
    // therefore lands behind the first.
    EXPECT_EQ(store_.Insert(table, u"Ada", 125), 0u);
    EXPECT_EQ(store_.Insert(table, u"Bob", 125), 1u);
    Reopen();
    EXPECT_EQ(store_.Read(), table);
    EXPECT_EQ(BestTimesStore(registry_, kBase, u"Stronghold").Read(), BestTimesTable{})
        << "each game has its own table";

    store_.Clear(table);
    EXPECT_EQ(table, BestTimesTable{});
    // Clearing writes a table of zeros; the value itself stays in place.
    EXPECT_EQ(GetValue(key_, u"data"), std::vector<std::uint8_t>(360, 0));
}

TEST_F(BestTimesStoreTest, AShortValueFillsTheBeginningAndADamagedOneIsKept) {
    // Builds exactly one row, 32 bytes of name and 4 of time. The nine rows that are not stored
    // must read as empty.
    std::vector<std::uint8_t> oneRow = TextBytes(u"Ada");
    oneRow.resize(32, 0);
    const std::vector<std::uint8_t> time = Dword(77);
    oneRow.insert(oneRow.end(), time.begin(), time.end());
    SetValue(key_, u"data", REG_DWORD, oneRow);
    BestTimesTable expected;
    expected.Insert(u"Ada", 77);
    EXPECT_EQ(store_.Read(), expected);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> unordered = WithTimes({10, 20}).ToBytes();
    // Makes the first time 30, behind the second one's 20, as in the test for refused bytes.
    unordered[32] = 30;
    const Case damaged[] = {
        {"longer than a table", std::vector<std::uint8_t>(361, 1)},
        {"out of order", unordered},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        SetValue(key_, u"data", REG_DWORD, c.bytes);
        // Damaged data reads as an empty table but, unlike a missing value, is not replaced by the
        // read.
        EXPECT_EQ(store_.Read(), BestTimesTable{});
        EXPECT_EQ(GetValue(key_, u"data"), c.bytes) << "left for the next change";
        BestTimesTable table = store_.Read();
        store_.Insert(table, u"New", 30);
        // The insert writes the whole table, so nothing of the damaged bytes remains.
        EXPECT_EQ(GetValue(key_, u"data"), table.ToBytes());
    }
}

}  // namespace
}  // namespace records
