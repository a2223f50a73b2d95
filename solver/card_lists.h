// Card lists built from card definitions, for asking a rule program about cards wherever they
// lie.
#pragma once

#include <initializer_list>

#include "engine/solitaire_game.h"

namespace solver {

// The cards as a list, entry 0 first.
engine::CardList ListOf(std::initializer_list<const engine::CardDef*> cards);

// Whether a drop program takes the card alone onto a pile whose top is `top` (null: an empty
// pile), reading nothing but these two cards.
bool TakesOnto(const engine::RuleProgram& drop, const engine::CardDef& card,
               const engine::CardDef* top);

}  // namespace solver
