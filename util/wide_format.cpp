/*
 * Expands a wide printf-style format in one pass over the format string. FormatWide copies plain
 * units to a Sink and parses each % sequence into a Conversion, which PutString or PutNumber turns
 * into output. The helpers take their arguments from one shared va_list, so arguments must be read
 * in format order and with the type the conversion names. The Sink keeps counting after the buffer
 * is full, and its Finish turns that count into the function's answer.
 */
#include "util/wide_format.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace util {
namespace {

// Collects output up to the buffer's capacity and remembers whether anything was cut.
class Sink {
  public:
    // buffer must have room for capacity + 1 units, because Finish may write the NUL at index
    // capacity.
    Sink(WCHAR* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void Put(WCHAR unit) {
        if (length_ < capacity_) {
            buffer_[length_] = unit;
        }
        // Counted even when the unit was dropped; this is how Finish learns that the text did not
        // fit.
        ++length_;
    }
    void Pad(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            Put(u' ');
        }
    }
    // With capacity 4, "abcd" puts the NUL at index 4 and answers 4, while "abcdef" keeps "abcd"
    // and answers 5. The answer for a cut text does not tell how long the whole text is, so a
    // caller has to retry with a larger buffer.
    std::size_t Finish() {
        const bool fits = length_ <= capacity_;
        buffer_[fits ? length_ : capacity_] = 0;
        return fits ? length_ : capacity_ + 1;
    }

  private:
    WCHAR* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

// One parsed % sequence. A width or precision of -1 means none was given, which differs from 0: a
// precision of 0 prints no characters of a string.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    enum class Size {
        kDefault,
        kShort,
        kChar,
        kLong,
        kLongLong,
        kSizeT,
        kLongDouble
    } size = Size::kDefault;
    // Kept apart from size because the same letters mean character width for strings and integer
    // size for numbers. The parser sets both, since it meets the prefix before the type letter.
    bool wide = false;    // 'l' or 'w' before s/c
    bool narrow = false;  // 'h' before s/c
    bool leftAlign() const { return flags.find('-') != std::string::npos; }
};

// Reads a number or '*' (taken from the arguments).
int ReadCount(const WCHAR*& f, va_list& args) {
    if (*f == u'*') {
        ++f;
        return va_arg(args, int);
    }
    int value = 0;
    while (*f >= u'0' && *f <= u'9') {
        value = value * 10 + (*f++ - u'0');
    }
    return value;
}

// A string of units (narrow bytes are widened as they are), with width and precision.
template <class Char>
void PutString(Sink& out, const Conversion& conversion, const Char* text) {
    static constexpr char kNull[] = "(null)";
    std::size_t length = 0;
    const auto limit = conversion.precision < 0 ? SIZE_MAX : static_cast<std::size_t>(conversion.precision);
    if (!text) {
        for (; length < limit && kNull[length]; ++length) {
        }
    } else {
        // The limit is tested before the character is read, so a text with a precision needs no
        // NUL within that many characters. A null text is replaced by "(null)" under the same
        // limit: precision 3 gives "(nu".
        for (; length < limit && text[length]; ++length) {
        }
    }
    // Comparing first keeps the unsigned subtraction from wrapping when the text is wider than the
    // field. Width 8 with 5 characters gives 3 blanks; the '0' flag has no effect here.
    const std::size_t pad =
        conversion.width > 0 && static_cast<std::size_t>(conversion.width) > length ? conversion.width - length : 0;
    if (!conversion.leftAlign()) {
        out.Pad(pad);
    }
    for (std::size_t i = 0; i < length; ++i) {
        // Going through the unsigned type stops sign extension: the byte 0xE9 becomes 0x00E9, not
        // 0xFFE9.
        out.Put(text ? static_cast<WCHAR>(static_cast<std::make_unsigned_t<Char>>(text[i]))
                     : static_cast<WCHAR>(kNull[i]));
    }
    if (conversion.leftAlign()) {
        out.Pad(pad);
    }
}

// Numbers are formatted by the C library from an equivalent narrow conversion.
void PutNumber(Sink& out, const Conversion& conversion, char type, va_list& args) {
    using Size = Conversion::Size;
    const bool isSigned = type == 'd' || type == 'i';
    const bool isFloat = std::string_view("eEfFgGaA").find(type) != std::string_view::npos;
    // Built by appending only: GCC 12 warns falsely (-Wrestrict) about a string made by `+`.
    std::string format = "%";
    format += conversion.flags;
    if (conversion.width >= 0) {
        format += std::to_string(conversion.width);
    }
    if (conversion.precision >= 0) {
        format += '.';
        format += std::to_string(conversion.precision);
    }
    // The size letters must agree with the type that va_arg reads below. "%-8I64d" is rebuilt as
    // "%-8lld" and reads a long long; "%lf" drops the letter and reads a double.
    if (type != 'p') {
        switch (conversion.size) {
            case Size::kLongDouble:
                format += isFloat ? "L" : "";
                break;
            case Size::kLongLong:
                format += isFloat ? "" : "ll";
                break;
            case Size::kLong:
                format += isFloat ? "" : "l";
                break;
            case Size::kSizeT:
                format += isFloat ? "" : "z";
                break;
            case Size::kShort:
                format += isFloat ? "" : "h";
                break;
            case Size::kChar:
                format += isFloat ? "" : "hh";
                break;
            case Size::kDefault:
                break;
        }
    }
    format += type;
    char text[512];
    int n = 0;
    if (type == 'p') {
        n = std::snprintf(text, sizeof text, format.c_str(), va_arg(args, void*));
    } else if (isFloat) {
        n = conversion.size == Size::kLongDouble
                ? std::snprintf(text, sizeof text, format.c_str(), va_arg(args, long double))
                : std::snprintf(text, sizeof text, format.c_str(), va_arg(args, double));
    } else if (conversion.size == Size::kLongLong) {
        n = isSigned ? std::snprintf(text, sizeof text, format.c_str(), va_arg(args, long long))
                     : std::snprintf(text, sizeof text, format.c_str(),
                                     va_arg(args, unsigned long long));
    } else if (conversion.size == Size::kLong) {
        n = isSigned
                ? std::snprintf(text, sizeof text, format.c_str(), va_arg(args, long))
                : std::snprintf(text, sizeof text, format.c_str(), va_arg(args, unsigned long));
    } else if (conversion.size == Size::kSizeT) {
        n = std::snprintf(text, sizeof text, format.c_str(), va_arg(args, std::size_t));
    } else {
        // short and char arguments arrive promoted to int, so they are read as int or unsigned
        // here. The h or hh left in the format makes snprintf narrow them: 0x1FF with "%hhx"
        // prints ff.
        n = isSigned ? std::snprintf(text, sizeof text, format.c_str(), va_arg(args, int))
                     : std::snprintf(text, sizeof text, format.c_str(), va_arg(args, unsigned));
    }
    // A result longer than the scratch buffer is cut; widths that large are not used.
    for (int i = 0; i < n && i < static_cast<int>(sizeof text) - 1; ++i) {
        out.Put(static_cast<WCHAR>(static_cast<unsigned char>(text[i])));
    }
}

}  // namespace

std::size_t FormatWide(WCHAR* buffer, std::size_t capacity, const WCHAR* format, va_list args) {
    Sink out(buffer, capacity);
    va_list rest;
    // The helpers take va_list by reference. Where va_list is an array type, a parameter has
    // decayed to a pointer and would not bind, so a local copy is used.
    va_copy(rest, args);
    for (const WCHAR* f = format; f && *f;) {
        if (*f != u'%') {
            out.Put(*f++);
            continue;
        }
        // start stays on the percent sign so that an unknown or unfinished sequence can be copied
        // out whole.
        const WCHAR* start = f++;
        if (*f == u'%') {
            out.Put(u'%');
            ++f;
            continue;
        }
        Conversion conversion;
        // Flags are read before the width so that a leading zero counts as a flag: "%08d" gives
        // the flag 0 and width 8.
        while (*f == u'-' || *f == u'+' || *f == u' ' || *f == u'#' || *f == u'0') {
            conversion.flags += static_cast<char>(*f++);
        }
        if (*f == u'*' || (*f >= u'0' && *f <= u'9')) {
            conversion.width = ReadCount(f, rest);
            if (conversion.width < 0) {  // a negative '*' width means left alignment
                conversion.flags += '-';
                conversion.width = -conversion.width;
            }
        }
        if (*f == u'.') {
            ++f;
            // A negative '*' precision stays negative, and both helpers then treat it as not
            // given.
            conversion.precision = ReadCount(f, rest);
        }
        using Size = Conversion::Size;
        if (f[0] == u'h' && f[1] == u'h') {
            conversion.size = Size::kChar, f += 2;
        } else if (*f == u'h') {
            conversion.size = Size::kShort, conversion.narrow = true, ++f;
        } else if (f[0] == u'l' && f[1] == u'l') {
            conversion.size = Size::kLongLong, f += 2;
        } else if (*f == u'l') {
            conversion.size = Size::kLong, conversion.wide = true, ++f;
        } else if (*f == u'w') {
            conversion.wide = true, ++f;
        } else if (f[0] == u'I' && f[1] == u'6' && f[2] == u'4') {
            conversion.size = Size::kLongLong, f += 3;
        } else if (*f == u'z') {
            conversion.size = Size::kSizeT, ++f;
        } else if (*f == u'L') {
            conversion.size = Size::kLongDouble, ++f;
        }
        const WCHAR type = *f;
        // Tested before f moves on, so the loop never steps past the format's NUL.
        if (type == 0) {
            // A conversion cut off by the end of the format is copied as it stands.
            for (const WCHAR* p = start; p < f; ++p) {
                out.Put(*p);
            }
            break;
        }
        ++f;
        switch (type) {
            case u's':
            case u'S': {
                // %s is wide unless h comes before it; %S is narrow unless l or w does.
                const bool wide = type == u's' ? !conversion.narrow : conversion.wide;
                if (wide) {
                    PutString(out, conversion, va_arg(rest, const WCHAR*));
                } else {
                    PutString(out, conversion, va_arg(rest, const char*));
                }
                break;
            }
            case u'c':
            case u'C': {
                const bool wide = type == u'c' ? !conversion.narrow : conversion.wide;
                const int value = va_arg(rest, int);
                const WCHAR unit = wide ? static_cast<WCHAR>(value)
                                        : static_cast<WCHAR>(static_cast<unsigned char>(value));
                // A one-unit text lets PutString do the padding, so "%5c" gives four blanks and
                // the unit. Precision is set to 1 so that one from the format cannot remove the
                // character.
                const WCHAR text[2] = {unit, 0};
                Conversion one = conversion;
                one.precision = 1;
                PutString(out, one, text);
                break;
            }
            case u'd':
            case u'i':
            case u'u':
            case u'o':
            case u'x':
            case u'X':
            case u'e':
            case u'E':
            case u'f':
            case u'F':
            case u'g':
            case u'G':
            case u'a':
            case u'A':
            case u'p':
                PutNumber(out, conversion, static_cast<char>(type), rest);
                break;
            default:
                // Not a conversion: copied as it stands.
                for (const WCHAR* p = start; p < f; ++p) {
                    out.Put(*p);
                }
                break;
        }
    }
    va_end(rest);
    return out.Finish();
}

}  // namespace util
