#include "solver/learned_rules.h"

#include <algorithm>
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
    bool operator==(const Origin&) const = default;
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

struct Kept {
    Origin origin;
    LearnedRules rules;
};

}  // namespace

LearnedRules LearnedRulesFor(const engine::SolitaireGame& game, std::size_t tableAllowance) {
    thread_local std::unique_ptr<Kept> kept;
    Origin origin = OriginOf(game, tableAllowance);
    if (kept == nullptr || !(kept->origin == origin)) {
        kept.reset();  // the old tables go before the new ones grow
        kept = std::make_unique<Kept>(
            Kept{std::move(origin),
                 {std::make_shared<RuleTables>(game, tableAllowance),
                  std::make_shared<SafeMoves>(game), std::make_shared<MoveOrder>(game)}});
    }
    return kept->rules;
}

}  // namespace solver
