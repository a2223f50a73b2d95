// The device's one converter between UTF-16 (its texts), code points and UTF-8 (the host's).
// The plain forms replace what is not well formed with U+FFFD, for text that is shown or
// passed on; the exact forms refuse it, for names that must not change on their way between
// device and host (file names).
#pragma once

#include <string>
#include <string_view>

namespace ce::core {

// Code points of UTF-16 text; a lone surrogate becomes U+FFFD.
std::u32string DecodeUtf16(std::u16string_view text);
// Code points as UTF-8; a code point that is no scalar value becomes U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

std::string ToUtf8(std::u16string_view text);
// Each ill-formed sequence (cut short, overlong, a surrogate, beyond U+10FFFF) becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

// False, with `out` unspecified, for unpaired surrogates or ill-formed sequences.
bool ToUtf8Exact(std::u16string_view text, std::string& out);
bool FromUtf8Exact(std::string_view text, std::u16string& out);

}  // namespace ce::core
