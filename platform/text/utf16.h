// UTF-16 text as the device's calls receive it, turned into code points.
#pragma once

#include <string>
#include <string_view>

#include "ce/types.h"

namespace ce::text {

// The text of a call: `count` units, or up to the NUL when `count` is negative.
// A null pointer is empty text.
std::u16string_view TextOf(LPCWSTR text, int count);

// Code points of UTF-16 text; a lone surrogate becomes U+FFFD.
std::u32string DecodeUtf16(std::u16string_view text);

// Code points as UTF-8, for host interfaces (face names).
std::string EncodeUtf8(std::u32string_view text);

}  // namespace ce::text
