#include "field/layout_loader.h"

#include <algorithm>

namespace field {
namespace {

// A card mark's rank or suit word (1-based, 0 for any) as the field keeps it: 0-based, -1 for
// any. A word beyond the byte the game stores counts as any.
int CardMarkPart(std::uint32_t word) {
    return word >= 1 && word <= 0xFF ? static_cast<int>(word) - 1 : -1;
}

// The reach mode as the placement the field measures the reach with: 0 from the start (the
// reach in pixels), 1 proportional, any other mode from the far edge (Parts 1.2, 2.1).
engine::PlacementMode ReachPlacement(std::uint8_t reachMode) {
    return reachMode <= engine::kPlaceProportional ? static_cast<engine::PlacementMode>(reachMode)
                                                   : engine::kPlaceFromEnd;
}

}  // namespace

void LoadPileViews(const engine::SolitaireGame& game, FieldLayout& layout) {
    if (!game.HasDefinition()) {
        layout = FieldLayout{};
        return;
    }
    LoadPileViews(game.Definition(), game.Piles(), game.Cards(), layout);
}

void LoadPileViews(const engine::GameDefinition& definition,
                   std::span<const engine::PileState> piles,
                   std::span<const engine::CardState> cards, FieldLayout& layout) {
    layout = FieldLayout{};
    layout.sizeClass = definition.cardSize != 0 ? 1 : 0;
    const std::size_t pileCount = std::min(definition.piles.size(), piles.size());
    layout.piles.resize(pileCount);
    for (std::size_t p = 0; p < pileCount; ++p) {
        const engine::PileDef& def = definition.piles[p];
        const engine::PileState& state = piles[p];
        PileView& view = layout.piles[p];
        view.x = def.x;
        view.y = def.y;
        view.xMode = static_cast<engine::PlacementMode>(def.xMode);
        view.yMode = static_cast<engine::PlacementMode>(def.yMode);
        view.fanDirection = static_cast<engine::FanDirection>(def.fanDirection);
        view.markKind = static_cast<engine::MarkKind>(def.markKind);
        view.paintKey = def.paintKey;
        view.reachMode = ReachPlacement(def.reachMode);
        view.reach = def.reach;
        view.visible = state.active != 0;
        if (view.markKind == engine::kMarkCard) {
            view.markRank = CardMarkPart(state.markRank);
            view.markSuit = CardMarkPart(state.markSuit);
        } else if (view.markKind == engine::kMarkIndexed) {
            view.markRank = static_cast<int>(state.markRank & 0xFFFF);
        }
        view.cards.resize(static_cast<std::size_t>(std::max<int>(state.count, 0)));
    }
    // Each card fills the slot its state names; a state outside its pile's count is skipped.
    const std::size_t cardCount = std::min(definition.cards.size(), cards.size());
    for (std::size_t c = 0; c < cardCount; ++c) {
        const engine::CardState& state = cards[c];
        if (state.pile >= layout.piles.size()) {
            continue;
        }
        PileView& pile = layout.piles[state.pile];
        if (state.position < 0 || state.position >= pile.Count()) {
            continue;
        }
        CardView& view = pile.cards[static_cast<std::size_t>(state.position)];
        view.id = static_cast<std::uint16_t>(c);
        view.suit = definition.cards[c].suit - 1;
        view.rank = definition.cards[c].rank - 1;
        view.faceUp = state.faceUp != 0;
    }
}

}  // namespace field
