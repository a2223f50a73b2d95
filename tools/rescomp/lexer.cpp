/*
 * Turns a resource script into a flat token list, reading line by line and handling #if, #else,
 * #endif and #include itself so that no directive reaches the list. An include recurses into the
 * same reader, and all levels append to one shared token vector, so included tokens land exactly
 * where the directive stood. The first failure stores a message with its position and unwinds
 * through false returns. Quoted text is gathered as UTF-8 bytes and converted to UTF-16 once its
 * closing quote is found.
 */
#include "lexer.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace rescomp {

// Appends to out without clearing it, and on false leaves there whatever was converted before the
// bad byte.
bool Utf8ToUtf16(const std::string& utf8, std::u16string& out) {
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code;
        std::size_t extra;
        // The lead byte's high bits give the number of continuation bytes, and the mask keeps its
        // payload bits. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        if (lead < 0x80) {
            code = lead;
            extra = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // Checked before the inner loop so that a sequence cut off by the end of the string is
        // refused rather than read past.
        if (extra > 0 && i + extra >= utf8.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        i += extra + 1;
        // Code points above 0xFFFF need a surrogate pair. 0x1F600 less 0x10000 is 0xF600, whose
        // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return true;
}

namespace {

// Holds only references, so the options and the three outputs must outlive it.
class Lexer {
  public:
    Lexer(const LexOptions& options, std::vector<std::filesystem::path>& files,
          std::vector<Token>& tokens, std::string& error)
        : options_(options), files_(files), tokens_(tokens), error_(error) {}

    // `from` is where the file was included, for messages ("" for the top script).
    bool File(const std::filesystem::path& path, int depth, const std::string& from) {
        // An included file that can't be opened is reported at its #include line, since that is
        // where the mistake can be corrected.
        const std::string origin = from.empty() ? path.string() : from;
        // The top script is depth 0, so sixteen levels of includes may sit below it. This also
        // ends a file that includes itself.
        if (depth > 16) {
            return Fail(origin, "includes nest too deeply");
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return Fail(origin, "cannot read " + path.string());
        }
        // Recorded only once opened, and again for each repeated include, so the list can hold
        // duplicates.
        files_.push_back(path);
        std::string line;
        int lineNumber = 0;
        // One entry per open #if: whether its lines are kept, and whether #else was seen.
        struct Branch {
            bool outerKept;
            bool kept;
            bool inElse;
        };
        // Local to this call, so an #if must be closed in the file that opened it and can't leak
        // into an includer.
        std::vector<Branch> branches;
        auto kept = [&] { return branches.empty() || branches.back().kept; };
        while (std::getline(in, line)) {
            ++lineNumber;
            // Binary mode leaves the carriage return of CRLF line ends in place.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const std::string where = path.string() + ":" + std::to_string(lineNumber);
            std::size_t first = line.find_first_not_of(" \t");
            // A # counts as a directive only as the first non-blank character of a line.
            // Conditionals are processed in dropped regions too, to keep nesting matched, and an
            // unknown directive fails even there.
            if (first != std::string::npos && line[first] == '#') {
                std::istringstream directive(line.substr(first + 1));
                std::string name, arg;
                directive >> name >> arg;
                if (name == "if") {
                    const bool negate = !arg.empty() && arg[0] == '!';
                    const std::string variant = negate ? arg.substr(1) : arg;
                    if (variant.empty()) {
                        return Fail(where, "#if needs a variant name");
                    }
                    const bool test = options_.variants.count(variant) != 0;
                    // Both kept() calls look at the enclosing state, before this branch is pushed.
                    // With variant x set, "#if !x" has test and negate both true, so its lines are
                    // dropped.
                    branches.push_back({kept(), kept() && (test != negate), false});
                } else if (name == "else") {
                    if (branches.empty() || branches.back().inElse) {
                        return Fail(where, "#else without #if");
                    }
                    Branch& b = branches.back();
                    // outerKept stops an #else inside a dropped region from switching lines back
                    // on.
                    b.kept = b.outerKept && !b.kept;
                    b.inElse = true;
                } else if (name == "endif") {
                    if (branches.empty()) {
                        return Fail(where, "#endif without #if");
                    }
                    branches.pop_back();
                } else if (name == "include") {
                    if (!kept()) {
                        continue;
                    }
                    const std::size_t open = line.find('"');
                    const std::size_t close = line.rfind('"');
                    if (open == std::string::npos || close <= open) {
                        return Fail(where, "#include needs a quoted file name");
                    }
                    const std::string file = line.substr(open + 1, close - open - 1);
                    // The including file's own directory is tried first, then the include
                    // directories in order. The last candidate isn't tested here; opening it in
                    // File reports the failure.
                    std::filesystem::path found = path.parent_path() / file;
                    for (const auto& dir : options_.includeDirs) {
                        if (std::filesystem::exists(found)) {
                            break;
                        }
                        found = dir / file;
                    }
                    if (!File(found, depth + 1, where)) {
                        return false;
                    }
                } else {
                    return Fail(where, "unknown directive #" + name);
                }
                continue;
            }
            if (kept() && !Line(line, where, path.parent_path())) {
                return false;
            }
        }
        if (!branches.empty()) {
            return Fail(path.string(), "#if without #endif");
        }
        return true;
    }

  private:
    // Tokens never span lines, so each call starts afresh.
    bool Line(const std::string& line, const std::string& where, const std::filesystem::path& dir) {
        std::size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            // Reached only between tokens, so a // inside quoted text stays part of the text.
            if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                return true;
            }
            Token token;
            token.where = where;
            token.dir = dir;
            // The cast matters because the ctype functions are undefined for negative char values,
            // which bytes above 0x7F can be.
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t end = i;
                while (end < line.size() &&
                       (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) {
                    ++end;
                }
                token.kind = TokenKind::Word;
                token.word = line.substr(i, end - i);
                i = end;
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '-' && i + 1 < line.size() &&
                        std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
                std::size_t end = i + 1;
                // Takes letters too, so hex digits stay together and "12ab" is refused whole
                // instead of splitting into a number and a word.
                while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) {
                    ++end;
                }
                const std::string digits = line.substr(i, end - i);
                char* stop = nullptr;
                // Base 0 picks the radix from the prefix: 0x1F is 31, and 010 is octal 8.
                token.number = std::strtoll(digits.c_str(), &stop, 0);
                if (stop != digits.c_str() + digits.size()) {
                    return Fail(where, "bad number " + digits);
                }
                token.kind = TokenKind::Number;
                i = end;
            } else if (c == '"') {
                std::string utf8;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    const char d = line[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d != '\\') {
                        utf8.push_back(d);
                        continue;
                    }
                    // A backslash ending the line leaves closed false, so it is reported as
                    // unterminated text.
                    if (i >= line.size()) {
                        break;
                    }
                    const char e = line[i++];
                    switch (e) {
                        case 'n':
                            utf8.push_back('\n');
                            break;
                        case 'r':
                            utf8.push_back('\r');
                            break;
                        case 't':
                            utf8.push_back('\t');
                            break;
                        case '0':
                            // The string carries its length, so an embedded null doesn't cut the
                            // text short.
                            utf8.push_back('\0');
                            break;
                        case '"':
                            utf8.push_back('"');
                            break;
                        case '\\':
                            utf8.push_back('\\');
                            break;
                        default:
                            return Fail(where, std::string("unknown escape \\") + e);
                    }
                }
                if (!closed) {
                    return Fail(where, "unterminated text");
                }
                if (!Utf8ToUtf16(utf8, token.text)) {
                    return Fail(where, "text is not UTF-8");
                }
                token.kind = TokenKind::Text;
            } else if (c == '|' || c == '{' || c == '}') {
                token.kind = TokenKind::Punct;
                token.word = std::string(1, c);
                ++i;
            } else {
                return Fail(where, std::string("unexpected character '") + c + "'");
            }
            tokens_.push_back(std::move(token));
        }
        return true;
    }

    bool Fail(const std::string& where, const std::string& why) {
        error_ = where + ": " + why;
        return false;
    }

    const LexOptions& options_;
    std::vector<std::filesystem::path>& files_;
    std::vector<Token>& tokens_;
    std::string& error_;
};

}  // namespace

// Success always yields at least the End token, so an empty result means failure, with the reason
// in error. files keeps what was opened before the failure.
std::vector<Token> Lex(const std::filesystem::path& script, const LexOptions& options,
                       std::vector<std::filesystem::path>& files, std::string& error) {
    std::vector<Token> tokens;
    Lexer lexer(options, files, tokens, error);
    if (!lexer.File(script, 0, "")) {
        return {};
    }
    Token end;
    end.kind = TokenKind::End;
    end.where = script.string() + ": end";
    tokens.push_back(end);
    return tokens;
}

}  // namespace rescomp
