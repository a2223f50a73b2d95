#include "table_writer.h"

#include <cstdio>

namespace rescomp {
namespace {

std::string WideLiteral(const std::u16string& text) {
    std::string out = "u\"";
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%04X", static_cast<unsigned>(c));
            out += buf;
            out += "\" u\"";  // ends the escape so a following hex digit stays a character
        }
    }
    return out + "\"";
}

}  // namespace

void WriteTable(std::ostream& out, const std::vector<Resource>& resources,
                const std::string& sourceName) {
    out << "// Resource table compiled from " << sourceName << " by rescomp; do not edit.\n"
        << "#include <iterator>\n\n#include \"res/resource_table.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        if (r.units16) {
            out << "const char16_t data" << i << "[] = {";
            for (std::size_t b = 0; b + 1 < r.bytes.size(); b += 2) {
                out << (b % 32 == 0 ? "\n    " : " ")
                    << (static_cast<unsigned>(r.bytes[b]) | (r.bytes[b + 1] << 8)) << ",";
            }
        } else {
            out << "alignas(4) const unsigned char data" << i << "[] = {";
            for (std::size_t b = 0; b < r.bytes.size(); ++b) {
                out << (b % 24 == 0 ? "\n    " : " ") << static_cast<unsigned>(r.bytes[b]) << ",";
            }
        }
        out << "\n};\n";
    }
    out << "\nconst ce::res::ResourceEntry entries[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        out << "    {" << r.typeId << ", "
            << (r.typeText.empty() ? "nullptr" : WideLiteral(r.typeText)) << ", " << r.nameId
            << ", " << (r.nameText.empty() ? "nullptr" : WideLiteral(r.nameText)) << ", data" << i
            << ", sizeof data" << i << "},\n";
    }
    out << "};\n\n"
        << "const ce::res::ResourceTable table{entries, std::size(entries)};\n"
        << "[[maybe_unused]] const bool registered = ce::res::RegisterResourceTable(table);\n\n"
        << "}  // namespace\n";
}

}  // namespace rescomp
