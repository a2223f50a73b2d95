// The stored layout of a game definition (`SOLDB` resource): its header words, its fifteen tables
// in stored order and, for every table of fixed-size records, the fields of a record in stored
// order. The loader reads through these descriptors and the definition assembler, which the tests
// build their definitions with, writes and reads back through them: a field is described once,
// and offsets and record sizes follow from the field types.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "bytes/byte_io.h"
#include "engine/game_definition.h"

namespace engine::definition_layout {

// The tables in their stored order; header word kFirstCountWord + table gives each one's count.
enum Table : std::size_t {
    kCards,
    kPiles,
    kChanges,
    kPermissions,
    kPlacements,
    kFaceFlips,
    kNotMovable,
    kAcceptsCards,
    kEvents,
    kEventChanges,
    kPrograms,  // each a 16-bit length and that many bytes: no fixed layout
    kConditions,
    kConditionLinks,
    kCounters,
    kLimitLinks,
    kTableCount,
};

// Each table's name in the definition source and in the assembler's messages.
inline constexpr std::array<std::string_view, kTableCount> kTableNames = {
    "cards",     "piles",      "changes",        "permissions", "placements",
    "faceflips", "notmovable", "acceptscards",   "events",      "eventchanges",
    "programs",  "conditions", "conditionlinks", "counters",    "limitlinks",
};

// The header: little-endian 16-bit words.
struct Header {
    static constexpr std::size_t kFirstCountWord = 6;
    static constexpr std::size_t kWords = kFirstCountWord + kTableCount;

    std::uint16_t gameId = 0;
    std::array<std::uint16_t, 3> keptWords{};  // words 1 to 3: kept, used by no operation
    std::uint16_t cardSize = 0;
    std::uint16_t extraCount = 0;
    std::array<std::uint16_t, kTableCount> counts{};
};
static_assert(Header::kWords * 2 == GameDefinition::kHeaderSize);

inline void Read(byte_io::ByteReader& in, Header& header) {
    header.gameId = in.U16();
    for (std::uint16_t& word : header.keptWords) {
        word = in.U16();
    }
    header.cardSize = in.U16();
    header.extraCount = in.U16();
    for (std::uint16_t& count : header.counts) {
        count = in.U16();
    }
}

inline void Write(byte_io::ByteWriter& out, const Header& header) {
    out.U16(header.gameId);
    for (const std::uint16_t word : header.keptWords) {
        out.U16(word);
    }
    out.U16(header.cardSize);
    out.U16(header.extraCount);
    for (const std::uint16_t count : header.counts) {
        out.U16(count);
    }
}

enum class FieldType : std::uint8_t { kU8, kU16, kI16 };

template <typename Value>
constexpr FieldType FieldTypeOf() {
    if constexpr (std::is_same_v<Value, std::uint8_t>) {
        return FieldType::kU8;
    } else if constexpr (std::is_same_v<Value, std::uint16_t>) {
        return FieldType::kU16;
    } else {
        static_assert(std::is_same_v<Value, std::int16_t>, "fields are u8, u16 or i16");
        return FieldType::kI16;
    }
}

// One stored field: its source name and the record member that holds it.
template <typename Record, typename Value>
struct Field {
    constexpr Field(std::string_view fieldName, Value Record::*fieldMember)
        : name(fieldName), member(fieldMember) {}
    std::string_view name;
    Value Record::*member;
};

// A field as it lies in the packed record.
struct FieldInfo {
    std::string_view name;
    std::size_t offset = 0;
    FieldType type = FieldType::kU8;
};

template <typename Record, typename Value>
Value ValueOf(const Field<Record, Value>&);  // for decltype and sizeof only

// The fields of a record in stored order, packed without padding.
template <typename Record, typename... Values>
struct RecordLayout {
    constexpr explicit RecordLayout(Field<Record, Values>... recordFields)
        : fields(recordFields...) {}

    static constexpr std::size_t kSize = (sizeof(Values) + ...);

    constexpr std::array<FieldInfo, sizeof...(Values)> Infos() const {
        std::array<FieldInfo, sizeof...(Values)> infos{};
        std::size_t index = 0;
        std::size_t offset = 0;
        std::apply(
            [&](const auto&... field) {
                ((infos[index++] =
                      FieldInfo{field.name, offset, FieldTypeOf<decltype(ValueOf(field))>()},
                  offset += sizeof(ValueOf(field))),
                 ...);
            },
            fields);
        return infos;
    }

    std::tuple<Field<Record, Values>...> fields;
};

template <typename Record>
struct LayoutOf;

template <>
struct LayoutOf<CardDef> {
    static constexpr RecordLayout value{Field{"class", &CardDef::dealClass},
                                        Field{"suit", &CardDef::suit},
                                        Field{"rank", &CardDef::rank}};
};

template <>
struct LayoutOf<PileDef> {
    static constexpr RecordLayout value{
        Field{"class", &PileDef::dealClass},
        Field{"x", &PileDef::x},
        Field{"y", &PileDef::y},
        Field{"xmode", &PileDef::xMode},
        Field{"ymode", &PileDef::yMode},
        Field{"fan", &PileDef::fanDirection},
        Field{"markkind", &PileDef::markKind},
        Field{"faceup", &PileDef::dealFaceUp},
        Field{"active", &PileDef::active},
        Field{"deal", &PileDef::dealCount},
        Field{"pickup", &PileDef::pickUpProgram},
        Field{"drop", &PileDef::dropProgram},
        Field{"tap", &PileDef::tapEvent},
        Field{"reserved", &PileDef::reserved},
        Field{"emptytap", &PileDef::emptyTapEvent},
        Field{"afterdrop", &PileDef::afterDropEvent},
        Field{"freeaccess", &PileDef::freeAccess},
        Field{"conditions", &PileDef::conditionsEnabled},
        Field{"paintkey", &PileDef::paintKey},
        Field{"reachmode", &PileDef::reachMode},
        Field{"reach", &PileDef::reach},
        Field{"mark", &PileDef::mark},
    };
};

template <>
struct LayoutOf<ChangeRecord> {
    static constexpr RecordLayout value{
        Field{"kind", &ChangeRecord::kind},
        Field{"range", &ChangeRecord::rangeMode},
        Field{"pile", &ChangeRecord::pile},
        Field{"start", &ChangeRecord::rangeStart},
        Field{"count", &ChangeRecord::rangeCount},
        Field{"target", &ChangeRecord::targetPile},
        Field{"insert", &ChangeRecord::insertMode},
        Field{"property", &ChangeRecord::property},
        Field{"argument", &ChangeRecord::insertArgument},
        Field{"value", &ChangeRecord::value},
    };
};

template <>
struct LayoutOf<MovePermission> {
    static constexpr RecordLayout value{Field{"from", &MovePermission::fromPile},
                                        Field{"to", &MovePermission::toPile}};
};

template <>
struct LayoutOf<FixedPlacement> {
    static constexpr RecordLayout value{Field{"pile", &FixedPlacement::pile},
                                        Field{"card", &FixedPlacement::card},
                                        Field{"position", &FixedPlacement::position}};
};

template <>
struct LayoutOf<PilePosition> {
    static constexpr RecordLayout value{Field{"pile", &PilePosition::pile},
                                        Field{"position", &PilePosition::position}};
};

template <>
struct LayoutOf<EventDef> {
    static constexpr RecordLayout value{Field{"kind", &EventDef::kind}};
};

template <>
struct LayoutOf<EventChangeLink> {
    static constexpr RecordLayout value{Field{"event", &EventChangeLink::event},
                                        Field{"change", &EventChangeLink::change}};
};

template <>
struct LayoutOf<Condition> {
    static constexpr RecordLayout value{Field{"program", &Condition::program},
                                        Field{"pile", &Condition::firstPile},
                                        Field{"second", &Condition::secondPile}};
};

template <>
struct LayoutOf<ConditionLink> {
    static constexpr RecordLayout value{Field{"event", &ConditionLink::event},
                                        Field{"condition", &ConditionLink::condition}};
};

template <>
struct LayoutOf<RuleCounter> {
    static constexpr RecordLayout value{Field{"remaining", &RuleCounter::remaining},
                                        Field{"exhausted", &RuleCounter::exhaustedEvent}};
};

template <>
struct LayoutOf<LimitLink> {
    static constexpr RecordLayout value{Field{"event", &LimitLink::event},
                                        Field{"counter", &LimitLink::counter}};
};

static_assert(LayoutOf<CardDef>::value.kSize == CardDef::kSize);
static_assert(LayoutOf<PileDef>::value.kSize == PileDef::kSize);
static_assert(LayoutOf<ChangeRecord>::value.kSize == ChangeRecord::kSize);
static_assert(LayoutOf<MovePermission>::value.kSize == MovePermission::kSize);
static_assert(LayoutOf<RuleCounter>::value.kSize == RuleCounter::kSize);

template <typename Record>
consteval FieldInfo FieldNamed(std::string_view name) {
    for (const FieldInfo& field : LayoutOf<Record>::value.Infos()) {
        if (field.name == name) {
            return field;
        }
    }
    throw "no such field";  // evaluated at compile time only: a wrong name fails the build
}

// For a card mark (mark kind 2) the 16-bit mark is two bytes: the rank, then the suit.
inline constexpr std::array<FieldInfo, 2> kPileMarkParts = {
    FieldInfo{"markrank", FieldNamed<PileDef>("mark").offset, FieldType::kU8},
    FieldInfo{"marksuit", FieldNamed<PileDef>("mark").offset + 1, FieldType::kU8},
};

inline void ReadField(byte_io::ByteReader& in, std::uint8_t& value) {
    value = in.U8();
}
inline void ReadField(byte_io::ByteReader& in, std::uint16_t& value) {
    value = in.U16();
}
inline void ReadField(byte_io::ByteReader& in, std::int16_t& value) {
    value = in.I16();
}
inline void WriteField(byte_io::ByteWriter& out, std::uint8_t value) {
    out.U8(value);
}
inline void WriteField(byte_io::ByteWriter& out, std::uint16_t value) {
    out.U16(value);
}
inline void WriteField(byte_io::ByteWriter& out, std::int16_t value) {
    out.I16(value);
}

template <typename Record>
void ReadRecord(byte_io::ByteReader& in, Record& record) {
    std::apply([&](const auto&... field) { (ReadField(in, record.*field.member), ...); },
               LayoutOf<Record>::value.fields);
}

template <typename Record>
void WriteRecord(byte_io::ByteWriter& out, const Record& record) {
    std::apply([&](const auto&... field) { (WriteField(out, record.*field.member), ...); },
               LayoutOf<Record>::value.fields);
}

// A text of the definition: its bytes up to a 0 byte, which is consumed; false without one.
inline bool ReadText(byte_io::ByteReader& in, std::span<const std::uint8_t>& text) {
    const auto rest = in.Rest();
    const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (end == rest.end()) {
        return false;
    }
    text = in.Bytes(static_cast<std::size_t>(end - rest.begin()));
    in.Skip(1);
    return in.Ok();
}

// The records of a fixed-size table; a short buffer stops the reading with in failed.
template <typename Record>
void ReadTable(byte_io::ByteReader& in, std::size_t count, std::vector<Record>& records) {
    records.clear();
    records.reserve(count);
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        Record record{};
        ReadRecord(in, record);
        records.push_back(record);
    }
}

template <typename Record>
void WriteTable(byte_io::ByteWriter& out, const std::vector<Record>& records) {
    for (const Record& record : records) {
        WriteRecord(out, record);
    }
}

// Calls visit(table, records) for each table of a definition in stored order. Both the loaded
// GameDefinition and the assembler's image hold their tables under these member names.
template <typename Tables, typename Visit>
void ForEachTable(Tables& tables, Visit&& visit) {
    visit(kCards, tables.cards);
    visit(kPiles, tables.piles);
    visit(kChanges, tables.changes);
    visit(kPermissions, tables.initialPermissions);
    visit(kPlacements, tables.fixedPlacements);
    visit(kFaceFlips, tables.faceFlips);
    visit(kNotMovable, tables.notMovable);
    visit(kAcceptsCards, tables.acceptsCards);
    visit(kEvents, tables.events);
    visit(kEventChanges, tables.eventChangeLinks);
    visit(kPrograms, tables.programs);
    visit(kConditions, tables.conditions);
    visit(kConditionLinks, tables.conditionLinks);
    visit(kCounters, tables.counters);
    visit(kLimitLinks, tables.limitLinks);
}

}  // namespace engine::definition_layout
