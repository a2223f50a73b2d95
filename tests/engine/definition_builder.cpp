/*
 * Builds game definitions by hand, from rule text and tables down to bytes. Assemble splits a
 * program into words and turns mnemonics into opcodes; block names are first expanded to mnemonics
 * and then assembled the same way. DefinitionTables::Bytes writes a header of counts followed by
 * the tables in the matching order, so the two sequences must be changed together. The two sample
 * games fill such tables with cards, piles and assembled programs, and share the helper that adds
 * their win event. Programs, piles, conditions and events refer to one another by index, so the
 * order in which they are pushed matters.
 */
#include "definition_builder.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "bytes/byte_io.h"
#include "engine/rule_opcodes.h"

namespace engine::testing {

namespace {

// Built on the first call and then shared. END goes in first, and emplace leaves an existing name
// alone, so a later entry of that name could not replace it.
const std::map<std::string, std::uint8_t, std::less<>>& Opcodes() {
    static const std::map<std::string, std::uint8_t, std::less<>> table = [] {
        std::map<std::string, std::uint8_t, std::less<>> byName{{"END", kOpEnd}};
        for (const OpcodeName& op : kOpcodeNames) {
            byName.emplace(op.mnemonic, op.code);
        }
        return byName;
    }();
    return table;
}

// The walk to entry k of the current list (without the CLAUSE before and EXIT LABEL after).
std::string EntryWalk(const std::string& k) {
    // The count k stays on the stack and drops by 1 with each entry passed; IF runs its body on a
    // zero. For k = 1, entry 0 takes the count to 0 and entry 1 then pushes its two values. If the
    // list ends first, the count is replaced by 0 0, so a missing entry reads as a pair of zeros.
    return "PUSH " + k +
           " LOOP FIRST IF DROP PUSH 0 PUSH 0 BREAK ENDIF DUP IF DROP FIRST SECOND BREAK ENDIF "
           "PUSH 1 MINUS NEXT ENDLOOP RESET";
}

// Splits a token such as ENTRY(1) into name and argument: the bracket is at 5 and the size is 8,
// so 8 - 5 - 2 = 1 character is the argument. An empty result tells the caller that the name is no
// block.
std::string ExpandBlock(const std::string& token) {
    const auto open = token.find('(');
    const std::string name = token.substr(0, open);
    const std::string arg =
        open == std::string::npos ? "" : token.substr(open + 1, token.size() - open - 2);
    if (name == "ENTRY") {
        return "CLAUSE " + EntryWalk(arg) + " EXIT LABEL";
    }
    if (name == "ENTRYB") {
        return "CLAUSE OTHER " + EntryWalk(arg) + " OTHER EXIT LABEL";
    }
    // Puts the values of the list's entries on the stack above a 0 marker, rotates the last pair
    // to the far end, drops the others down to the marker and rotates the pair back. An empty list
    // gives 0 0.
    if (name == "LAST") {
        return "CLAUSE PUSH 0 LOOP FIRST IF BREAK ENDIF FIRST SECOND NEXT ENDLOOP PUSH 0 LOOP SWAP "
               "DUP IF DROP DROP PUSH 0 PUSH 0 RESET EXIT ENDIF SWAP DUP IF BREAK ENDIF PUSH 1 "
               "MINUS ROTDOWN DROP DROP ROTUP ENDLOOP DROP ROTDOWN ROTDOWN LOOP IF BREAK ENDIF "
               "DROP ENDLOOP ROTUP ROTUP RESET EXIT LABEL";
    }
    if (name == "SAVE") {
        return "CLAUSE PUSH " + arg + " SAVE2 LABEL";
    }
    if (name == "RELOAD") {
        return "CLAUSE PUSH " + arg + " LOAD LABEL";
    }
    return "";
}

// Appends to code, so the recursive call for a block continues the same program. The expansions
// contain plain mnemonics and no further blocks, which keeps the recursion one level deep.
void AssembleInto(std::string_view text, std::vector<std::uint8_t>& code) {
    std::string cleaned;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "·" is two bytes in UTF-8; read it as a separator.
        if (text.substr(i, 2) == "\xC2\xB7") {
            cleaned += ' ';
            // The separator's second byte is skipped here, its first by the loop.
            ++i;
        } else {
            cleaned += text[i];
        }
    }
    std::istringstream words(cleaned);
    std::string token;
    while (words >> token) {
        if (token == "PUSH") {
            int value = 0;
            words >> value;
            // A push takes three bytes: the opcode, the value and a fixed third byte. The value is
            // cut to one byte, so it has to lie between 0 and 255.
            code.insert(code.end(), {kOpPush, static_cast<std::uint8_t>(value), kPushThirdByte});
            continue;
        }
        const auto op = Opcodes().find(token);
        if (op != Opcodes().end()) {
            code.push_back(op->second);
            continue;
        }
        const std::string block = ExpandBlock(token);
        if (block.empty()) {
            // Stopping here keeps a misspelt mnemonic from leaving a shorter program that would
            // still run.
            std::cerr << "unknown mnemonic " << token << "\n";
            std::abort();
        }
        AssembleInto(block, code);
    }
}

// Writes 34 bytes a pile, field by field, so padding and member order in PileDef have no effect on
// the format. The sequence and width of these calls are the format.
void WritePileDef(byte_io::ByteWriter& out, const PileDef& pile) {
    out.U16(pile.dealClass);
    out.I16(pile.x);
    out.I16(pile.y);
    out.U8(pile.xMode);
    out.U8(pile.yMode);
    out.U8(pile.fanDirection);
    out.U8(pile.markKind);
    out.U8(pile.dealFaceUp);
    out.U8(pile.active);
    out.U16(pile.dealCount);
    out.U16(pile.pickUpProgram);
    out.U16(pile.dropProgram);
    out.U16(pile.tapEvent);
    out.U16(pile.reserved);
    out.U16(pile.emptyTapEvent);
    out.U16(pile.afterDropEvent);
    out.U8(pile.freeAccess);
    out.U8(pile.conditionsEnabled);
    out.U8(pile.paintKey);
    out.U8(pile.reachMode);
    out.I16(pile.reach);
    out.U16(pile.mark);
}

}  // namespace

std::vector<std::uint8_t> Assemble(std::string_view text) {
    std::vector<std::uint8_t> code;
    AssembleInto(text, code);
    return code;
}

std::vector<std::uint8_t> DefinitionTables::Bytes() const {
    std::vector<std::uint8_t> bytes;
    byte_io::ByteWriter out(bytes);
    // The header is 21 words: five plain values and then 16 table sizes, in the order in which the
    // tables follow. The explicit size_t conversions give the list a single element type. Sizes
    // are cut to 16 bits.
    for (const std::size_t word : {std::size_t{gameId},    std::size_t{word1},
                                   std::size_t{word2},     std::size_t{word3},
                                   std::size_t{cardSize},  extraValues.size(),
                                   cards.size(),           piles.size(),
                                   changes.size(),         permissions.size(),
                                   fixedPlacements.size(), faceFlips.size(),
                                   notMovable.size(),      acceptsCards.size(),
                                   eventKinds.size(),      eventChangeLinks.size(),
                                   programs.size(),        conditions.size(),
                                   conditionLinks.size(),  counters.size(),
                                   limitLinks.size()}) {
        out.U16(static_cast<std::uint16_t>(word));
    }
    // The two texts have no length in the header; the zero byte after them marks their end, so
    // they cannot contain one themselves.
    out.Bytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    out.U8(0);
    out.Bytes(extraValues);
    out.Bytes({reinterpret_cast<const std::uint8_t*>(rulesText.data()), rulesText.size()});
    out.U8(0);
    for (const CardDef& card : cards) {
        out.U16(card.dealClass);
        out.U8(card.suit);
        out.U8(card.rank);
    }
    for (const PileDef& pile : piles) {
        WritePileDef(out, pile);
    }
    for (const ChangeRecord& change : changes) {
        Write(out, change);
    }
    for (const MovePermission& permission : permissions) {
        Write(out, permission);
    }
    for (const FixedPlacement& placement : fixedPlacements) {
        out.U16(placement.pile);
        out.U16(placement.card);
        out.U16(placement.position);
    }
    // The three tables have the same entry type and layout. Their order here must be that of their
    // counts in the header.
    for (const auto* table : {&faceFlips, &notMovable, &acceptsCards}) {
        for (const PilePosition& entry : *table) {
            out.U16(entry.pile);
            out.U16(entry.position);
        }
    }
    out.Bytes(eventKinds);
    for (const EventChangeLink& link : eventChangeLinks) {
        out.U16(link.event);
        out.U16(link.change);
    }
    for (const auto& program : programs) {
        // Programs differ in length, so each one carries its own size in front.
        out.U16(static_cast<std::uint16_t>(program.size()));
        out.Bytes(program);
    }
    for (const Condition& condition : conditions) {
        out.U16(condition.program);
        out.U16(condition.firstPile);
        out.U16(condition.secondPile);
    }
    for (const ConditionLink& link : conditionLinks) {
        out.U16(link.event);
        out.U16(link.condition);
    }
    for (const RuleCounter& counter : counters) {
        Write(out, counter);
    }
    for (const LimitLink& link : limitLinks) {
        out.U16(link.event);
        out.U16(link.counter);
    }
    return bytes;
}

PileDef MakePile(std::int16_t x, std::int16_t y, std::uint8_t fan, std::uint16_t dealCount,
                 std::uint16_t pickUp, std::uint16_t drop) {
    PileDef pile;
    pile.x = x;
    pile.y = y;
    // A proportional x is left alone when the definition is scaled, whereas y is scaled with the
    // card height. Fields not set in this function keep the defaults of PileDef.
    pile.xMode = kPlaceProportional;
    pile.yMode = kPlaceFromStart;
    pile.fanDirection = fan;
    pile.dealFaceUp = 1;
    pile.active = 1;
    pile.dealCount = dealCount;
    pile.pickUpProgram = pickUp;
    pile.dropProgram = drop;
    pile.conditionsEnabled = 1;
    pile.reachMode = 1;
    return pile;
}

std::vector<CardDef> StandardDeck() {
    std::vector<CardDef> deck;
    for (std::uint8_t suit = 1; suit <= 4; ++suit) {
        for (std::uint8_t rank = 1; rank <= 13; ++rank) {
            deck.push_back({0, suit, rank});
        }
    }
    return deck;
}

// Piles and conditions name these by index. A result of 0 means yes: program 0 gives 1 and never
// holds, and program 5 adds the suit and rank of the first entry, which is 0 for an empty pile.
// Program 1 gives 0 when the list has no second entry. Program 2 accepts anything on an empty pile
// and otherwise a rank one lower: 8 on the pile and 7 arriving give 8 - 7 - 1 = 0. Program 4 wants
// the same suit and a rank one higher.
const char* const kFortalisPrograms[6] = {
    "PUSH 1",
    "ENTRY(1) ABS ROTDOWN ABS ROTUP ADD",
    "ENTRYB(0) SAVE(0) ABS ROTDOWN ABS ROTUP ADD IF PUSH 0 EXIT ENDIF RELOAD(0) LAST CLAUSE SWAP "
    "DROP MINUS PUSH 1 MINUS IF PUSH 0 ELSE PUSH 1 ENDIF SWAP DROP EXIT LABEL",
    "LAST SWAP DROP PUSH 1 MINUS ABS IF PUSH 1 ELSE PUSH 0 ENDIF",
    "ENTRYB(0) SAVE(0) LAST SAVE(1) CLAUSE SWAP DROP MINUS PUSH 1 ADD IF PUSH 0 ELSE PUSH 1 ENDIF "
    "SWAP DROP EXIT LABEL RELOAD(0) RELOAD(1) CLAUSE DROP SWAP DROP MINUS IF PUSH 0 ELSE PUSH 1 "
    "ENDIF EXIT LABEL ADD",
    "FIRST SECOND ADD",
};

namespace {

// Event 0 never fires; event 1 declares the win once piles 0 .. tableauPiles - 1 are empty.
void AddWinEvent(DefinitionTables& tables, std::uint16_t tableauPiles, std::uint16_t emptyProgram) {
    tables.changes = {ChangeRecord{.kind = kChangeWin}};
    tables.eventKinds = {kEventAutomatic, kEventAutomatic};
    tables.eventChangeLinks = {{1, 0}};
    // Condition 0 belongs to event 0, so the condition for a pile has the pile's number plus 1.
    // Eight tableau piles make nine conditions.
    tables.conditions = {{0, 0, kAny}};
    tables.conditionLinks = {{0, 0}};
    for (std::uint16_t pile = 0; pile < tableauPiles; ++pile) {
        tables.conditions.push_back({emptyProgram, pile, kAny});
        tables.conditionLinks.push_back({1, static_cast<std::uint16_t>(pile + 1)});
    }
}

}  // namespace

DefinitionTables FortalisTables() {
    DefinitionTables tables;
    tables.gameId = 39;
    tables.name = "Fortalis";
    // The Aces come first so that they get ids 0 to 3, which the fixed placements below rely on.
    // The Kings follow as ids 4 to 7.
    for (std::uint8_t suit : {2, 3, 4, 1}) {
        tables.cards.push_back({0, suit, 1});
    }
    for (std::uint8_t suit : {2, 3, 4, 1}) {
        tables.cards.push_back({0, suit, 13});
    }
    // These 44 cards get id 8 + 11 * (suit - 1) + rank - 2, from 8 for suit 1 rank 2 to 51 for
    // suit 4 rank 12.
    for (std::uint8_t suit = 1; suit <= 4; ++suit) {
        for (std::uint8_t rank = 2; rank <= 12; ++rank) {
            tables.cards.push_back({0, suit, rank});
        }
    }
    for (std::int16_t i = 0; i < 8; ++i) {
        tables.piles.push_back(
            MakePile(static_cast<std::int16_t>(10 + 20 * i), 42, kFanDown, 6, 1, 2));
    }
    for (std::int16_t i = 0; i < 4; ++i) {
        tables.piles.push_back(
            MakePile(static_cast<std::int16_t>(90 + 20 * i), 14, kFanStacked, 1, 3, 4));
    }
    for (std::uint16_t i = 0; i < 4; ++i) {
        // Each foundation is dealt one card like any other pile, and the placement then exchanges
        // it for Ace i. The deal counts therefore still add up to 8 * 6 + 4 = 52.
        tables.fixedPlacements.push_back({static_cast<std::uint16_t>(8 + i), i, 0});
    }
    for (const char* program : kFortalisPrograms) {
        tables.programs.push_back(Assemble(program));
    }
    AddWinEvent(tables, 8, 5);
    return tables;
}

DefinitionTables PenelopesWebTables() {
    DefinitionTables tables;
    tables.gameId = 272;
    tables.name = "Penelope's Web";
    tables.cards = StandardDeck();
    for (std::int16_t i = 0; i < 8; ++i) {
        // Four piles of 7 and four of 6 use up the 52 cards, so the foundations get a deal count
        // of 0.
        tables.piles.push_back(
            MakePile(static_cast<std::int16_t>(10 + 20 * i), 42, kFanDown, i < 4 ? 7 : 6, 1, 2));
    }
    for (std::int16_t i = 0; i < 4; ++i) {
        PileDef foundation =
            MakePile(static_cast<std::int16_t>(90 + 20 * i), 14, kFanStacked, 0, 3, 4);
        foundation.markKind = kMarkCard;
        foundation.mark = 1;  // rank 1, any suit
        tables.piles.push_back(foundation);
    }
    // The indexes have the same roles as in the classic game, but here an empty tableau pile takes
    // only a King (rank 13 - 13 = 0) and an empty foundation only an Ace. Program 3 gives a plain
    // 0, so any foundation card may be picked up.
    for (const char* program :
         {"PUSH 1", "ENTRY(1) ABS SWAP ABS ADD",
          "ENTRYB(0) SAVE(0) ABS SWAP ABS ADD LAST SAVE(1) SWAP DROP PUSH 13 MINUS ABS ADD IF PUSH "
          "0 EXIT ENDIF RELOAD(0) RELOAD(1) CLAUSE SWAP DROP MINUS PUSH 1 MINUS IF PUSH 0 ELSE "
          "PUSH 1 ENDIF SWAP DROP EXIT LABEL",
          "PUSH 0",
          "ENTRYB(0) SAVE(0) ABS SWAP ABS ADD LAST SAVE(1) SWAP DROP PUSH 1 MINUS ABS ADD IF PUSH "
          "0 EXIT ENDIF RELOAD(0) RELOAD(1) CLAUSE SWAP DROP MINUS PUSH 1 ADD IF PUSH 0 ELSE PUSH "
          "1 ENDIF SWAP DROP EXIT LABEL RELOAD(0) RELOAD(1) CLAUSE DROP SWAP DROP MINUS IF PUSH 0 "
          "ELSE PUSH 1 ENDIF EXIT LABEL ADD",
          "FIRST SECOND ADD"}) {
        tables.programs.push_back(Assemble(program));
    }
    AddWinEvent(tables, 8, 5);
    return tables;
}

}  // namespace engine::testing
