// The fixed-size records of a game in play. Each one is read and written field by field through
// byte_io::ByteReader/byte_io::ByteWriter in its stored little-endian layout; the structs
// themselves are never copied as bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bytes/byte_io.h"

namespace engine {

// "No pile", "any pile" or "no card" wherever a pile or card number is expected.
inline constexpr std::uint16_t kAny = 0xFFFF;

struct CardState {
    static constexpr std::size_t kSize = 8;
    std::uint8_t faceUp = 0;
    std::uint8_t movable = 0;
    std::uint8_t acceptsCards = 0;
    std::uint16_t pile = 0;
    std::int16_t position = 0;

    bool operator==(const CardState&) const = default;
};

enum FanDirection : std::uint32_t {
    kFanStacked = 0,
    kFanLeft = 1,
    kFanRight = 2,
    kFanUp = 3,
    kFanDown = 4,
};

struct PileState {
    static constexpr std::size_t kSize = 32;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint32_t fanDirection = 0;
    std::uint8_t active = 0;
    std::int16_t count = 0;
    std::uint16_t dropProgram = 0;
    std::uint16_t pickUpProgram = 0;
    std::uint32_t freeAccess = 0;
    std::uint8_t conditionsEnabled = 0;
    std::uint32_t markRank = 0;
    std::uint32_t markSuit = 0;

    bool operator==(const PileState&) const = default;
};

struct MovePermission {
    static constexpr std::size_t kSize = 4;
    std::uint16_t fromPile = kAny;
    std::uint16_t toPile = kAny;

    bool operator==(const MovePermission&) const = default;
};

struct RuleCounter {
    static constexpr std::size_t kSize = 4;
    std::uint16_t remaining = 0;
    std::uint16_t exhaustedEvent = 0;

    bool operator==(const RuleCounter&) const = default;
};

enum ChangeKind : std::uint8_t {
    kChangeMoveCards = 0,
    kChangePileProperty = 1,
    kChangeCardProperty = 2,
    kChangeRemovePermission = 3,
    kChangeAddPermission = 4,
    kChangeWin = 5,
    kChangeResetCounter = 6,
};

// Properties of kind-1 changes (pile) and kind-2 changes (cards).
enum ChangeProperty : std::uint8_t {
    kCardFaceUp = 0,
    kCardMovable = 1,
    kPileActive = 6,
    kCardAcceptsCards = 7,
    kPileConditionsEnabled = 8,
    kPileReverse = 9,
    kPileDropProgram = 10,
    kPileMark = 11,
    kPileShuffle = 12,
    kPilePickUpProgram = 13,
};

struct ChangeRecord {
    static constexpr std::size_t kSize = 16;
    std::uint8_t kind = 0;
    std::uint8_t rangeMode = 0;
    std::uint16_t pile = 0;
    std::int16_t rangeStart = 0;
    std::uint16_t rangeCount = 0;
    std::uint16_t targetPile = 0;
    std::uint8_t insertMode = 0;
    std::uint8_t property = 0;
    std::int16_t insertArgument = 0;
    std::uint16_t value = 0;

    bool operator==(const ChangeRecord&) const = default;
};

enum HistoryType : std::uint32_t {
    kHistoryPlayerMove = 0,
    kHistoryEventChange = 1,
    kHistoryAcceptsFlip = 2,
    kHistoryLimitUse = 3,
};

struct HistoryEntry {
    static constexpr std::size_t kSize = 16;
    std::uint32_t type = 0;
    std::uint8_t stepStart = 0;
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint16_t c = 0;
    std::uint16_t d = 0;

    bool operator==(const HistoryEntry&) const = default;
};

// Reserved bytes are written as 0 and skipped when read. The records a game definition also
// holds (permissions, counters, changes) are stored as engine/definition_layout.h describes.
void Write(byte_io::ByteWriter& out, const CardState& card);
void Write(byte_io::ByteWriter& out, const PileState& pile);
void Write(byte_io::ByteWriter& out, const MovePermission& permission);
void Write(byte_io::ByteWriter& out, const RuleCounter& counter);
void Write(byte_io::ByteWriter& out, const ChangeRecord& change);
void Write(byte_io::ByteWriter& out, const HistoryEntry& entry);

void Read(byte_io::ByteReader& in, CardState& card);
void Read(byte_io::ByteReader& in, PileState& pile);
void Read(byte_io::ByteReader& in, MovePermission& permission);
void Read(byte_io::ByteReader& in, RuleCounter& counter);
void Read(byte_io::ByteReader& in, ChangeRecord& change);
void Read(byte_io::ByteReader& in, HistoryEntry& entry);

}  // namespace engine
