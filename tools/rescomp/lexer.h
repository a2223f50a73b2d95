// Turns resource scripts into tokens, following #include and skipping what #if leaves out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace rescomp {

enum class TokenKind { Word, Number, Text, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string word;  // Word: the identifier; Punct: the character
    std::int64_t number = 0;
    std::u16string text;        // Text: the decoded string
    std::string where;          // "file:line", for messages
    std::filesystem::path dir;  // folder of the script the token came from
};

struct LexOptions {
    std::set<std::string> variants;  // names that #if tests
    std::vector<std::filesystem::path> includeDirs;
};

// Reads `script` and everything it includes. On error, `error` says where and why and the
// result is empty. `files` receives every script read (for the build's dependency list).
std::vector<Token> Lex(const std::filesystem::path& script, const LexOptions& options,
                       std::vector<std::filesystem::path>& files, std::string& error);

// UTF-8 to UTF-16; false on a malformed sequence.
bool Utf8ToUtf16(const std::string& utf8, std::u16string& out);

}  // namespace rescomp
