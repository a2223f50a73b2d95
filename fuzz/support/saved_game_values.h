// Where the saved-game targets keep a game: the base path and the value names the engine reads.
#pragma once

#include <array>
#include <string_view>

namespace fuzz {

inline constexpr std::u16string_view kSavedGameBase = u"fuzz";
inline constexpr std::array<std::u16string_view, 3> kSavedGameValues{u"failed", u"size", u"data"};

}  // namespace fuzz
