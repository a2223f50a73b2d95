// Where the program's keys lie under the current user: the base path of the edition and the
// per-game keys of the saved game, the best times and the statistics.
#pragma once

#include <string>
#include <string_view>

#include "ce/types.h"

namespace records {

inline constexpr std::u16string_view kRegistryRoot = u"SOFTWARE\\Velmora Software\\Tessaro\\";
// The class string every key of the program is created with.
inline constexpr std::u16string_view kKeyClass = u"appData";

// The base path: the root followed by the edition name.
std::u16string RegistryBasePath(std::u16string_view editionName);
// The base path with the edition name from the program's string table (text 1).
std::u16string LoadRegistryBasePath(HINSTANCE instance);

// A definition's 8-bit name as the keys spell it: each byte reduced to its low 7 bits.
std::u16string GameKeyName(std::string_view definitionName);

// basePath + "\" + group + "\" + game name, for "bestScores" and "statistics".
std::u16string GameRecordPath(std::u16string_view basePath, std::u16string_view group,
                              std::u16string_view gameName);

}  // namespace records
