#include "solver/learned_rules.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace solver {

namespace {

// What the learned rules were made from: the definition, and what SafeMoves and the piles'
// interchangeability read of the position they start from.
struct Origin {
    engine::GameDefinition definition;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> cardFlags;  // face up, movable
    std::vector<engine::MovePermission> permissions;
    std::size_t tableAllowance = 0;
};

Origin OriginOf(const engine::SolitaireGame& game, std::size_t tableAllowance) {
    Origin origin{game.Definition(),
                  {},
                  {game.Permissions().begin(), game.Permissions().end()},
                  tableAllowance};
    for (const engine::CardState& card : game.Cards()) {
        origin.cardFlags.emplace_back(card.faceUp, card.movable);
    }
    return origin;
}

// Compared in place: most searches find the rules they were made for, and copying the
// definition only to compare it would be wasted.
bool CameFrom(const Origin& origin, const engine::SolitaireGame& game, std::size_t tableAllowance) {
    return origin.tableAllowance == tableAllowance && origin.definition == game.Definition() &&
           std::ranges::equal(origin.permissions, game.Permissions()) &&
           std::ranges::equal(origin.cardFlags, game.Cards(),
                              [](const auto& flags, const engine::CardState& card) {
                                  return flags.first == card.faceUp && flags.second == card.movable;
                              });
}

struct Kept {
    Origin origin;
    LearnedRules rules;
};

}  // namespace

LearnedRules LearnedRulesFor(const engine::SolitaireGame& game, std::size_t tableAllowance) {
    thread_local std::unique_ptr<Kept> kept;
    if (kept == nullptr || !CameFrom(kept->origin, game, tableAllowance)) {
        kept.reset();  // the old tables go before the new ones grow
        kept = std::make_unique<Kept>(
            Kept{OriginOf(game, tableAllowance),
                 {std::make_shared<RuleTables>(game, tableAllowance),
                  std::make_shared<SafeMoves>(game), std::make_shared<MoveOrder>(game)}});
    }
    return kept->rules;
}

}  // namespace solver
