/*
 * Lists a position's moves by two routes that build the same list: card moves by ascending card id
 * and then destination pile, followed by the taps by pile. One route puts each question to the
 * game itself. The other first rebuilds the piles' card lists from where the cards say they lie,
 * turns the entries into codes and puts the rules to the tables. The lists are scratch, refilled
 * on each call, while the tables and the list of piles worth tapping last as long as the
 * generator.
 */
#include "solver/move_generator.h"

namespace solver {

namespace {

// The mark kind comes from the definition, so during play the answer for a pile changes only with
// its card count. Such a pile takes no card in Generate, yet a tap on it can still count.
bool EmptyUnmarked(const engine::SolitaireGame& game, std::uint16_t pile) {
    return game.Pile(pile).count == 0 &&
           game.Definition().piles[pile].markKind == engine::kMarkNone;
}

// The taps of the position, pile by pile.
void Taps(const engine::SolitaireGame& game, const std::vector<bool>* tappable,
          std::vector<engine::FoundMove>& out) {
    const engine::GameDefinition& def = game.Definition();
    for (std::uint16_t pile = 0; pile < game.PileCount(); ++pile) {
        // Without a list of tappable piles each active pile is asked, which keeps the reference
        // route independent of the shortcut.
        if (game.Pile(pile).active == 0 || (tappable != nullptr && !(*tappable)[pile])) {
            continue;
        }
        // CanTap refuses an empty pile that shows nothing, but a tap on it still fires its event.
        if (game.CanTap(pile) ||
            (EmptyUnmarked(game, pile) && game.CheckConditions(def.piles[pile].emptyTapEvent))) {
            // A tap is written as a move whose source is a pile, not a card; kAny as the
            // destination tells the two apart.
            out.push_back({pile, engine::kAny});
        }
    }
}

}  // namespace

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
    Taps(game, nullptr, out);
}

MoveGenerator::MoveGenerator(const engine::SolitaireGame& game, std::size_t tableAllowance)
    : tables_(game, tableAllowance), tappable_(game.PileCount(), false), piles_(game.PileCount()) {
    const engine::GameDefinition& def = game.Definition();
    const std::vector<bool> never = EventsThatNeverFire(def);
    const auto canFire = [&](std::uint16_t event) {
        // An event number past the end of the list counts as one that can fire, so the pile is
        // still asked in full.
        return event >= never.size() || !never[event];
    };
    for (std::size_t pile = 0; pile < tappable_.size(); ++pile) {
        // Worked out once from the definition, so it holds for each later position of the same
        // game.
        tappable_[pile] =
            canFire(def.piles[pile].tapEvent) || canFire(def.piles[pile].emptyTapEvent);
    }
}

void MoveGenerator::Generate(const engine::SolitaireGame& game,
                             std::vector<engine::FoundMove>& out) {
    out.clear();
    const auto pileCount = static_cast<std::uint16_t>(game.PileCount());
    const auto cards = game.Cards();
    for (std::uint16_t pile = 0; pile < pileCount; ++pile) {
        // Slots start as kAny, so a position that no card claims stays recognisable as a gap. A
        // negative count gives an empty list.
        piles_[pile].assign(static_cast<std::size_t>(std::max<int>(0, game.Pile(pile).count)),
                            engine::kAny);
    }
    for (std::size_t id = 0; id < cards.size(); ++id) {
        const engine::CardState& card = cards[id];
        if (card.pile < pileCount && card.position >= 0 &&
            static_cast<std::size_t>(card.position) < piles_[card.pile].size()) {
            piles_[card.pile][static_cast<std::size_t>(card.position)] =
                static_cast<std::uint16_t>(id);
        }
    }
    // The code of the entry `fromTop` places under the top of a pile, the terminator past it.
    const auto codeAt = [&](std::uint16_t pile, std::size_t fromTop) {
        // With three cards, fromTop 0 reads slot 2 and fromTop 3 gives the terminator. The size
        // test comes first because the unsigned subtraction would wrap.
        const std::vector<std::uint16_t>& p = piles_[pile];
        if (fromTop >= p.size() || p[p.size() - 1 - fromTop] == engine::kAny) {
            return RuleTables::kTerminator;
        }
        const std::uint16_t id = p[p.size() - 1 - fromTop];
        return tables_.CodeOf(cards[id], id);
    };
    // A single any-to-any permission allows every pair of piles, so the inner loop can skip the
    // lookup.
    const bool anyToAny =
        game.Permissions().size() == 1 &&
        game.Permissions()[0] == engine::MovePermission{engine::kAny, engine::kAny};
    for (std::uint16_t card = 0; card < cards.size(); ++card) {
        const engine::CardState& state = cards[card];
        if (state.movable == 0 || state.pile >= pileCount) {
            continue;
        }
        const std::uint16_t s = state.pile;
        const engine::PileState& source = game.Pile(s);
        // The number of cards above this one, which move along with it: position 2 in a pile of
        // five gives 2.
        const std::size_t depth = piles_[s].size() - 1 - static_cast<std::size_t>(state.position);
        if (source.active == 0 || (depth > 0 && source.fanDirection == engine::kFanStacked)) {
            continue;
        }
        // List A is the run from the pile's top down to the card.
        const std::uint32_t a0 = codeAt(s, 0);
        const std::uint32_t a1 = depth == 0 ? RuleTables::kTerminator : codeAt(s, 1);
        // The first entry of what stays behind, or the terminator when the card is the pile's
        // bottom.
        const std::uint32_t below = codeAt(s, depth + 1);
        // The lift does not depend on the destination, so it is settled once, before the loop over
        // the piles.
        if (!tables_.Answer(game, source.pickUpProgram, a0, a1, below, card, true, 0)) {
            continue;
        }
        for (std::uint16_t pile = 0; pile < pileCount; ++pile) {
            const engine::PileState& target = game.Pile(pile);
            if (pile == s || target.active == 0) {
                continue;
            }
            // A pile that holds cards is ruled by its top card's flag; an empty one must have a
            // mark to take anything.
            if (target.count > 0) {
                const std::uint16_t top = piles_[pile].back();
                if (top == engine::kAny || cards[top].acceptsCards == 0) {
                    continue;
                }
            } else if (EmptyUnmarked(game, pile)) {
                continue;
            }
            if ((anyToAny || game.PermissionAllows(s, pile)) &&
                tables_.Answer(game, target.dropProgram, a0, a1, codeAt(pile, 0), card, false,
                               pile)) {
                out.push_back({card, pile});
            }
        }
    }
    Taps(game, &tappable_, out);
}

}  // namespace solver
