#include "field/layout_loader.h"

#include <algorithm>

namespace field {

void LoadPileViews(const engine::SolitaireGame& game, FieldLayout& layout) {
    layout = FieldLayout{};
    if (!game.HasDefinition()) {
        return;
    }
    const engine::GameDefinition& definition = game.Definition();
    layout.sizeClass = definition.cardSize != 0 ? 1 : 0;
    const std::size_t pileCount = std::min(definition.piles.size(), game.PileCount());
    layout.piles.resize(pileCount);
    for (std::size_t p = 0; p < pileCount; ++p) {
        const engine::PileDef& def = definition.piles[p];
        const engine::PileState& state = game.Pile(static_cast<std::uint16_t>(p));
        PileView& view = layout.piles[p];
        view.x = def.x;
        view.y = def.y;
        view.xMode = def.xMode;
        view.yMode = def.yMode;
        view.fanDirection = def.fanDirection;
        view.markKind = def.markKind;
        view.paintKey = def.paintKey;
        view.reachMode =
            def.reachMode <= 1 ? static_cast<int>(def.reachMode) : static_cast<int>(kFarEdge);
        view.reach = def.reach;
        view.visible = state.active != 0;
        if (view.markKind == kMarkCard) {
            view.markRank = static_cast<int>(state.markRank) - 1;
            view.markSuit = static_cast<int>(state.markSuit) - 1;
        } else if (view.markKind == kMarkIndexed) {
            view.markRank = static_cast<int>(state.markRank & 0xFFFF);
        }
        view.cards.resize(static_cast<std::size_t>(std::max<int>(state.count, 0)));
    }
    // Each card fills the slot its state names; a state outside its pile's count is skipped.
    const std::size_t cardCount = std::min(definition.cards.size(), game.CardCount());
    for (std::size_t c = 0; c < cardCount; ++c) {
        const engine::CardState& state = game.Card(static_cast<std::uint16_t>(c));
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
