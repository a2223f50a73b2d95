// Compiles the tokens of a resource script into resources in their table layouts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lexer.h"

namespace rescomp {

struct Resource {
    std::uint16_t typeId = 0;
    std::u16string typeText;  // a text type when not empty
    std::uint16_t nameId = 0;
    std::u16string nameText;  // a text name when not empty
    std::vector<std::uint8_t> bytes;
    bool units16 = false;  // emitted as UTF-16 code units (string bundles)
};

struct CompileResult {
    std::vector<Resource> resources;
    std::vector<std::filesystem::path> inputs;    // files read besides the scripts
    std::map<std::string, std::int64_t> symbols;  // every name the scripts defined
};

// A file to embed as a raw resource, given on the command line (type text, id, path).
struct RawFile {
    std::u16string type;
    std::uint16_t id;
    std::filesystem::path path;
};

bool Compile(const std::vector<Token>& tokens, const std::vector<RawFile>& rawFiles,
             CompileResult& result, std::string& error);

}  // namespace rescomp
