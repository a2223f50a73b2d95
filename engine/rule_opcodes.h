// The rule machine's instructions: their numbers in a program's bytes and their mnemonics in the
// definition source. The machine, the definition assembler and the tests all read them here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

enum Opcode : std::uint8_t {
    kOpEnd = 0,
    kOpPush = 1,
    kOpClause = 2,
    kOpLabel = 3,
    kOpLoop = 4,
    kOpEndLoop = 5,
    kOpAdd = 6,
    kOpMinus = 7,
    kOpMul = 8,
    kOpDiv = 9,
    kOpAbs = 10,
    kOpDup = 11,
    kOpMod2 = 12,
    kOpDrop = 13,
    kOpRotDown = 14,
    kOpRotUp = 15,
    kOpSwap = 16,
    kOpSave2 = 17,
    kOpSaveRun = 18,
    kOpBreak = 19,
    kOpEndIf = 20,
    kOpElse = 21,
    kOpIf = 22,
    kOpNext = 23,
    kOpLoad = 24,
    kOpSecond = 25,
    kOpReset = 26,
    kOpExit = 27,
    kOpFirst = 28,
    kOpOther = 29,
};

// PUSH is followed by its value byte and a third byte, always 1: the backward scan of ENDLOOP
// relies on it.
inline constexpr std::size_t kPushLength = 3;
inline constexpr std::uint8_t kPushThirdByte = 1;

struct OpcodeName {
    std::string_view mnemonic;
    Opcode code;
};

// Every instruction a program source may name (END, the 0 that ends the bytes, is none).
inline constexpr OpcodeName kOpcodeNames[] = {
    {"PUSH", kOpPush},       {"CLAUSE", kOpClause},   {"LABEL", kOpLabel}, {"LOOP", kOpLoop},
    {"ENDLOOP", kOpEndLoop}, {"ADD", kOpAdd},         {"MINUS", kOpMinus}, {"MUL", kOpMul},
    {"DIV", kOpDiv},         {"ABS", kOpAbs},         {"DUP", kOpDup},     {"MOD2", kOpMod2},
    {"DROP", kOpDrop},       {"ROTDOWN", kOpRotDown}, {"ROTUP", kOpRotUp}, {"SWAP", kOpSwap},
    {"SAVE2", kOpSave2},     {"SAVERUN", kOpSaveRun}, {"BREAK", kOpBreak}, {"ENDIF", kOpEndIf},
    {"ELSE", kOpElse},       {"IF", kOpIf},           {"NEXT", kOpNext},   {"LOAD", kOpLoad},
    {"SECOND", kOpSecond},   {"RESET", kOpReset},     {"EXIT", kOpExit},   {"FIRST", kOpFirst},
    {"OTHER", kOpOther},
};

}  // namespace engine
