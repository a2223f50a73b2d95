// Play statistics of one game: games played and won and the total time, kept in the registry
// under basePath + "\statistics\" + game name as one 8-byte value "data".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/key_value_store.h"

namespace records {

struct GameStatistics {
    static constexpr std::size_t kSize = 8;

    std::uint16_t played = 0;
    std::uint16_t won = 0;
    std::uint32_t totalSeconds = 0;

    // Played in the low half, won in the high half: the record's first four bytes.
    std::uint32_t PlayedAndWon() const { return played | (static_cast<std::uint32_t>(won) << 16); }
    // One more game; the counters wrap at 65536 and the total at 2^32.
    void Add(bool gameWon, std::uint32_t seconds);

    std::array<std::uint8_t, kSize> ToBytes() const;
    // Refuses anything but exactly kSize bytes.
    static bool FromBytes(std::span<const std::uint8_t> bytes, GameStatistics& out);

    bool operator==(const GameStatistics&) const = default;
};

// The five values of the statistics dialog.
struct StatisticsTexts {
    std::u16string played;
    std::u16string won;
    std::u16string winRate;      // truncated percentage: 3 played, 1 won give "33%"
    std::u16string totalTime;    // minutes are not folded into hours: "120:01"
    std::u16string averageTime;  // total / played, truncated

    bool operator==(const StatisticsTexts&) const = default;
};
StatisticsTexts DescribeStatistics(std::uint32_t playedAndWon, std::uint32_t totalSeconds);

// The statistics record of one game in the store. Store failures are not reported: a record
// that cannot be read counts as zeros and the next update overwrites it.
class StatisticsStore {
  public:
    StatisticsStore(engine::KeyValueStore& store, std::u16string_view basePath,
                    std::u16string_view gameName);

    const std::u16string& Path() const { return path_; }

    // Creates the key when missing; writes nothing.
    GameStatistics Read() const;
    // Adds one game and writes the record back.
    void RecordGame(bool won, std::uint32_t seconds) const;
    void Clear() const;

  private:
    void Write(const GameStatistics& statistics) const;

    engine::KeyValueStore& store_;
    std::u16string path_;
};

}  // namespace records
