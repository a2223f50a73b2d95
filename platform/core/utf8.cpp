/*
 * Decodes UTF-16 or UTF-8 one code point at a time and encodes each into the other form. The two
 * Next functions advance the caller's index and report bad input as kInvalid, and the public
 * functions decide what that means. The plain conversions write U+FFFD and go on, while the exact
 * ones stop and answer false.
 */
#include "core/utf8.h"

namespace ce::core {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Lies outside the range of code points, so the exact forms can tell bad input from a U+FFFD that
// is really in the text.
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The code point of the UTF-16 units at `i`, moving `i` past them; kInvalid for a lone
// surrogate.
char32_t NextOfUtf16(std::u16string_view text, std::size_t& i) {
    const char32_t unit = text[i++];
    if (!IsSurrogate(unit)) {
        return unit;
    }
    // The second unit is consumed only if it completes the pair; otherwise it is decoded on its
    // own next time.
    if (unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
    }
    return kInvalid;
}

// The code point of the UTF-8 sequence at `i`, moving `i` past it; kInvalid for an ill-formed
// sequence, past which `i` then moves by its longest well-formed start (at least one byte).
char32_t NextOfUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest value that needs this length. C0 AF decodes to 0x2F, below
        // 0x80, and is refused as overlong.
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return kInvalid;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is left unread, since it may start the next character.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return kInvalid;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c < minimum || c > 0x10FFFF || IsSurrogate(c) ? kInvalid : c;
}

void AppendUtf8(char32_t c, std::string& out) {
    // This check also catches kInvalid, so ToUtf8 can pass on decoder results unchecked.
    if (c > 0x10FFFF || IsSurrogate(c)) {
        c = kReplacement;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The lead byte marks the length and each following byte carries six bits: U+20AC becomes
        // E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Does not check its input, so callers must replace or refuse kInvalid first. U+1F600 leaves
// 0xF600 after the subtraction and becomes D83D DE00.
void AppendUtf16(char32_t c, std::u16string& out) {
    if (c >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

}  // namespace

std::u32string DecodeUtf16(std::u16string_view text) {
    std::u32string out;
    // A code point uses at least one unit, so this is enough room for any input.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextOfUtf16(text, i);
        out += c == kInvalid ? kReplacement : c;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        AppendUtf8(c, out);
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        AppendUtf8(NextOfUtf16(text, i), out);  // kInvalid is written as U+FFFD
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextOfUtf8(text, i);
        AppendUtf16(c == kInvalid ? kReplacement : c, out);
    }
    return out;
}

bool ToUtf8Exact(std::u16string_view text, std::string& out) {
    // Cleared first, so earlier content of the buffer never mixes with the result; after a failure
    // it holds the part converted so far.
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextOfUtf16(text, i);
        if (c == kInvalid) {
            return false;
        }
        AppendUtf8(c, out);
    }
    return true;
}

bool FromUtf8Exact(std::string_view text, std::u16string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextOfUtf8(text, i);
        // Only ill-formed bytes fail; a correctly encoded U+FFFD in the text passes unchanged.
        if (c == kInvalid) {
            return false;
        }
        AppendUtf16(c, out);
    }
    return true;
}

}  // namespace ce::core
