/*
 * Assembles the source lines of a game definition into a SoldbImage and its bytes. The Assembler
 * walks the lines by index: top-level statements fill the image, open a table or build a program,
 * while loops and blocks run the same lines again with other values in scope. Table rows are kept
 * as packed bytes until Finish decodes them, then checks sizes, cards and references between
 * tables. The first error is kept and ends the run, so the checks in Finish see only a source that
 * was read to its end.
 */
#include "soldbasm/definition_assembler.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/definition_layout.h"
#include "engine/rule_opcodes.h"

namespace soldbasm {

namespace {

namespace layout = engine::definition_layout;
using layout::FieldInfo;
using layout::FieldType;
using layout::Table;

// The value of both any and none. It fits an unsigned 16-bit field but neither a byte nor a signed
// field, and PUSH refuses it as well.
constexpr std::int64_t kNone = 0xFFFF;
// Sixteen blocks may be open inside one another; the seventeenth fails. This is what ends a block
// that uses itself.
constexpr int kMaxBlockDepth = 16;

// A table of fixed-size records as the source names it, from the engine's layout.
struct TableLayout {
    std::string_view name;
    Table id;
    std::vector<FieldInfo> fields;
    std::vector<std::uint8_t> defaultRow;  // the record type's own defaults, packed
};

// Built once on first use and unchanged afterwards, so the pointers that FindTable and FindField
// hand out stay valid for the whole run of the program.
const std::vector<TableLayout>& TableLayouts() {
    static const std::vector<TableLayout> layouts = [] {
        std::vector<TableLayout> tables;
        const SoldbImage types;
        layout::ForEachTable(types, [&](Table table, const auto& records) {
            using Record = typename std::remove_cvref_t<decltype(records)>::value_type;
            // Programs are plain byte vectors without fields, so they get no entry and cannot be
            // opened or given defaults as a table.
            if constexpr (!std::is_same_v<Record, std::vector<std::uint8_t>>) {
                constexpr auto infos = layout::LayoutOf<Record>::value.Infos();
                byte_io::ByteWriter defaults;
                // Writing a freshly made record through the layout yields the default row, so a
                // default changed in the record type arrives here by itself.
                layout::WriteRecord(defaults, Record{});
                tables.push_back({layout::kTableNames[table], table,
                                  std::vector<FieldInfo>(infos.begin(), infos.end()),
                                  defaults.Take()});
            }
        });
        // A card mark may be given as its two bytes. (Only the programs have no entry here.)
        static_assert(layout::kPiles < layout::kPrograms);
        // The list is indexed by table id, which works as long as entries are added in id order.
        // Programs standing before the piles would shift the index by one, hence the assertion.
        tables[layout::kPiles].fields.insert(tables[layout::kPiles].fields.end(),
                                             layout::kPileMarkParts.begin(),
                                             layout::kPileMarkParts.end());
        return tables;
    }();
    return layouts;
}

// Answers null for an unknown name. Block headings and loop variables are tested against it too,
// through IsKeyword, so a new table name becomes a reserved word.
const TableLayout* FindTable(std::string_view name) {
    for (const TableLayout& layout : TableLayouts()) {
        if (name == layout.name) {
            return &layout;
        }
    }
    return nullptr;
}

const FieldInfo* FindField(const TableLayout& table, std::string_view name) {
    for (const FieldInfo& field : table.fields) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

std::size_t FieldWidth(const FieldInfo& field) {
    return field.type == FieldType::kU8 ? 1 : 2;
}

// Compares half-open byte ranges. A two-byte field at 4 covers 4 and 5, so it overlaps a byte
// field at 5 but not one at 6.
bool Overlap(const FieldInfo& a, const FieldInfo& b) {
    return a.offset < b.offset + FieldWidth(b) && b.offset < a.offset + FieldWidth(a);
}

// Must be asked before StoreField, which cuts the value to the field's width without a word.
bool FitsField(const FieldInfo& field, std::int64_t value) {
    switch (field.type) {
        case FieldType::kU8:
            return value >= 0 && value <= 0xFF;
        case FieldType::kU16:
            return value >= 0 && value <= 0xFFFF;
        case FieldType::kI16:
            return value >= -32768 && value <= 32767;
    }
    return false;
}

// Packs the low byte first; -2 in a signed field becomes FE FF. The record must already reach past
// the field, as it does when it starts from a default row.
void StoreField(std::vector<std::uint8_t>& record, const FieldInfo& field, std::int64_t value) {
    if (field.type == FieldType::kU8) {
        record[field.offset] = static_cast<std::uint8_t>(value);
    } else {
        record[field.offset] = static_cast<std::uint8_t>(value & 0xFF);
        record[field.offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    }
}

// Mnemonics are matched exactly, including case. If two entries shared a mnemonic, emplace would
// keep the first.
const std::map<std::string, std::uint8_t, std::less<>>& Opcodes() {
    static const std::map<std::string, std::uint8_t, std::less<>> opcodes = [] {
        std::map<std::string, std::uint8_t, std::less<>> byName;
        for (const engine::OpcodeName& op : engine::kOpcodeNames) {
            byName.emplace(op.mnemonic, op.code);
        }
        return byName;
    }();
    return opcodes;
}

using engine::kOpBreak;
using engine::kOpElse;
using engine::kOpEndIf;
using engine::kOpEndLoop;
using engine::kOpIf;
using engine::kOpLoop;
using engine::kOpPush;

// These words may not name a loop variable, block or parameter; otherwise a name could hide a
// statement, a table or the values any and none.
bool IsKeyword(std::string_view word) {
    static const char* const keywords[] = {"id",     "words",    "cardsize", "name",  "rules",
                                           "extras", "defaults", "program",  "block", "for",
                                           "end",    "include",  "index",    "any",   "none"};
    return std::any_of(std::begin(keywords), std::end(keywords),
                       [&](const char* k) { return word == k; }) ||
           FindTable(word) != nullptr;
}

// The casts matter: isalpha and isalnum are undefined for negative values, which a signed char
// holds for bytes from 0x80 up.
bool IsIdentifier(std::string_view word) {
    if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) {
        return false;
    }
    return std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

using Scope = std::map<std::string, std::int64_t, std::less<>>;

// Integer expressions: + - * / % with the usual precedence, unary minus, parentheses, decimal
// and 0x numbers, names from the scope, any/none.
class ExpressionParser {
  public:
    // Keeps a view of the text and a reference to the scope, so both must outlive the parser. One
    // object parses one text, since the position is not reset.
    ExpressionParser(std::string_view text, const Scope& scope) : text_(text), scope_(scope) {}

    // The whole text must be used up: "2+3)" stops at the bracket and fails. Blanks are not
    // skipped, so an expression has to be one word. A message set deeper down wins over the
    // general one.
    bool Parse(std::int64_t& value, std::string& message) {
        if (!Sum(value) || pos_ != text_.size()) {
            message = message_.empty() ? "bad value '" + std::string(text_) + "'" : message_;
            return false;
        }
        return true;
    }

  private:
    bool Sum(std::int64_t& value) {
        if (!Product(value)) {
            return false;
        }
        // Works from left to right, so 10-3-2 is 5 and not 9.
        while (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            const char op = text_[pos_++];
            std::int64_t rhs = 0;
            if (!Product(rhs)) {
                return false;
            }
            value = op == '+' ? value + rhs : value - rhs;
        }
        return true;
    }

    bool Product(std::int64_t& value) {
        if (!Factor(value)) {
            return false;
        }
        while (pos_ < text_.size() &&
               (text_[pos_] == '*' || text_[pos_] == '/' || text_[pos_] == '%')) {
            const char op = text_[pos_++];
            std::int64_t rhs = 0;
            if (!Factor(rhs)) {
                return false;
            }
            if (op == '*') {
                // Zero is tested for the divisor only after multiplication has been ruled out, so
                // a product with 0 is fine while / and % fail cleanly with a message.
                value *= rhs;
            } else if (rhs == 0) {
                message_ = "division by zero in '" + std::string(text_) + "'";
                return false;
            } else {
                // Division cuts toward zero and the remainder takes the sign of the left side:
                // -7/2 is -3 and -7%2 is -1.
                value = op == '/' ? value / rhs : value % rhs;
            }
            // Tested after each step, not at the end, so a long chain of factors is stopped early:
            // 4096*4096*4096 already fails at the first product, 16777216.
            if (value > 0xFFFFFF || value < -0xFFFFFF) {
                message_ = "value out of range in '" + std::string(text_) + "'";
                return false;
            }
        }
        return true;
    }

    bool Factor(std::int64_t& value) {
        if (pos_ >= text_.size()) {
            return false;
        }
        const char c = text_[pos_];
        if (c == '-') {
            // The minus takes just the next factor, so -2*3 is read as (-2)*3, and repeated signs
            // such as --2 work through the recursion.
            ++pos_;
            if (!Factor(value)) {
                return false;
            }
            value = -value;
            return true;
        }
        if (c == '(') {
            ++pos_;
            // Starts again at the lowest precedence inside the brackets. A missing closing bracket
            // sets no message, so Parse reports the whole text as a bad value.
            if (!Sum(value) || pos_ >= text_.size() || text_[pos_] != ')') {
                return false;
            }
            ++pos_;
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            return Number(value);
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
            ++pos_;
        }
        const std::string_view name = text_.substr(start, pos_ - start);
        // Empty when the character starts no known form, as in "3+*2" after the plus.
        if (name.empty()) {
            return false;
        }
        // Looked at before the scope. IsKeyword keeps both words from being used as names, so
        // nothing is hidden by this.
        if (name == "any" || name == "none") {
            value = kNone;
            return true;
        }
        const auto found = scope_.find(name);
        if (found == scope_.end()) {
            message_ = "unknown name '" + std::string(name) + "'";
            return false;
        }
        value = found->second;
        return true;
    }

    bool Number(std::int64_t& value) {
        int base = 10;
        if (text_.substr(pos_, 2) == "0x" || text_.substr(pos_, 2) == "0X") {
            base = 16;
            pos_ += 2;
        }
        const std::size_t start = pos_;
        value = 0;
        // Takes hexadecimal digits in both bases, so a decimal such as 12ab fails on the digit a
        // instead of ending quietly after 12.
        while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_])));
            const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : d - 'a' + 10;
            if (digit >= base) {
                return false;
            }
            value = value * base + digit;
            // Checked for each digit, so a number of any length stops before it can overflow.
            if (value > 0xFFFFFF) {
                message_ = "value out of range in '" + std::string(text_) + "'";
                return false;
            }
            ++pos_;
        }
        // False when no digit was read, which is the case for a bare 0x.
        return pos_ > start;
    }

    std::string_view text_;
    const Scope& scope_;
    std::size_t pos_ = 0;
    std::string message_;
};

// Only the heading is kept. The body stays in the source lines and is assembled anew at each use,
// so mistakes in it are reported when the block is used, not when it is defined.
struct Block {
    Location where;
    std::vector<std::string> params;
    std::size_t bodyStart = 0;  // index of the first line after the block's opening line
};

// One program under construction, with the nesting of its loops and ifs.
struct ProgramBuild {
    Location where;
    ProgramCheck check = ProgramCheck::kChecked;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> open;  // kOpLoop, kOpIf, or kOpElse once an if has had its ELSE
};

// Keeps LOOP/ENDLOOP and IF/ELSE/ENDIF paired and BREAK inside a loop.
bool TrackNesting(ProgramBuild& program, std::uint8_t opcode, std::string& message) {
    switch (opcode) {
        case kOpLoop:
        case kOpIf:
            program.open.push_back(opcode);
            break;
        case kOpEndLoop:
            // The innermost open construct must be the loop itself: LOOP IF ENDLOOP fails because
            // the IF still lies on top.
            if (program.open.empty() || program.open.back() != kOpLoop) {
                message = "ENDLOOP without its LOOP";
                return false;
            }
            program.open.pop_back();
            break;
        case kOpElse:
            if (program.open.empty() || program.open.back() != kOpIf) {
                message = "ELSE without its IF";
                return false;
            }
            // Replacing the entry instead of adding one makes a second ELSE fail, while ENDIF
            // accepts either form and closes both with a single pop.
            program.open.back() = kOpElse;
            break;
        case kOpEndIf:
            if (program.open.empty() ||
                (program.open.back() != kOpIf && program.open.back() != kOpElse)) {
                message = "ENDIF without its IF";
                return false;
            }
            program.open.pop_back();
            break;
        case kOpBreak:
            // Searches all levels, since a BREAK usually stands in an IF inside the loop it
            // leaves.
            if (std::find(program.open.begin(), program.open.end(), kOpLoop) ==
                program.open.end()) {
                message = "BREAK outside a LOOP";
                return false;
            }
            break;
        default:
            break;
    }
    return true;
}

// Appends one opcode (and PUSH value) to the program; a raw program is not checked.
bool EmitOpcode(ProgramBuild& program, std::uint8_t opcode, std::int64_t pushValue,
                std::string& message) {
    if (program.check == ProgramCheck::kChecked && !TrackNesting(program, opcode, message)) {
        return false;
    }
    program.bytes.push_back(opcode);
    // PUSH takes three bytes: the opcode, the value and a fixed third byte. The caller must have
    // limited the value to 0-255, as the cast would cut it.
    if (opcode == kOpPush) {
        program.bytes.push_back(static_cast<std::uint8_t>(pushValue));
        program.bytes.push_back(engine::kPushThirdByte);
    }
    return true;
}

// Run once all instructions are in. An empty program is refused as well as an open nesting, and
// 65535 bytes is the greatest length that passes.
bool CloseProgram(const ProgramBuild& program, std::string& message) {
    if (program.bytes.empty()) {
        message = "the program has no instructions";
        return false;
    }
    if (!program.open.empty()) {
        // Names the innermost construct left open. An IF that has had its ELSE is reported as an
        // IF too.
        message =
            program.open.back() == kOpLoop ? "LOOP without its ENDLOOP" : "IF without its ENDIF";
        return false;
    }
    if (program.bytes.size() > 0xFFFF) {
        message = "the program is longer than 65535 bytes";
        return false;
    }
    return true;
}

// Holds references to the lines, the file name and the image, so they must outlive it. The error,
// the seen flags and the blocks are not reset, so one object serves one run.
class Assembler {
  public:
    Assembler(const std::vector<SourceLine>& lines, const std::string& mainFile, SoldbImage& image)
        : lines_(lines), mainFile_(mainFile), image_(image) {}

    bool Run(std::string& error) {
        std::size_t i = 0;
        const Scope scope;
        // The null opener marks the outermost level, where an `end` is an error. Finish is reached
        // only if all lines went through.
        if (!RunLines(i, Mode::kTop, scope, nullptr) || !Finish()) {
            error = error_;
            return false;
        }
        return true;
    }

    // Assembles one line of instructions with the blocks the source lines define.
    bool RunInstructionLine(std::string_view text, ProgramCheck check,
                            std::vector<std::uint8_t>& program, std::string& error) {
        std::size_t i = 0;
        const Scope scope;
        SourceLine line;  // no file: messages about the line carry no location
        program_ = ProgramBuild{line.where, check, {}, {}};
        // The source lines run first to fill blocks_, then the text is split and expanded into the
        // same build. Finish is not called, so the lines need neither an id nor a name.
        if (!RunLines(i, Mode::kTop, scope, nullptr) || !SplitWords(text, line.words, error_) ||
            !Instructions(line, 0, scope)) {
            error = error_;
            return false;
        }
        if (check == ProgramCheck::kChecked && !CloseProgram(program_, error)) {
            return false;
        }
        // Handed over only on success; after an error the caller's program is as it was.
        program = std::move(program_.bytes);
        return true;
    }

  private:
    // Tells RunLines what a line that is neither `end` nor `for` means: a statement, a table row
    // or instructions.
    enum class Mode { kTop, kTable, kProgram };

    // Keeps the first message, so callers further up cannot cover the exact cause. It answers
    // false in both cases, which lets callers write return Fail(...).
    bool Fail(const Location& where, const std::string& message) {
        if (error_.empty()) {
            error_ = where.file ? where.Describe() + ": " + message : message;
        }
        return false;
    }

    // Where errors about the definition as a whole are reported: the last line of the main file.
    Location EndOfSource() const {
        // Searched from the back and compared by file, because the last line may have come from
        // another file than the main one.
        for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
            if (line->where.file && *line->where.file == mainFile_) {
                return line->where;
            }
        }
        return Location{std::make_shared<const std::string>(mainFile_), 1};
    }

    bool Evaluate(const SourceLine& line, const Word& word, const Scope& scope,
                  std::int64_t& value) {
        std::string message;
        // A quoted word is refused even if it holds digits, so "12" in quotes does not pass for a
        // number.
        if (word.quoted) {
            return Fail(line.where, "a number was expected, not the string \"" + word.text + "\"");
        }
        if (!ExpressionParser(word.text, scope).Parse(value, message)) {
            return Fail(line.where, message);
        }
        return true;
    }

    bool EvaluateU16(const SourceLine& line, const Word& word, const Scope& scope,
                     std::uint16_t& out) {
        std::int64_t value = 0;
        if (!Evaluate(line, word, scope, value)) {
            return false;
        }
        // Negative values are refused instead of wrapping round; any and none pass, being 0xFFFF.
        if (value < 0 || value > 0xFFFF) {
            return Fail(line.where, "'" + word.text + "' does not fit in 16 bits");
        }
        out = static_cast<std::uint16_t>(value);
        return true;
    }

    // Processes lines from i. With an opener, stops after the line `end` that closes it;
    // otherwise runs to the end of the source.
    bool RunLines(std::size_t& i, Mode mode, const Scope& scope, const Location* opener) {
        // Each line must hold at least one word, as the first is read without a test.
        while (i < lines_.size()) {
            const SourceLine& line = lines_[i];
            const std::string& first = line.words[0].text;
            // A quoted "end" or "for" is plain text and must not close or open anything.
            const bool keyword = !line.words[0].quoted;
            if (keyword && first == "end") {
                if (line.words.size() != 1) {
                    return Fail(line.where, "'end' stands alone on its line");
                }
                if (opener == nullptr) {
                    return Fail(line.where, "'end' without an opening line");
                }
                ++i;
                return true;
            }
            if (keyword && first == "for") {
                // RunFor moves i past its own `end`, so the loop goes on without a further step.
                // Loops work in all three modes this way, also around table rows and instructions.
                if (!RunFor(i, mode, scope)) {
                    return false;
                }
                continue;
            }
            bool ok = false;
            switch (mode) {
                case Mode::kTop:
                    // Statements move i themselves, since some span many lines. Rows and
                    // instructions take one line each and are stepped over here.
                    ok = TopStatement(i, scope);
                    break;
                case Mode::kTable:
                    ok = TableRow(line, scope);
                    ++i;
                    break;
                case Mode::kProgram:
                    ok = Instructions(line, 0, scope);
                    ++i;
                    break;
            }
            if (!ok) {
                return false;
            }
        }
        // The source ended inside an open construct. The message points at the opening line, which
        // tells more than the end of the source.
        if (opener != nullptr) {
            return Fail(*opener, "no matching 'end'");
        }
        return true;
    }

    // Must name exactly the statements that are closed by an `end`. A new one left out here would
    // make SkipToEnd stop at the wrong line.
    static bool OpensBlock(const SourceLine& line) {
        if (line.words[0].quoted) {
            return false;
        }
        const std::string& w = line.words[0].text;
        return w == "for" || w == "program" || w == "block" || FindTable(w) != nullptr;
    }

    // From the line after an opener at i - 1, moves i past its matching `end`.
    bool SkipToEnd(std::size_t& i, const Location& opener) {
        // Starts at 1 for the opener already passed. With one loop nested inside, the depth goes
        // 1, 2, 1, 0, and i stops behind the last `end`.
        int depth = 1;
        for (; i < lines_.size(); ++i) {
            const SourceLine& line = lines_[i];
            if (OpensBlock(line)) {
                // The order of the tests matters: the depth goes down only once the line is known
                // to be an `end`.
                ++depth;
            } else if (!line.words[0].quoted && line.words[0].text == "end" && --depth == 0) {
                ++i;
                return true;
            }
        }
        return Fail(opener, "no matching 'end'");
    }

    // Repeats the body by running its lines once per value, both ends included: `for i 0 3` runs
    // it four times with i from 0 to 3.
    bool RunFor(std::size_t& i, Mode mode, const Scope& scope) {
        const SourceLine& line = lines_[i];
        if (line.words.size() != 4) {
            return Fail(line.where, "for takes a name, a first and a last value");
        }
        const std::string& name = line.words[1].text;
        if (line.words[1].quoted || !IsIdentifier(name) || IsKeyword(name)) {
            return Fail(line.where, "'" + name + "' cannot name a loop variable");
        }
        // An inner loop may not reuse the name of an outer loop or of a parameter in scope, so a
        // name has one meaning throughout a body.
        if (scope.contains(name)) {
            return Fail(line.where, "'" + name + "' is already in use");
        }
        std::int64_t from = 0;
        std::int64_t to = 0;
        // Both limits are worked out once, in the outer scope, before the first pass.
        if (!Evaluate(line, line.words[2], scope, from) ||
            !Evaluate(line, line.words[3], scope, to)) {
            return false;
        }
        const std::size_t bodyStart = i + 1;
        std::size_t after = bodyStart;
        // A loop from 5 to 4 runs zero times. Its body is skipped without being assembled, but the
        // matching `end` must still be there.
        if (from > to) {
            i = bodyStart;
            return SkipToEnd(i, line.where);
        }
        // A copy, so the variable is gone after the loop and the next loop can take the same name.
        Scope inner = scope;
        for (std::int64_t v = from; v <= to; ++v) {
            inner[name] = v;
            // Every pass starts again at the first body line. RunLines leaves it behind the
            // closing `end`, the same place each time, and that becomes the new position of the
            // caller.
            after = bodyStart;
            if (!RunLines(after, mode, inner, &line.where)) {
                return false;
            }
        }
        i = after;
        return true;
    }

    // On success i stands behind the statement, including its `end` if it has one. The line stays
    // valid after i moves, as it refers into lines_.
    bool TopStatement(std::size_t& i, const Scope& scope) {
        const SourceLine& line = lines_[i];
        const std::string& first = line.words[0].text;
        const std::size_t args = line.words.size() - 1;
        if (line.words[0].quoted) {
            return Fail(line.where, "a statement cannot start with a string");
        }
        if (first == "id" || first == "cardsize") {
            // Picks the flag of the statement at hand. Finish insists on the id but not on the
            // card size, which may be left out.
            bool& seen = first == "id" ? seenId_ : seenCardSize_;
            if (seen) {
                return Fail(line.where, "'" + first + "' given twice");
            }
            if (args != 1) {
                return Fail(line.where, "'" + first + "' takes one value");
            }
            seen = true;
            ++i;
            return EvaluateU16(line, line.words[1], scope,
                               first == "id" ? image_.gameId : image_.cardSize);
        }
        if (first == "words") {
            if (args != 3) {
                return Fail(line.where, "'words' takes three values");
            }
            ++i;
            // The three values are stored in order; a second `words` statement overwrites the
            // first.
            for (std::size_t w = 0; w < 3; ++w) {
                if (!EvaluateU16(line, line.words[1 + w], scope, image_.keptWords[w])) {
                    return false;
                }
            }
            return true;
        }
        if (first == "name" || first == "rules") {
            ++i;
            // `name` takes exactly one text, `rules` one or more. Several `rules` statements add
            // up, so a long text can be spread over many lines.
            if (args == 0 || (first == "name" && args != 1)) {
                return Fail(line.where, "'" + first + "' takes a quoted text");
            }
            if (first == "name" && seenName_) {
                return Fail(line.where, "'name' given twice");
            }
            for (std::size_t w = 1; w <= args; ++w) {
                const Word& text = line.words[w];
                if (!text.quoted) {
                    return Fail(line.where, "'" + first + "' takes a quoted text");
                }
                // The cast is needed because bytes from 0x80 up are negative where char is signed
                // and would slip through the comparison.
                if (std::any_of(text.text.begin(), text.text.end(), [](char c) {
                        return c == 0 || static_cast<unsigned char>(c) >= 0x80;
                    })) {
                    return Fail(line.where, "texts are plain ASCII without 0 bytes");
                }
                (first == "name" ? image_.name : image_.rulesText) += text.text;
            }
            seenName_ = seenName_ || first == "name";
            return true;
        }
        if (first == "extras") {
            ++i;
            // Values from several `extras` statements gather in one list, whose total length is
            // checked in Finish.
            for (std::size_t w = 1; w <= args; ++w) {
                std::int64_t value = 0;
                if (!Evaluate(line, line.words[w], scope, value)) {
                    return false;
                }
                if (value < 0 || value > 0xFF) {
                    return Fail(line.where, "an extra value is one byte (0-255)");
                }
                image_.extraValues.push_back(static_cast<std::uint8_t>(value));
            }
            return true;
        }
        if (first == "defaults") {
            ++i;
            return Defaults(line, scope);
        }
        if (first == "program") {
            return Program(i, scope);
        }
        if (first == "block") {
            return DefineBlock(i);
        }
        if (const TableLayout* table = FindTable(first)) {
            // Sets the columns that the rows read next. The rows run until `end`; a table may be
            // opened again later with other columns, and its records go on counting.
            if (!OpenTable(line, *table)) {
                return false;
            }
            ++i;
            return RunLines(i, Mode::kTable, scope, &line.where);
        }
        return Fail(line.where, "unknown statement '" + first + "'");
    }

    // The row a table's records start from: the record type's defaults, then each `defaults`
    // value in source order, so a later value wins where fields share bytes.
    std::vector<std::uint8_t>& DefaultRow(const TableLayout& table) {
        // The entry is made empty on first use and then filled from the record type. References
        // into a map stay valid while other tables are added.
        auto& row = defaultRows_[table.id];
        if (row.empty()) {
            row = table.defaultRow;
        }
        return row;
    }

    bool StoreValue(const SourceLine& line, std::vector<std::uint8_t>& record,
                    const FieldInfo& field, std::int64_t value) {
        // Checks before storing, so a value too large for its field is an error and is not cut
        // short.
        if (!FitsField(field, value)) {
            return Fail(line.where, "value " + std::to_string(value) + " does not fit field '" +
                                        std::string(field.name) + "'");
        }
        StoreField(record, field, value);
        return true;
    }

    bool Defaults(const SourceLine& line, const Scope& scope) {
        if (line.words.size() < 3) {
            return Fail(line.where, "defaults takes a table and FIELD=VALUE pairs");
        }
        const TableLayout* table = FindTable(line.words[1].text);
        if (table == nullptr) {
            return Fail(line.where, "unknown table '" + line.words[1].text + "'");
        }
        // Changes the row that later records are copied from. Records already written keep the
        // values they had.
        std::vector<std::uint8_t>& row = DefaultRow(*table);
        for (std::size_t w = 2; w < line.words.size(); ++w) {
            const std::string& pair = line.words[w].text;
            // Split at the first equals sign; without one the word is refused.
            const std::size_t eq = pair.find('=');
            if (line.words[w].quoted || eq == std::string::npos) {
                return Fail(line.where, "'" + pair + "' is not FIELD=VALUE");
            }
            const FieldInfo* field = FindField(*table, std::string_view(pair).substr(0, eq));
            if (field == nullptr) {
                return Fail(line.where, "table " + std::string(table->name) + " has no field '" +
                                            pair.substr(0, eq) + "'");
            }
            std::int64_t value = 0;
            // The part behind the sign is wrapped as an unquoted word, so it may be a full
            // expression with loop variables.
            if (!Evaluate(line, Word{pair.substr(eq + 1), false}, scope, value) ||
                !StoreValue(line, row, *field, value)) {
                return false;
            }
        }
        return true;
    }

    bool OpenTable(const SourceLine& line, const TableLayout& table) {
        // The columns of the previous table must go first, or its fields would be counted among
        // the new ones.
        table_ = &table;
        columns_.clear();
        indexColumn_.reset();
        for (std::size_t w = 1; w < line.words.size(); ++w) {
            const std::string& name = line.words[w].text;
            if (name == "index" && !line.words[w].quoted) {
                if (indexColumn_) {
                    return Fail(line.where, "column 'index' given twice");
                }
                // The index column stores nothing, but a null entry holds its place so that
                // columns_ lines up with the values of a row.
                indexColumn_ = w - 1;
                columns_.push_back(nullptr);
                continue;
            }
            const FieldInfo* field = FindField(table, name);
            if (field == nullptr || line.words[w].quoted) {
                return Fail(line.where,
                            "table " + std::string(table.name) + " has no field '" + name + "'");
            }
            // Two columns over the same bytes are refused, since the later one would overwrite the
            // earlier. This concerns a pile's mark and its two parts.
            for (const FieldInfo* other : columns_) {
                if (other != nullptr && Overlap(*other, *field)) {
                    return Fail(line.where, "columns '" + std::string(other->name) + "' and '" +
                                                name + "' share bytes");
                }
            }
            columns_.push_back(field);
        }
        if (columns_.empty()) {
            return Fail(line.where, "table " + std::string(table.name) + " names no columns");
        }
        return true;
    }

    bool TableRow(const SourceLine& line, const Scope& scope) {
        const TableLayout& table = *table_;
        // Rows must be complete: a field that is to keep its default is left out of the heading,
        // not of the row.
        if (line.words.size() != columns_.size()) {
            return Fail(line.where, "row has " + std::to_string(line.words.size()) +
                                        " values, the table has " +
                                        std::to_string(columns_.size()) + " columns");
        }
        // Works on a copy of the default row, so fields without a column keep their defaults and
        // the next row starts fresh.
        std::vector<std::uint8_t> record = DefaultRow(table);
        auto& records = rows_[table.id];
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            std::int64_t value = 0;
            if (!Evaluate(line, line.words[c], scope, value)) {
                return false;
            }
            if (columns_[c] == nullptr) {
                // The written index is only compared with the number of records so far, counted
                // from 0: the third row must say 2. This catches a lost or doubled row before
                // references go astray.
                if (value != static_cast<std::int64_t>(records.size())) {
                    return Fail(line.where, "row index " + std::to_string(value) + ", but it is " +
                                                std::string(table.name) + " record " +
                                                std::to_string(records.size()));
                }
                continue;
            }
            if (!StoreValue(line, record, *columns_[c], value)) {
                return false;
            }
        }
        // Both lists grow together, so the line of record r is always found at the same index when
        // Finish or CheckReference reports it.
        records.push_back(std::move(record));
        recordLines_[table.id].push_back(line.where);
        return true;
    }

    bool Program(std::size_t& i, const Scope& scope) {
        const SourceLine& line = lines_[i];
        auto& programs = image_.programs;
        if (line.words.size() < 2) {
            return Fail(line.where, "program takes its index");
        }
        std::int64_t index = 0;
        if (!Evaluate(line, line.words[1], scope, index)) {
            return false;
        }
        // Indexes must be written out in order from 0, because other records refer to a program by
        // its place in the list.
        if (index != static_cast<std::int64_t>(programs.size())) {
            return Fail(line.where, "program " + std::to_string(index) + " out of order, program " +
                                        std::to_string(programs.size()) + " comes next");
        }
        // A fresh build for each program. It has to be in place before any instruction is read, as
        // opcodes and blocks all write into program_.
        program_ = ProgramBuild{line.where, ProgramCheck::kChecked, {}, {}};
        // Instructions may begin on the heading line, right after the index; the lines up to `end`
        // follow.
        if (!Instructions(line, 2, scope)) {
            return false;
        }
        ++i;
        if (!RunLines(i, Mode::kProgram, scope, &line.where)) {
            return false;
        }
        std::string message;
        if (!CloseProgram(program_, message)) {
            return Fail(line.where, "program " + std::to_string(index) + ": " + message);
        }
        // Programs skip the packed rows and go straight into the image. Their lines are still
        // recorded, so recordLines_ matches for this table too.
        programs.push_back(std::move(program_.bytes));
        recordLines_[layout::kPrograms].push_back(line.where);
        return true;
    }

    // Only registers the block and skips its body. The scope is not kept, so the body cannot use
    // loop variables that surround the definition.
    bool DefineBlock(std::size_t& i) {
        const SourceLine& line = lines_[i];
        if (line.words.size() != 2 || line.words[1].quoted) {
            return Fail(line.where, "block takes NAME or NAME(PARAM,...) without blanks");
        }
        std::string name;
        std::vector<std::string> params;
        if (!SplitCall(line.words[1].text, name, params)) {
            return Fail(line.where, "bad block heading '" + line.words[1].text + "'");
        }
        // Opcodes are looked up before blocks, so a block named after one could not be reached.
        if (!IsIdentifier(name) || Opcodes().contains(name) || IsKeyword(name)) {
            return Fail(line.where, "'" + name + "' cannot name a block");
        }
        if (blocks_.contains(name)) {
            return Fail(line.where, "block " + name + " defined twice");
        }
        // Checks each parameter against the full list, which finds a doubled name already at its
        // first place.
        for (std::size_t p = 0; p < params.size(); ++p) {
            if (!IsIdentifier(params[p]) || IsKeyword(params[p]) ||
                std::count(params.begin(), params.end(), params[p]) > 1) {
                return Fail(line.where, "bad parameter '" + params[p] + "'");
            }
        }
        // Stores the index of the first body line, not the text; the lines must therefore stay
        // unchanged during the run.
        blocks_[name] = Block{line.where, params, i + 1};
        ++i;
        return SkipToEnd(i, line.where);
    }

    // "NAME" or "NAME(a,b)"; the arguments split at top-level commas.
    static bool SplitCall(const std::string& text, std::string& name,
                          std::vector<std::string>& args) {
        const std::size_t open = text.find('(');
        if (open == std::string::npos) {
            name = text;
            return true;
        }
        // Text behind the closing bracket makes the call invalid, as in NAME(1)x.
        if (text.back() != ')') {
            return false;
        }
        name = text.substr(0, open);
        const std::string inner = text.substr(open + 1, text.size() - open - 2);
        // NAME() means the same as NAME: no arguments.
        if (inner.empty()) {
            return true;
        }
        int depth = 0;
        std::string current;
        for (const char c : inner) {
            // Commas inside inner brackets belong to the argument. NAME(2*(a+1),b) gives two
            // arguments, "2*(a+1)" and "b".
            if (c == ',' && depth == 0) {
                args.push_back(current);
                current.clear();
                continue;
            }
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            current.push_back(c);
        }
        args.push_back(current);
        // An empty argument fails the call, as in NAME(1,) or NAME(,1).
        return std::none_of(args.begin(), args.end(),
                            [](const std::string& a) { return a.empty(); });
    }

    // Assembles the words of a line from the given one on. Each word is an opcode or else a block
    // call; PUSH also takes the word behind it.
    bool Instructions(const SourceLine& line, std::size_t from, const Scope& scope) {
        for (std::size_t w = from; w < line.words.size(); ++w) {
            const Word& word = line.words[w];
            if (word.quoted) {
                return Fail(line.where, "a string is no instruction");
            }
            std::string message;
            const auto opcode = Opcodes().find(word.text);
            if (opcode != Opcodes().end()) {
                std::int64_t value = 0;
                if (opcode->second == kOpPush) {
                    // Steps onto the value, so the outer loop does not take it for an instruction.
                    // The value may not stand on the next line.
                    if (++w == line.words.size()) {
                        return Fail(line.where, "PUSH takes its value on the same line");
                    }
                    if (!Evaluate(line, line.words[w], scope, value)) {
                        return false;
                    }
                    // Tested here because EmitOpcode stores one byte and does not look at the
                    // range.
                    if (value < 0 || value > 255) {
                        return Fail(line.where,
                                    "PUSH takes a value 0-255, not " + std::to_string(value));
                    }
                }
                if (!EmitOpcode(program_, opcode->second, value, message)) {
                    return Fail(line.where, message);
                }
                continue;
            }
            if (!ExpandBlock(line, word.text, scope)) {
                return false;
            }
        }
        return true;
    }

    bool ExpandBlock(const SourceLine& line, const std::string& text, const Scope& scope) {
        std::string name;
        std::vector<std::string> args;
        const bool call = SplitCall(text, name, args);
        // A call that cannot be split and a name that is not defined end in the same message. A
        // block must have been defined before the program that uses it.
        const auto found = call ? blocks_.find(name) : blocks_.end();
        if (found == blocks_.end()) {
            return Fail(line.where, "unknown instruction '" + text + "'");
        }
        const Block& block = found->second;
        if (args.size() != block.params.size()) {
            return Fail(line.where, name + " takes " + std::to_string(block.params.size()) +
                                        " values, given " + std::to_string(args.size()));
        }
        // Without this limit a block that uses itself would recurse until the stack ran out.
        if (blockDepth_ >= kMaxBlockDepth) {
            return Fail(line.where, "blocks nested too deeply (does " + name + " use itself?)");
        }
        // Starts empty, so the body sees its parameters and nothing of the caller's loop
        // variables. The arguments themselves are worked out in the caller's scope.
        Scope inner;
        for (std::size_t a = 0; a < args.size(); ++a) {
            if (!Evaluate(line, Word{args[a], false}, scope, inner[block.params[a]])) {
                return false;
            }
        }
        ++blockDepth_;
        std::size_t i = block.bodyStart;
        // Runs the body from its first line up to its `end`, writing into the program under
        // construction. The nesting is shared as well, so a LOOP opened in one block may be closed
        // outside it.
        const bool ok = RunLines(i, Mode::kProgram, inner, &block.where);
        // Taken back after a failed run too, so the depth matches the blocks really open.
        --blockDepth_;
        return ok;
    }

    // Walks all tables, because their record types differ and the table is known only as a number
    // here.
    std::size_t RecordCount(Table table) const {
        std::size_t count = 0;
        layout::ForEachTable(image_, [&](Table t, const auto& records) {
            count = t == table ? records.size() : count;
        });
        return count;
    }

    // Every index a record holds must name a record of its table.
    template <typename Record>
    bool CheckReference(Table table, const std::vector<Record>& records,
                        std::uint16_t Record::*field, Table target, const char* what,
                        bool zeroMeansNone = false) {
        const std::size_t count = RecordCount(target);
        for (std::size_t r = 0; r < records.size(); ++r) {
            const std::uint16_t value = records[r].*field;
            // The exception for 0 makes a difference only when the target table is empty, since
            // otherwise 0 names its first record. The value of none fails, as a table holds at
            // most 65535 records.
            if (value >= count && !(zeroMeansNone && value == 0)) {
                // Points at the source line of the record that holds the index, not at the table
                // it refers to.
                return Fail(recordLines_[table][r],
                            std::string(what) + " " + std::to_string(value) + " does not exist (" +
                                std::to_string(count) + " defined)");
            }
        }
        return true;
    }

    bool CheckReferences() {
        using namespace engine;
        using namespace layout;
        const SoldbImage& d = image_;
        // The chain stops at the first bad reference. Each call names the table that holds the
        // field first and the table it points into second; a mix-up would check against the wrong
        // count.
        return CheckReference(kPiles, d.piles, &PileDef::pickUpProgram, kPrograms,
                              "pick-up program") &&
               CheckReference(kPiles, d.piles, &PileDef::dropProgram, kPrograms, "drop program") &&
               CheckReference(kPiles, d.piles, &PileDef::tapEvent, kEvents, "tap event", true) &&
               CheckReference(kPiles, d.piles, &PileDef::emptyTapEvent, kEvents, "empty tap event",
                              true) &&
               CheckReference(kPiles, d.piles, &PileDef::afterDropEvent, kEvents,
                              "after-drop event", true) &&
               CheckReference(kPlacements, d.fixedPlacements, &FixedPlacement::pile, kPiles,
                              "pile") &&
               CheckReference(kPlacements, d.fixedPlacements, &FixedPlacement::card, kCards,
                              "card") &&
               CheckReference(kFaceFlips, d.faceFlips, &PilePosition::pile, kPiles, "pile") &&
               CheckReference(kNotMovable, d.notMovable, &PilePosition::pile, kPiles, "pile") &&
               CheckReference(kAcceptsCards, d.acceptsCards, &PilePosition::pile, kPiles, "pile") &&
               CheckReference(kEventChanges, d.eventChangeLinks, &EventChangeLink::event, kEvents,
                              "event") &&
               CheckReference(kEventChanges, d.eventChangeLinks, &EventChangeLink::change, kChanges,
                              "change") &&
               CheckReference(kConditions, d.conditions, &Condition::program, kPrograms,
                              "program") &&
               CheckReference(kConditionLinks, d.conditionLinks, &ConditionLink::event, kEvents,
                              "event") &&
               CheckReference(kConditionLinks, d.conditionLinks, &ConditionLink::condition,
                              kConditions, "condition") &&
               CheckReference(kCounters, d.counters, &RuleCounter::exhaustedEvent, kEvents,
                              "exhausted event", true) &&
               CheckReference(kLimitLinks, d.limitLinks, &LimitLink::event, kEvents, "event") &&
               CheckReference(kLimitLinks, d.limitLinks, &LimitLink::counter, kCounters, "counter");
    }

    // Turns the packed rows into the image's records, through the engine's layout.
    void DecodeRows() {
        layout::ForEachTable(image_, [&](Table table, auto& records) {
            using Record = typename std::remove_cvref_t<decltype(records)>::value_type;
            // Programs are already in the image and have no rows to decode.
            if constexpr (!std::is_same_v<Record, std::vector<std::uint8_t>>) {
                for (const auto& row : rows_[table]) {
                    byte_io::ByteReader in(row);
                    Record record{};
                    // Reads through the same layout that gave the field offsets, so a value comes
                    // back from the very bytes StoreField put it in.
                    layout::ReadRecord(in, record);
                    records.push_back(record);
                }
            }
        });
    }

    // The order matters: rows are decoded first, because the image's fixed tables are empty until
    // then, and references come last, when all counts are final.
    bool Finish() {
        if (!seenId_) {
            return Fail(EndOfSource(), "no game 'id' given");
        }
        // An empty name is refused like a missing one.
        if (!seenName_ || image_.name.empty()) {
            return Fail(EndOfSource(), "no 'name' given");
        }
        if (image_.extraValues.size() > 0xFFFF) {
            return Fail(EndOfSource(), "more than 65535 extra values");
        }
        DecodeRows();
        for (std::size_t t = 0; t < layout::kTableCount; ++t) {
            // Record numbers are 16 bits wide, so a longer table could hold records that no
            // reference reaches.
            if (RecordCount(static_cast<Table>(t)) > 0xFFFF) {
                return Fail(EndOfSource(), "a table holds more than 65535 records");
            }
        }
        const auto& cards = image_.cards;
        for (std::size_t c = 0; c < cards.size(); ++c) {
            // Suits count from 1 to 4 here, unlike the picture numbers 0 to 3 of the skin
            // generator.
            if (cards[c].suit < 1 || cards[c].suit > 4 || cards[c].rank < 1 || cards[c].rank > 13) {
                return Fail(recordLines_[layout::kCards][c],
                            "card " + std::to_string(c) + ": suits are 1-4, ranks 1-13");
            }
        }
        std::size_t dealt = 0;
        for (const engine::PileDef& pile : image_.piles) {
            dealt += pile.dealCount;
        }
        // The deal must use up the card table exactly. Seven piles dealing 1 to 7 cards take 28,
        // so with 52 cards the others must deal 24.
        if (dealt != cards.size()) {
            return Fail(EndOfSource(), "the piles deal " + std::to_string(dealt) +
                                           " cards, the card table holds " +
                                           std::to_string(cards.size()));
        }
        return CheckReferences();
    }

    const std::vector<SourceLine>& lines_;
    const std::string& mainFile_;
    SoldbImage& image_;
    std::string error_;

    bool seenId_ = false;
    bool seenName_ = false;
    bool seenCardSize_ = false;
    // Rows changed by `defaults`, by table id; they last for the whole run, also between two
    // openings of the same table.
    std::map<std::size_t, std::vector<std::uint8_t>> defaultRows_;
    // Rows of the fixed-size tables, packed as stored, until Finish decodes them.
    std::array<std::vector<std::vector<std::uint8_t>>, layout::kTableCount> rows_;
    std::array<std::vector<Location>, layout::kTableCount> recordLines_;

    // Set by OpenTable and null before it; rows are read only after a table has been opened.
    const TableLayout* table_ = nullptr;
    std::vector<const FieldInfo*> columns_;  // null for the index column
    std::optional<std::size_t> indexColumn_;

    // The one program being built. Blocks used inside it, at any depth, write here as well.
    ProgramBuild program_;
    std::map<std::string, Block, std::less<>> blocks_;
    int blockDepth_ = 0;
};

}  // namespace

bool AssembleDefinition(const std::vector<SourceLine>& lines, const std::string& mainFile,
                        SoldbImage& image, std::string& error) {
    // Cleared first, so nothing of an earlier definition remains. After an error the image may be
    // partly filled and should not be used.
    image = SoldbImage{};
    return Assembler(lines, mainFile, image).Run(error);
}

bool AssembleFile(const std::string& path, const FileReader& reader,
                  std::vector<std::uint8_t>& bytes, std::string& error) {
    std::vector<SourceLine> lines;
    SoldbImage image;
    // Stops at the first step that fails; the assembler does not run on lines that could not be
    // read.
    if (!ReadSourceLines(path, reader, lines, error) ||
        !AssembleDefinition(lines, path, image, error)) {
        return false;
    }
    // Reached only on success, so the caller's bytes are left as they were after an error.
    bytes = image.Serialize();
    return true;
}

bool AssembleInstructions(std::string_view text, std::vector<std::uint8_t>& program,
                          std::string& error, const std::vector<SourceLine>& blocks,
                          ProgramCheck check) {
    // Takes whatever statements other than blocks put into an image, and is dropped at the end;
    // the result comes back through program alone.
    SoldbImage unused;
    const std::string noFile;
    return Assembler(blocks, noFile, unused).RunInstructionLine(text, check, program, error);
}

}  // namespace soldbasm
