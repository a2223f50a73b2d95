// Case-insensitive comparison of UTF-16 names, as the device compares file and registry names.
// Simple (one unit to one unit) case folding, fixed in code so every build folds names alike:
// a name folded on one machine must find its key or file on another.
#pragma once

#include <string>
#include <string_view>

namespace ce::text {

// The folded (lower-case) form of one UTF-16 unit; units without a case fold to themselves.
char16_t FoldCase(char16_t unit);

std::u16string FoldCase(std::u16string_view text);

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace ce::text
