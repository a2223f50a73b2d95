// A game played from fuzz input: each step takes an action byte and its arguments (deal, move,
// tap, automatic events, undo, the move search, a save/restore round trip ...). Cards and piles
// run a little past the game's ranges so that refusals are played too.
#pragma once

#include <cstdint>
#include <vector>

#include "bytes/byte_io.h"
#include "engine/solitaire_game.h"

namespace fuzz {

// Plays until the input ends (at most a few hundred steps). Stops the run when a save and
// restore does not give back the same game.
void PlayScript(engine::SolitaireGame& game, byte_io::ByteReader& in);

// A script that takes every kind of step, for the seed corpora.
std::vector<std::uint8_t> SampleScript();

}  // namespace fuzz
