// One `SOLDB` game definition as typed tables, before the loader's checks and scaling: what the
// assembler builds from source and what tests build by hand. Serialize writes whatever the image
// holds, checked or not, so a hand-made image can also be a damaged definition.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/game_definition.h"

namespace soldbasm {

struct SoldbImage {
    std::uint16_t gameId = 0;
    std::array<std::uint16_t, 3> keptWords{};  // header words 1 to 3
    std::uint16_t cardSize = 0;
    std::string name;
    std::vector<std::uint8_t> extraValues;
    std::string rulesText;

    // The tables, named as in engine::GameDefinition; a program holds its bytes only (its
    // 16-bit length is written in front of it).
    std::vector<engine::CardDef> cards;
    std::vector<engine::PileDef> piles;
    std::vector<engine::ChangeRecord> changes;
    std::vector<engine::MovePermission> initialPermissions;
    std::vector<engine::FixedPlacement> fixedPlacements;
    std::vector<engine::PilePosition> faceFlips;
    std::vector<engine::PilePosition> notMovable;
    std::vector<engine::PilePosition> acceptsCards;
    std::vector<engine::EventDef> events;
    std::vector<engine::EventChangeLink> eventChangeLinks;
    std::vector<std::vector<std::uint8_t>> programs;
    std::vector<engine::Condition> conditions;
    std::vector<engine::ConditionLink> conditionLinks;
    std::vector<engine::RuleCounter> counters;
    std::vector<engine::LimitLink> limitLinks;

    // The resource bytes. Counts and program lengths are written in 16 bits, as the format holds
    // them; the assembler refuses an image beyond that.
    std::vector<std::uint8_t> Serialize() const;
};

// Reads resource bytes back into an image. Only the framing is checked: the texts end, and the
// counts account for every byte. On false, image is left untouched.
bool ReadImage(std::span<const std::uint8_t> bytes, SoldbImage& image);

}  // namespace soldbasm
