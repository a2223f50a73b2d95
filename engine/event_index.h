// Per-event lookups built once per definition, so firing an event does not rescan the link
// tables for its conditions and limit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/solitaire_game.h"

namespace engine {

struct SolitaireGame::EventIndex {
    std::vector<std::uint16_t> conditions;  // condition indices, in link order
    bool hasLimit = false;
    std::uint16_t limitCounter = 0;  // the first limit link's counter
};

}  // namespace engine
