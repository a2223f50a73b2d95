// Positions of the built-in games written as text, a plain breadth-first search to check the
// solver against, and the replay of a winning line on a fresh game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/solitaire_game.h"

namespace solver::testing {

enum GameType : int {
    kFortalis = 0,
    kPenelopesWeb = 1,
    kSelectiveCastle = 2,
    kStreetsAndAlleys = 3,
    kStronghold = 4,
};

void LoadBuiltin(engine::SolitaireGame& game, int type);

// The id of a card written as rank and suit ("10h", "Ks"; suits c d h s are 1 to 4).
std::uint16_t CardId(const engine::SolitaireGame& game, const std::string& text);

// A dealt game with its cards placed as given: one string per pile, bottom card first ("Ac 2c");
// piles not listed are empty. Every card must be named once. baseRank > 0 plays a Selective Castle
// position whose foundations already build from that rank.
void Place(engine::SolitaireGame& game, const std::vector<std::string>& piles, int baseRank = 0);

// Every position reachable through the engine's own moves, compared in full (no canonical form,
// no pruning): true when one of them is won, false when none is, nullopt past the limit.
std::optional<bool> PlainSearchFindsWin(engine::SolitaireGame& game, std::size_t limit);

// Plays the line on a new game restored from the record; true when every move is accepted and
// the game ends won.
bool LineWins(int type, const std::vector<std::uint8_t>& record,
              const std::vector<engine::FoundMove>& line);

}  // namespace solver::testing
