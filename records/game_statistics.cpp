/*
 * Keeps the play counts of one game as an eight-byte record in the key-value store and turns them
 * into the texts of the statistics dialog. No copy is held between calls: RecordGame reads the
 * record, adds the game and writes it back, so each update starts from what is stored.
 * GameStatistics converts between fields and bytes, and StatisticsStore deals with the key.
 */
#include "records/game_statistics.h"

#include <algorithm>
#include <vector>

#include "bytes/byte_io.h"
#include "records/registry_paths.h"
#include "records/time_text.h"

namespace records {

namespace {

constexpr std::u16string_view kGroup = u"statistics";
constexpr std::u16string_view kDataValue = u"data";

}  // namespace

void GameStatistics::Add(bool gameWon, std::uint32_t seconds) {
    played = static_cast<std::uint16_t>(played + 1);
    if (gameWon) {
        won = static_cast<std::uint16_t>(won + 1);
    }
    totalSeconds += seconds;
}

std::array<std::uint8_t, GameStatistics::kSize> GameStatistics::ToBytes() const {
    std::vector<std::uint8_t> bytes;
    byte_io::ByteWriter out(bytes);
    out.U16(played);
    out.U16(won);
    out.U32(totalSeconds);
    std::array<std::uint8_t, kSize> record{};
    // The fields written add up to 2 + 2 + 4 = 8 bytes, exactly kSize. The copy checks no bounds,
    // so a new field needs kSize changed with it.
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

bool GameStatistics::FromBytes(std::span<const std::uint8_t> bytes, GameStatistics& out) {
    if (bytes.size() != kSize) {
        return false;
    }
    byte_io::ByteReader in(bytes);
    // Decoded into a local first, so out keeps its old values when the bytes are refused.
    GameStatistics read;
    read.played = in.U16();
    read.won = in.U16();
    read.totalSeconds = in.U32();
    if (!in.Ok()) {
        return false;
    }
    out = read;
    return true;
}

StatisticsTexts DescribeStatistics(std::uint32_t playedAndWon, std::uint32_t totalSeconds) {
    // Undoes PlayedAndWon: 0x00010003 gives 3 played and 1 won, and 1 * 100 / 3 gives "33%". The
    // product is at most 6,553,500 and fits in 32 bits. With no games played, rate and average are
    // 0 instead of a division by zero.
    const std::uint32_t played = playedAndWon & 0xFFFF;
    const std::uint32_t won = playedAndWon >> 16;
    StatisticsTexts texts;
    texts.played = DecimalText(played);
    texts.won = DecimalText(won);
    texts.winRate = DecimalText(played > 0 ? won * 100 / played : 0) + u"%";
    texts.totalTime = MinutesSecondsText(totalSeconds);
    texts.averageTime = MinutesSecondsText(played > 0 ? totalSeconds / played : 0);
    return texts;
}

StatisticsStore::StatisticsStore(engine::KeyValueStore& store, std::u16string_view basePath,
                                 std::u16string_view gameName)
    : store_(store), path_(GameRecordPath(basePath, kGroup, gameName)) {}

GameStatistics StatisticsStore::Read() const {
    GameStatistics statistics;
    auto key = store_.OpenKey(path_);
    if (key == nullptr) {
        store_.CreateKey(path_, kKeyClass);
        return statistics;
    }
    std::array<std::uint8_t, GameStatistics::kSize> bytes{};
    std::size_t length = 0;
    if (key->ReadValue(kDataValue, bytes, length)) {
        // A shorter stored value makes a shorter span, which FromBytes refuses; the result then
        // stays all zeros.
        GameStatistics::FromBytes(std::span(bytes).first(length), statistics);
    }
    return statistics;
}

void StatisticsStore::RecordGame(bool won, std::uint32_t seconds) const {
    GameStatistics statistics = Read();
    statistics.Add(won, seconds);
    Write(statistics);
}

void StatisticsStore::Clear() const {
    // The record is overwritten with zeros, not removed, so the key and its value remain.
    Write(GameStatistics{});
}

void StatisticsStore::Write(const GameStatistics& statistics) const {
    const auto key = store_.CreateKey(path_, kKeyClass);
    if (key != nullptr) {
        key->WriteValue(kDataValue, engine::ValueType::kDword, statistics.ToBytes());
    }
}

}  // namespace records
