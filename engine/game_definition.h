// A game definition (`SOLDB` resource) parsed into tables. ParseDefinition checks the bytes
// completely before anything is kept: every count against the bytes present, every index a
// record holds against its table, the deal counts against the card table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/card_metrics.h"
#include "engine/records.h"
#include "engine/rule_machine.h"

namespace engine {

struct CardDef {
    static constexpr std::size_t kSize = 4;
    std::uint16_t dealClass = 0;
    std::uint8_t suit = 0;
    std::uint8_t rank = 0;
    bool operator==(const CardDef&) const = default;
};

enum PlacementMode : std::uint8_t {
    kPlaceFromStart = 0,  // left or top edge
    kPlaceProportional = 1,
    kPlaceFromCentre = 2,
    kPlaceFromEnd = 3,  // right or bottom edge
};

enum MarkKind : std::uint8_t {
    kMarkPlain = 0,
    kMarkNone = 1,  // also makes an empty pile refuse drops and taps
    kMarkCard = 2,
    kMarkIndexed = 3,
};

struct PileDef {
    static constexpr std::size_t kSize = 34;
    std::uint16_t dealClass = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t xMode = 0;
    std::uint8_t yMode = 0;
    std::uint8_t fanDirection = 0;
    std::uint8_t markKind = 0;
    std::uint8_t dealFaceUp = 0;
    std::uint8_t active = 0;
    std::uint16_t dealCount = 0;
    std::uint16_t pickUpProgram = 0;
    std::uint16_t dropProgram = 0;
    std::uint16_t tapEvent = 0;
    std::uint16_t reserved = 0;
    std::uint16_t emptyTapEvent = 0;
    std::uint16_t afterDropEvent = 0;
    std::uint8_t freeAccess = 0;
    std::uint8_t conditionsEnabled = 0;
    std::uint8_t paintKey = 0;
    std::uint8_t reachMode = 0;
    std::int16_t reach = 0;
    std::uint16_t mark = 0;  // for mark kind 2: low byte rank, high byte suit
    bool operator==(const PileDef&) const = default;
};

struct FixedPlacement {
    std::uint16_t pile = 0;
    std::uint16_t card = 0;
    std::uint16_t position = 0;
    bool operator==(const FixedPlacement&) const = default;
};

// A (pile, position) pair: face flips, not-movable and accepts-cards entries of the deal.
struct PilePosition {
    std::uint16_t pile = 0;
    std::uint16_t position = 0;
    bool operator==(const PilePosition&) const = default;
};

enum EventKind : std::uint8_t {
    kEventAutomatic = 0,
    kEventAutomaticRepeating = 1,
    kEventOnDemand = 2,
    kEventAtStart = 3,
};

struct EventDef {
    std::uint8_t kind = kEventAutomatic;
    bool operator==(const EventDef&) const = default;
};

struct EventChangeLink {
    std::uint16_t event = 0;
    std::uint16_t change = 0;
    bool operator==(const EventChangeLink&) const = default;
};

struct Condition {
    std::uint16_t program = 0;
    std::uint16_t firstPile = 0;
    std::uint16_t secondPile = kAny;
    bool operator==(const Condition&) const = default;
};

struct ConditionLink {
    std::uint16_t event = 0;
    std::uint16_t condition = 0;
    bool operator==(const ConditionLink&) const = default;
};

struct LimitLink {
    std::uint16_t event = 0;
    std::uint16_t counter = 0;
    bool operator==(const LimitLink&) const = default;
};

struct GameDefinition {
    static constexpr std::size_t kHeaderSize = 42;
    static constexpr std::size_t kNameSize = 32;

    // The first 32 bytes of the name, zero-padded; a 32-byte name has no terminator.
    std::array<char, kNameSize> name{};
    std::string rulesText;
    std::uint16_t gameId = 0;
    std::uint32_t word1 = 0;
    std::uint32_t word2 = 0;
    std::uint32_t word3 = 0;
    std::uint16_t cardSize = 0;  // 0 small cards, otherwise large cards

    std::vector<CardDef> cards;
    std::vector<PileDef> piles;  // positions and reach already scaled to the card metrics
    std::vector<ChangeRecord> changes;
    std::vector<MovePermission> initialPermissions;
    std::vector<FixedPlacement> fixedPlacements;
    std::vector<PilePosition> faceFlips;
    std::vector<PilePosition> notMovable;
    std::vector<PilePosition> acceptsCards;
    std::vector<EventDef> events;  // one per event id
    std::vector<EventChangeLink> eventChangeLinks;
    std::vector<RuleProgram> programs;
    std::vector<Condition> conditions;
    std::vector<ConditionLink> conditionLinks;
    std::vector<RuleCounter> counters;
    std::vector<LimitLink> limitLinks;
    std::vector<std::int32_t> extraValues;

    // The name up to its first 0 byte (at most 32 characters).
    std::string Name() const;
    std::size_t CardCount() const { return cards.size(); }
    std::size_t PileCount() const { return piles.size(); }
    std::size_t EventCount() const { return events.size(); }
    // Whole definitions, every table and field, compared (the programs by their bytes).
    bool operator==(const GameDefinition&) const = default;
};

// Parses and checks definition bytes, scaling pile positions with the metrics. On false, out is
// left untouched.
bool ParseDefinition(std::span<const std::uint8_t> bytes, const CardMetrics& metrics,
                     GameDefinition& out);

// The loader's position scaling, exposed for the field and for tests: design units of a card
// (15 x 21 small, 18 x 24 large) to device pixels.
void ScalePilePosition(PileDef& pile, std::uint16_t cardSize, const CardMetrics& metrics);

}  // namespace engine
