// Comparisons of resource, module and export names.
#pragma once

#include <string>
#include <string_view>

namespace ce::res {

constexpr char16_t FoldAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Equal ignoring the case of ASCII letters, as resource and module names are matched.
inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// A wide text equal, unit for unit, to an ASCII text (export names keep their case).
inline bool EqualsAscii(std::u16string_view wide, std::string_view ascii) {
    if (wide.size() != ascii.size()) {
        return false;
    }
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] != static_cast<unsigned char>(ascii[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace ce::res
