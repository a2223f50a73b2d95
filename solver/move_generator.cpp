#include "solver/move_generator.h"

namespace solver {

void EngineMoves(const engine::SolitaireGame& game, std::vector<engine::FoundMove>& out) {
    out.clear();
    const auto pileCount = static_cast<std::uint16_t>(game.PileCount());
    const auto cardCount = static_cast<std::uint16_t>(game.CardCount());
    for (std::uint16_t card = 0; card < cardCount; ++card) {
        const engine::CardState& state = game.Card(card);
        const engine::PileState& source = game.Pile(state.pile);
        if (state.movable == 0 || state.pile >= pileCount || source.active == 0) {
            continue;
        }
        // The move search lifts a card from under the top only where the pile is fanned.
        const bool top = state.position + 1 == source.count;
        if ((!top && source.fanDirection == engine::kFanStacked) || !game.CanPickUp(card)) {
            continue;
        }
        for (std::uint16_t pile = 0; pile < pileCount; ++pile) {
            if (game.Pile(pile).active != 0 && game.CanDrop(card, pile)) {
                out.push_back({card, pile});
            }
        }
    }
    const engine::GameDefinition& def = game.Definition();
    for (std::uint16_t pile = 0; pile < pileCount; ++pile) {
        if (game.Pile(pile).active == 0) {
            continue;
        }
        // CanTap refuses an empty pile that shows nothing, but a tap on it still fires its event.
        const bool emptyUnmarked =
            game.Pile(pile).count == 0 && def.piles[pile].markKind == engine::kMarkNone;
        if (game.CanTap(pile) ||
            (emptyUnmarked && game.CheckConditions(def.piles[pile].emptyTapEvent))) {
            out.push_back({pile, engine::kAny});
        }
    }
}

}  // namespace solver
