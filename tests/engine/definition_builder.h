// Hand-made game definitions for the engine tests: a mnemonic assembler for rule programs and a
// writer of definition bytes from tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_definition.h"
#include "engine/records.h"

namespace engine::testing {

// Assembles mnemonics separated by spaces or "·": PUSH takes the number after it; the blocks
// ENTRY(k), ENTRYB(k), LAST, SAVE(s) and RELOAD(s) expand to the shipped sequences. Unknown
// tokens abort the test program.
std::vector<std::uint8_t> Assemble(std::string_view text);

struct DefinitionTables {
    std::uint16_t gameId = 7;
    std::uint16_t word1 = 3;
    std::uint16_t word2 = 1;
    std::uint16_t word3 = 1;
    std::uint16_t cardSize = 1;
    std::string name = "Test Game";
    std::string rulesText = "rules";
    std::vector<std::uint8_t> extraValues;
    std::vector<CardDef> cards;
    std::vector<PileDef> piles;
    std::vector<ChangeRecord> changes;
    std::vector<MovePermission> permissions{{kAny, kAny}};
    std::vector<FixedPlacement> fixedPlacements;
    std::vector<PilePosition> faceFlips;
    std::vector<PilePosition> notMovable;
    std::vector<PilePosition> acceptsCards;
    std::vector<std::uint8_t> eventKinds;
    std::vector<EventChangeLink> eventChangeLinks;
    std::vector<std::vector<std::uint8_t>> programs;
    std::vector<Condition> conditions;
    std::vector<ConditionLink> conditionLinks;
    std::vector<RuleCounter> counters;
    std::vector<LimitLink> limitLinks;

    std::vector<std::uint8_t> Bytes() const;
};

// A pile of the shipped kind: proportional x, absolute y, dealt face up, active, conditions on.
PileDef MakePile(std::int16_t x, std::int16_t y, std::uint8_t fan, std::uint16_t dealCount,
                 std::uint16_t pickUp, std::uint16_t drop);

// Suits 1-4 ranks 1-13 in the order id = 13 (suit - 1) + rank - 1, all of deal class 0.
std::vector<CardDef> StandardDeck();

// The classic game of the edition, table for table: 52 cards (Aces, Kings, then suits), 8 tableau
// piles of 6 and 4 foundations holding the Aces by fixed placement; the win event 1.
DefinitionTables FortalisTables();
// The same family with 7, 7, 7, 7, 6, 6, 6, 6 cards and empty foundations of card mark Ace.
DefinitionTables PenelopesWebTables();

// Program sources of the classic game, by index.
extern const char* const kFortalisPrograms[6];

}  // namespace engine::testing
