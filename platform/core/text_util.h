// Small helpers for the device's UTF-16 texts.
#pragma once

#include <algorithm>
#include <string_view>

#include "ce/types.h"

namespace ce::core {

// The text of a NUL-terminated string, or empty for nullptr.
inline std::u16string_view TextOf(LPCWSTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}
// The text of a call: `count` units, or up to the NUL when `count` is negative.
inline std::u16string_view TextOf(LPCWSTR text, int count) {
    if (!text || count < 0) {
        return TextOf(text);
    }
    return std::u16string_view(text, static_cast<std::size_t>(count));
}

// Names of classes and windows compare without case (ASCII letters fold).
inline char16_t FoldCase(char16_t c) {
    return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c;
}
inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

// Copies into a caller's buffer of `capacity` units, always terminated; answers the units copied.
inline int CopyText(std::u16string_view text, LPWSTR buffer, int capacity) {
    if (!buffer || capacity <= 0) {
        return 0;
    }
    const int n = static_cast<int>(std::min<std::size_t>(text.size(), capacity - 1));
    text.copy(buffer, n);
    buffer[n] = 0;
    return n;
}

}  // namespace ce::core
