// What searches learn of a game's rules and keep for the next search on the same thread: the
// rule programs' answers, the shapes behind the forced moves and the move order's foundation
// sequences. Learning them is most of the work of an easy deal (running the programs over every
// pair of cards that matters), and a batch of deals, or the game's solves after each move, all
// ask the same. Everything in them is exact, so a search that starts with them reaches the same
// results, only sooner.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/solitaire_game.h"
#include "solver/move_order.h"
#include "solver/rule_tables.h"
#include "solver/safe_moves.h"

namespace solver {

struct LearnedRules {
    std::shared_ptr<RuleTables> tables;
    std::shared_ptr<SafeMoves> safe;
    std::shared_ptr<MoveOrder> order;
};

// This thread's learned rules for the game, kept from the last search when it played the same
// definition from the same card flags and move permissions with the same table allowance, made
// afresh otherwise. A search holds on to what it was given, so a later call cannot pull them
// from under it.
LearnedRules LearnedRulesFor(const engine::SolitaireGame& game, std::size_t tableAllowance);

}  // namespace solver
