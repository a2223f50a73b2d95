/*
 * Keeps a game's ten shortest winning times sorted in memory and stores them as one fixed-size
 * value. BestTimesTable orders the entries, with the empty ones last, and converts itself to and
 * from bytes; BestTimesStore moves those bytes to and from a key whose path is fixed at
 * construction. Insertion relies on the sorted order and preserves it, and FromBytes checks it
 * before accepting data.
 */
#include "records/best_times_table.h"

#include <algorithm>

#include "bytes/byte_io.h"
#include "records/registry_paths.h"
#include "records/time_text.h"

namespace records {

namespace {

constexpr std::u16string_view kGroup = u"bestScores";
constexpr std::u16string_view kDataValue = u"data";

// At most the field's length, never ending in the first half of a surrogate pair.
std::u16string CutName(std::u16string_view name) {
    name = name.substr(0, name.find(u'\0'));
    if (name.size() > BestTimesTable::kMaxNameLength) {
        // With a high surrogate at index 14 the cut falls at 14 units instead of 15, dropping the
        // whole pair.
        std::size_t length = BestTimesTable::kMaxNameLength;
        if (name[length - 1] >= 0xD800 && name[length - 1] <= 0xDBFF) {
            --length;
        }
        name = name.substr(0, length);
    }
    return std::u16string(name);
}

}  // namespace

bool BestTimesTable::Qualifies(std::uint32_t seconds) const {
    if (seconds == 0) {
        return false;
    }
    // The test comes before the decrement, so the unsigned index runs from 9 down to 0 without
    // wrapping.
    for (std::size_t i = kEntries; i-- > 0;) {
        if (entries_[i].IsEmpty() || entries_[i].seconds > seconds) {
            return true;
        }
    }
    return false;
}

std::size_t BestTimesTable::Insert(std::u16string_view name, std::uint32_t seconds) {
    if (!Qualifies(seconds)) {
        return kEntries;
    }
    // An equal time stays ahead of the new one.
    const auto at = std::find_if(entries_.begin(), entries_.end(), [seconds](const auto& entry) {
        return entry.IsEmpty() || entry.seconds > seconds;
    });
    // Qualifies has just succeeded, so `at` is never end(). Entries from it on move down by one
    // and the last is overwritten: inserting 70 into 50, 70, 90 puts it at index 2 and 90 at index
    // 3.
    std::move_backward(at, entries_.end() - 1, entries_.end());
    *at = BestTimeEntry{CutName(name), seconds};
    return static_cast<std::size_t>(at - entries_.begin());
}

void BestTimesTable::Clear() {
    entries_ = {};
}

std::vector<std::uint8_t> BestTimesTable::ToBytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kSize);
    byte_io::ByteWriter out(bytes);
    for (const BestTimeEntry& entry : entries_) {
        // CutName leaves at most 15 units, so the unsigned padding count below cannot wrap and a
        // NUL always follows the name. A five-unit name takes 10 bytes, then 22 zeros and 4 bytes
        // of time: 36.
        const std::u16string name = entry.IsEmpty() ? std::u16string() : CutName(entry.name);
        for (const char16_t unit : name) {
            out.U16(unit);
        }
        out.Zeros(2 * (kNameUnits - name.size()));
        out.U32(entry.seconds);
    }
    return bytes;
}

bool BestTimesTable::FromBytes(std::span<const std::uint8_t> bytes, BestTimesTable& out) {
    // Checked first because the copy below writes into an array of exactly kSize bytes.
    if (bytes.size() > kSize) {
        return false;
    }
    // The part the value does not cover reads as zeros.
    std::array<std::uint8_t, kSize> padded{};
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    byte_io::ByteReader in(padded);
    BestTimesTable table;
    std::uint32_t previous = 0;
    bool seenEmpty = false;
    for (BestTimeEntry& entry : table.entries_) {
        std::u16string name;
        for (std::size_t unit = 0; unit < kNameUnits; ++unit) {
            name += static_cast<char16_t>(in.U16());
        }
        entry.seconds = in.U32();
        if (entry.IsEmpty()) {
            seenEmpty = true;
            continue;
        }
        // Equal times pass; 50, 0, 60 is refused because a used entry follows an empty one.
        if (seenEmpty || entry.seconds < previous) {
            return false;
        }
        previous = entry.seconds;
        entry.name = CutName(name);
    }
    if (!in.Ok()) {
        return false;
    }
    // Assigned only after the checks, so a refusal leaves `out` as it was; Read relies on this to
    // answer an empty table for refused data.
    out = std::move(table);
    return true;
}

BestTimeRow DescribeBestTime(const BestTimeEntry& entry) {
    if (entry.IsEmpty()) {
        return {u"---", u"---"};
    }
    return {entry.name, MinutesSecondsText(entry.seconds)};
}

std::u16string QualifyText(std::uint32_t seconds) {
    return u"You win!\nYour time (" + MinutesSecondsText(seconds) +
           u") is qualified for the Best Times list.\n\nPlease enter your name:";
}

BestTimesStore::BestTimesStore(engine::KeyValueStore& store, std::u16string_view basePath,
                               std::u16string_view gameName)
    : store_(store), path_(GameRecordPath(basePath, kGroup, gameName)) {}

BestTimesTable BestTimesStore::Read() const {
    BestTimesTable table;
    auto key = store_.OpenKey(path_);
    if (key != nullptr) {
        std::vector<std::uint8_t> bytes(BestTimesTable::kSize);
        // A value too large for the buffer fails and still reports its size.
        std::size_t length = 0;
        if (key->ReadValue(kDataValue, bytes, length)) {
            BestTimesTable::FromBytes(std::span(bytes).first(length), table);
            return table;
        }
        if (length > bytes.size()) {
            return table;  // damaged: kept until the table next changes
        }
    }
    // Reached when the key did not open or the read failed without reporting an oversized length;
    // both count as a missing value, so the empty table is stored.
    Write(table);
    return table;
}

void BestTimesStore::Write(const BestTimesTable& table) const {
    const auto key = store_.CreateKey(path_, kKeyClass);
    if (key != nullptr) {
        key->WriteValue(kDataValue, engine::ValueType::kDword, table.ToBytes());
    }
}

void BestTimesStore::Clear(BestTimesTable& table) const {
    table.Clear();
    Write(table);
}

std::size_t BestTimesStore::Insert(BestTimesTable& table, std::u16string_view name,
                                   std::uint32_t seconds) const {
    const std::size_t at = table.Insert(name, seconds);
    if (at < BestTimesTable::kEntries) {
        Write(table);
    }
    return at;
}

}  // namespace records
