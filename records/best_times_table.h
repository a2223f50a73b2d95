// The ten best (shortest) winning times of one game with the winners' names, kept in the
// registry under basePath + "\bestScores\" + game name as one 360-byte value "data": ten rows of
// a 16-unit NUL-terminated name and a 32-bit time, sorted by ascending time, time 0 = empty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_value_store.h"

namespace records {

struct BestTimeEntry {
    std::u16string name;
    std::uint32_t seconds = 0;  // 0: the entry is empty

    bool IsEmpty() const { return seconds == 0; }
    bool operator==(const BestTimeEntry&) const = default;
};

class BestTimesTable {
  public:
    static constexpr std::size_t kEntries = 10;
    static constexpr std::size_t kNameUnits = 16;  // the name's field, NUL included
    static constexpr std::size_t kMaxNameLength = kNameUnits - 1;
    static constexpr std::size_t kEntrySize = 2 * kNameUnits + 4;
    static constexpr std::size_t kSize = kEntries * kEntrySize;

    const std::array<BestTimeEntry, kEntries>& Entries() const { return entries_; }

    // Fewer than ten times stored, or the time strictly shorter than the longest stored one. A
    // time of 0 never qualifies: it could not be told from an empty entry.
    bool Qualifies(std::uint32_t seconds) const;
    // Puts a qualifying time in its place, behind the equal times already stored (the tenth
    // entry drops out); the name is cut to kMaxNameLength units. Answers the entry's index, or
    // kEntries when the time does not qualify and nothing changed.
    std::size_t Insert(std::u16string_view name, std::uint32_t seconds);
    void Clear();

    std::vector<std::uint8_t> ToBytes() const;
    // A stored value of at most kSize bytes; a shorter one fills the beginning of the table.
    // Refused (false, out unchanged) when longer, or when the used entries are not in ascending
    // order ahead of the empty ones.
    static bool FromBytes(std::span<const std::uint8_t> bytes, BestTimesTable& out);

    bool operator==(const BestTimesTable&) const = default;

  private:
    std::array<BestTimeEntry, kEntries> entries_{};
};

// The two columns of the best-times list for one entry: the name and the time, or "---" in both
// for an empty entry.
struct BestTimeRow {
    std::u16string name;
    std::u16string time;

    bool operator==(const BestTimeRow&) const = default;
};
BestTimeRow DescribeBestTime(const BestTimeEntry& entry);

// The name dialog's message for a qualifying time.
std::u16string QualifyText(std::uint32_t seconds);

// The best-times table of one game in the store. Store failures are not reported: a table that
// cannot be read is taken as empty. A missing value is written as an empty table at once; a
// damaged one is left as it is until the table is next changed.
class BestTimesStore {
  public:
    BestTimesStore(engine::KeyValueStore& store, std::u16string_view basePath,
                   std::u16string_view gameName);

    const std::u16string& Path() const { return path_; }

    BestTimesTable Read() const;
    void Write(const BestTimesTable& table) const;
    void Clear(BestTimesTable& table) const;
    // Inserts a qualifying time into the table and writes it; a time that does not qualify
    // changes nothing. Answers the entry's index (BestTimesTable::kEntries when not inserted).
    std::size_t Insert(BestTimesTable& table, std::u16string_view name,
                       std::uint32_t seconds) const;

  private:
    engine::KeyValueStore& store_;
    std::u16string path_;
};

}  // namespace records
