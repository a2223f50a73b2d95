// printf-style formatting of UTF-16 text into a buffer of fixed size, with the conversions of the
// handheld's wide formatting: %s and %c take wide text (%hs, %S and %hc, %C narrow), numbers as
// in C (flags, width, precision, '*', h/l/ll/I64/z), %% a percent sign.
#pragma once

#include "ce/types.h"

#include <cstdarg>
#include <cstddef>

namespace util {

// Formats into buffer (room for capacity units and a NUL). Answers the text's length when it
// fits; otherwise the buffer holds a cut text and the answer is capacity + 1.
std::size_t FormatWide(WCHAR* buffer, std::size_t capacity, const WCHAR* format, va_list args);

}  // namespace util
