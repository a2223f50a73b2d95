// The definition assembler: turns the readable source of one game definition into its `SOLDB`
// image. The source language, one statement per line:
//
//   id N, words A B C, cardsize N    header values (the record counts are counted, not given)
//   name "TEXT", rules "TEXT" ...    the name and the rules text (rules lines are concatenated)
//   extras V ...                     extra values, one byte each
//   defaults TABLE FIELD=V ...       default field values of later rows of the table
//   TABLE COLUMN ...                 rows of the table follow, one record a line, up to `end`;
//                                    the column `index` is not stored, only checked to be the
//                                    record's own index
//   program N INSTRUCTION ...        a rule program up to `end` (N must be the next index)
//   block NAME(PARAM, ...)           a named sequence of instructions up to `end`, used in
//                                    programs as NAME(ARG, ...)
//   for VAR FROM TO                  repeats the lines up to `end` with VAR = FROM ... TO
//   include "FILE"                   the lines of another source file
//
// Values are integer expressions without blanks: numbers, loop variables and block parameters,
// `any`/`none` (0xFFFF), + - * / % and parentheses. Instructions are the rule machine mnemonics
// in capitals; PUSH takes its value as the next word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "soldbasm/soldb_image.h"
#include "soldbasm/source_lines.h"

namespace soldbasm {

// Assembles source lines read from mainFile into an image. On false, error is one line
// "file:line: message".
bool AssembleDefinition(const std::vector<SourceLine>& lines, const std::string& mainFile,
                        SoldbImage& image, std::string& error);

// Reads and assembles the file at path (with its includes) into the resource bytes.
bool AssembleFile(const std::string& path, const FileReader& reader,
                  std::vector<std::uint8_t>& bytes, std::string& error);

// How much AssembleInstructions checks. kChecked refuses what a definition may not hold (LOOP,
// IF, ELSE and their ends unpaired, BREAK outside a loop, no instructions at all); kRaw writes the
// instructions as given, for programs meant to be malformed.
enum class ProgramCheck { kChecked, kRaw };

// Assembles one line of instructions into program bytes; false with a message. The line may use
// the blocks that `blocks` defines (source lines, such as the shared part of the shipped games).
bool AssembleInstructions(std::string_view text, std::vector<std::uint8_t>& program,
                          std::string& error, const std::vector<SourceLine>& blocks = {},
                          ProgramCheck check = ProgramCheck::kChecked);

}  // namespace soldbasm
