// Conversions between the device's UTF-16 names and the host's UTF-8 file names. Both refuse
// what is not well formed (unpaired surrogates, invalid or overlong sequences), so a name never
// changes on its way between device and host.
#pragma once

#include <string>
#include <string_view>

namespace ce::text {

bool ToUtf8(std::u16string_view text, std::string& utf8);
bool FromUtf8(std::string_view utf8, std::u16string& text);

}  // namespace ce::text
