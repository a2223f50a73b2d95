// rescomp: compiles a resource script (and the files it names) into a C++ resource table, or
// writes the names it defines as a header of ids.
//
//   rescomp SCRIPT -o OUT.cpp [-D VARIANT]... [-I DIR]... [--raw TYPE ID FILE]... [--depfile F]
//   rescomp SCRIPT --ids-header OUT.h [--depfile F]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler.h"
#include "ids_header.h"
#include "lexer.h"
#include "table_writer.h"

namespace {

int Usage() {
    std::fputs(
        "usage: rescomp SCRIPT -o OUT.cpp [-D VARIANT]... [-I DIR]... "
        "[--raw TYPE ID FILE]... [--depfile FILE]\n"
        "       rescomp SCRIPT --ids-header OUT.h [--depfile FILE]\n",
        stderr);
    // Exit status 2 marks a wrong command line, while Error's 1 marks input or output that failed,
    // so a build script can tell them apart.
    return 2;
}

int Error(const std::string& message) {
    std::fprintf(stderr, "rescomp: %s\n", message.c_str());
    return 1;
}

// Make-style dependency file, so the build reruns rescomp when any input changes.
bool WriteDepfile(const std::string& path, const std::string& output,
                  const std::vector<std::filesystem::path>& inputs) {
    // A stream that could not be opened stays in its failed state through all the writes below, so
    // the test at the end reports that case too.
    std::ofstream out(path);
    out << output << ":";
    for (const auto& input : inputs) {
        std::string escaped;
        for (char c : std::filesystem::absolute(input).lexically_normal().string()) {
            if (c == ' ') {
                escaped += '\\';
            }
            escaped += c;
        }
        out << " \\\n  " << escaped;
    }
    out << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string script, output, depfile;
    bool idsHeader = false;
    rescomp::LexOptions options;
    std::vector<rescomp::RawFile> rawFiles;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i onto the option's value, so the loop's own ++i then moves past it. At the end of
        // the arguments it gives null and leaves i alone.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "-o" || arg == "--ids-header" || arg == "--depfile" || arg == "-D" ||
            arg == "-I") {
            const char* value = next();
            if (!value) {
                return Usage();
            }
            if (arg == "-o" || arg == "--ids-header") {
                // Both output options fill the same variable, so refusing a second one also keeps
                // the table and the header mode from being combined.
                if (!output.empty()) {
                    return Usage();
                }
                output = value;
                idsHeader = arg == "--ids-header";
            } else if (arg == "--depfile") {
                depfile = value;
            } else if (arg == "-D") {
                options.variants.insert(value);
            } else {
                options.includeDirs.emplace_back(value);
            }
        } else if (arg == "--raw") {
            // Three separate statements fix the order in which the arguments are taken. With too
            // few left, the later ones are null, so they are checked together before use.
            const char* type = next();
            const char* id = next();
            const char* file = next();
            if (!type || !id || !file) {
                return Usage();
            }
            char* end = nullptr;
            // Base 0 lets the prefix choose the notation: "0x10" is 16, "010" is 8 and "10" is 10.
            // Trailing characters leave *end non-zero, and an overflowing number comes back as the
            // largest or smallest long, which the range check refuses. The later cast to 16 bits
            // therefore loses nothing.
            const long number = std::strtol(id, &end, 0);
            if (*end != 0 || number < 0 || number > 0xFFFF) {
                return Error(std::string("bad resource id ") + id);
            }
            rescomp::RawFile raw;
            if (!rescomp::Utf8ToUtf16(type, raw.type) || raw.type.empty()) {
                return Error("bad resource type");
            }
            raw.id = static_cast<std::uint16_t>(number);
            raw.path = file;
            rawFiles.push_back(std::move(raw));
        } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
            // One bare argument is taken as the script; a second one, an unknown option or an
            // empty argument ends in the usage message.
            script = arg;
        } else {
            return Usage();
        }
    }
    if (script.empty() || output.empty()) {
        return Usage();
    }

    std::string error;
    std::vector<std::filesystem::path> scripts;
    const std::vector<rescomp::Token> tokens = rescomp::Lex(script, options, scripts, error);
    if (tokens.empty()) {
        return Error(error);
    }
    rescomp::CompileResult result;
    if (!rescomp::Compile(tokens, rawFiles, result, error)) {
        return Error(error);
    }

    // Write to a buffer first, so a failed run leaves no half-written output behind.
    std::ostringstream text;
    // Without its folder, the name put in the output stays the same wherever the source tree lies.
    const std::string source = std::filesystem::path(script).filename().string();
    if (!idsHeader) {
        rescomp::WriteTable(text, result.resources, source);
    } else if (!rescomp::WriteIdsHeader(text, result.symbols, source, error)) {
        return Error(error);
    }
    // Binary mode keeps line ends as written, so the output is the same on every platform.
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text.str();
    if (!out) {
        return Error("cannot write " + output);
    }
    if (!depfile.empty()) {
        // The list joins the scripts Lex read, the files Compile recorded and the --raw files from
        // the command line. It can be built only now, after both have run.
        std::vector<std::filesystem::path> inputs = scripts;
        inputs.insert(inputs.end(), result.inputs.begin(), result.inputs.end());
        for (const auto& raw : rawFiles) {
            inputs.push_back(raw.path);
        }
        if (!WriteDepfile(depfile, output, inputs)) {
            return Error("cannot write " + depfile);
        }
    }
    return 0;
}
