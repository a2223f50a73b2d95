// Reading definition source text into lines of words. A word is a run of non-blank characters
// or a quoted string; '#' outside a string starts a comment. `include "file"` lines are replaced
// by the lines of that file, read relative to the including file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace soldbasm {

struct Location {
    std::shared_ptr<const std::string> file;
    int line = 0;

    std::string Describe() const;
};

struct Word {
    std::string text;
    bool quoted = false;
};

struct SourceLine {
    Location where;
    std::vector<Word> words;
};

// Gives the text of a file by path; false when it cannot be read.
using FileReader = std::function<bool(const std::string& path, std::string& text)>;

// Reads the file at path through reader, with its includes. On false, error holds one line
// "file:line: message" (or "file: message" when the file itself cannot be read).
bool ReadSourceLines(const std::string& path, const FileReader& reader,
                     std::vector<SourceLine>& lines, std::string& error);

// Splits one line of text into words; false with a message for an unterminated string or an
// unknown escape.
bool SplitWords(std::string_view text, std::vector<Word>& words, std::string& message);

// Reads a file from the host file system.
bool ReadHostFile(const std::string& path, std::string& text);

}  // namespace soldbasm
