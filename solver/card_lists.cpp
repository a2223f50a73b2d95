/*
 * Wraps card definitions in the list form that rule programs read, so a drop rule can be tried on
 * two cards alone.
 */
#include "solver/card_lists.h"

namespace solver {

engine::CardList ListOf(std::initializer_list<const engine::CardDef*> cards) {
    engine::CardList list;
    list.Reset(cards.size());
    std::size_t i = 0;
    for (const engine::CardDef* card : cards) {
        list.Set(i++, {card->suit, card->rank});
    }
    return list;
}

bool TakesOnto(const engine::RuleProgram& drop, const engine::CardDef& card,
               const engine::CardDef* top) {
    const engine::CardList lifted = ListOf({&card});
    // An empty pile is passed as an empty list, not as a null pointer.
    const engine::CardList pile = top == nullptr ? engine::CardList() : ListOf({top});
    return engine::RuleMachine::Evaluate(lifted, &pile, drop);
}

}  // namespace solver
