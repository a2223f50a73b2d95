// The moves of a position: every card move the engine's move search offers and TryMove accepts
// (an active destination), and every tap on an active pile whose event would fire.
#pragma once

#include <vector>

#include "engine/solitaire_game.h"

namespace solver {

// The moves as the engine itself judges them, one CanPickUp and CanDrop at a time; the
// reference the faster generator is tested against.
void EngineMoves(const engine::SolitaireGame& game, std::vector<engine::FoundMove>& out);

}  // namespace solver
