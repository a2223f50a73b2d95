/*
 * Turns source files into one flat list of word lines, each tagged with its file and line number.
 * ReadSourceLines clears the list and hands over to ReadLinesOf, which splits each line with
 * SplitWords, drops the blank ones and calls itself for an include, so the included lines land
 * where the include stood. Files are fetched through the caller's FileReader, whose signature
 * ReadHostFile matches. The first failure ends the whole read.
 */
#include "soldbasm/source_lines.h"

#include <fstream>
#include <sstream>

namespace soldbasm {

namespace {

// Deep enough for any sensible layout, shallow enough to stop an include cycle quickly.
constexpr int kMaxIncludeDepth = 8;

// Keeps the slash so that a name can be appended directly: "a/b" gives "a/", and a path without a
// slash gives an empty string.
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Appends to lines without clearing it, since nested calls share the list; after a failure the
// lines gathered so far are still there.
bool ReadLinesOf(const std::string& path, const FileReader& reader, int depth,
                 std::vector<SourceLine>& lines, std::string& error) {
    std::string text;
    if (!reader(path, text)) {
        error = path + ": cannot read the file";
        return false;
    }
    // Shared by the Location of each line of this file, so the path is stored once and outlives
    // this call.
    auto file = std::make_shared<const std::string>(path);
    std::istringstream stream(text);
    std::string raw;
    int number = 0;
    while (std::getline(stream, raw)) {
        ++number;
        // getline leaves the carriage return of a CRLF ending, and SplitWords would take it as
        // part of a word.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        SourceLine line{Location{file, number}, {}};
        std::string message;
        if (!SplitWords(raw, line.words, message)) {
            error = line.where.Describe() + ": " + message;
            return false;
        }
        if (line.words.empty()) {
            continue;
        }
        if (line.words[0].text == "include" && !line.words[0].quoted) {
            if (line.words.size() != 2 || !line.words[1].quoted) {
                error = line.where.Describe() + ": include takes one quoted file name";
                return false;
            }
            // The first file has depth 0, so files down to depth 8 are read and an include inside
            // one at depth 8 is refused.
            if (depth >= kMaxIncludeDepth) {
                error = line.where.Describe() + ": includes nested too deeply";
                return false;
            }
            const std::string& name = line.words[1].text;
            const std::string included = name.starts_with('/') ? name : DirectoryOf(path) + name;
            if (!ReadLinesOf(included, reader, depth + 1, lines, error)) {
                // An unreadable file has no line of its own to report, so the message is rewritten
                // to point at the include. Errors from inside the included file carry a line
                // number after the path, do not match here and keep their own place.
                if (error.starts_with(included + ": cannot read")) {
                    error =
                        line.where.Describe() + ": cannot read the included file '" + name + "'";
                }
                return false;
            }
            continue;
        }
        lines.push_back(std::move(line));
    }
    return true;
}

}  // namespace

std::string Location::Describe() const {
    return (file ? *file : std::string("<source>")) + ":" + std::to_string(line);
}

// Appends to words. No blank is needed around a string: ab"c d"#x gives the bare word ab and the
// quoted word c d. An empty string still counts as a word.
bool SplitWords(std::string_view text, std::vector<Word>& words, std::string& message) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        Word word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char s = text[i++];
                if (s == '"') {
                    closed = true;
                    break;
                }
                if (s != '\\') {
                    word.text.push_back(s);
                    continue;
                }
                // A backslash at the very end has nothing to escape; closed stays false and the
                // line is reported as an unclosed string.
                if (i == text.size()) {
                    break;
                }
                switch (const char e = text[i++]) {
                    case 'n':
                        word.text.push_back('\n');
                        break;
                    case 't':
                        word.text.push_back('\t');
                        break;
                    case '"':
                    case '\\':
                        word.text.push_back(e);
                        break;
                    default:
                        message = std::string("unknown escape '\\") + e + "' in a string";
                        return false;
                }
            }
            if (!closed) {
                message = "string not closed on its line";
                return false;
            }
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#' &&
                   text[i] != '"') {
                word.text.push_back(text[i++]);
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool ReadSourceLines(const std::string& path, const FileReader& reader,
                     std::vector<SourceLine>& lines, std::string& error) {
    lines.clear();
    return ReadLinesOf(path, reader, 0, lines, error);
}

bool ReadHostFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    // An empty file sets the fail bit of contents, not the bad bit of file, so it counts as read
    // and gives an empty text.
    return !file.bad();
}

}  // namespace soldbasm
