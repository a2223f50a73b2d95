/*
 * Converts text between UTF-16 and UTF-8 in two independent passes, each building its result one
 * code point at a time. Lone surrogates on the way out, and broken or cut sequences on the way in,
 * become U+FFFD instead of stopping the conversion.
 */
#include "core/text_util.h"

namespace ce::core {

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Joins a pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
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
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The leading bits tell the sequence length; 0 marks a byte that cannot start one.
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        char32_t c = 0xFFFD;
        // A bad lead or a sequence cut off by the end costs one byte, so the loop always advances.
        if (length == 0 || i + length > text.size()) {
            length = 1;
        } else {
            // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four.
            c = length == 1 ? lead : lead & (0x7F >> length);
            for (int k = 1; k < length; ++k) {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    c = 0xFFFD;
                    // Steps only over the bytes that fitted, so the offending byte is read again
                    // as a lead: E2 82 41 gives U+FFFD and then A.
                    length = k;
                    break;
                }
                c = (c << 6) | (next & 0x3F);
            }
        }
        i += length;
        if (c >= 0x10000 && c < 0x110000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            // Four bytes can encode values above 0x10FFFF, which have no UTF-16 form.
            out += static_cast<char16_t>(c > 0xFFFF ? 0xFFFD : c);
        }
    }
    return out;
}

}  // namespace ce::core
