// The five game definitions built into the program, as SOLDB resource bytes assembled from
// their source at build time.
#pragma once

#include <cstdint>
#include <span>

// Game types 0 to 4 ("Fortalis", "Penelope's Web", "Selective Castle", "Streets and Alleys",
// "Stronghold"). Any other type gives an empty span.
std::span<const std::uint8_t> BuiltinDefinition(int gameType);

// How many definitions are built in.
inline constexpr int kBuiltinDefinitionCount = 5;
