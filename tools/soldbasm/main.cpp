// soldbasm: assembles the source of one game definition into its SOLDB resource bytes, and
// optionally into a C++ initializer list of those bytes for embedding.
//
//   soldbasm SOURCE -o OUTPUT.soldb [--array OUTPUT.inc]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "soldbasm/definition_assembler.h"

namespace {

constexpr const char* kProgramName = "soldbasm";

int Refuse(const std::string& message) {
    std::cerr << kProgramName << ": " << message << "\n";
    return 1;
}

// Writes through a temporary file so that a failed run never leaves a partial output behind.
bool WriteFileAtomically(const std::string& path, const std::string& contents) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(contents.data(), static_cast<std::streamsize>(contents.size()))) {
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    return !failure;
}

std::string ArrayText(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += "0x";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
        text += (i + 1) % 16 == 0 ? ",\n" : ", ";
    }
    text += "\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source;
    std::string output;
    std::string array;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if ((arg == "-o" || arg == "--array") && a + 1 < argc) {
            (arg == "-o" ? output : array) = argv[++a];
        } else if (!arg.empty() && arg[0] != '-' && source.empty()) {
            source = arg;
        } else {
            return Refuse("usage: soldbasm SOURCE -o OUTPUT.soldb [--array OUTPUT.inc]");
        }
    }
    if (source.empty() || output.empty()) {
        return Refuse("usage: soldbasm SOURCE -o OUTPUT.soldb [--array OUTPUT.inc]");
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!soldbasm::AssembleFile(source, soldbasm::ReadHostFile, bytes, error)) {
        return Refuse(error);
    }
    if (!WriteFileAtomically(output, std::string(bytes.begin(), bytes.end()))) {
        return Refuse(output + ": cannot write the file");
    }
    if (!array.empty() && !WriteFileAtomically(array, ArrayText(bytes))) {
        return Refuse(array + ": cannot write the file");
    }
    return 0;
}
