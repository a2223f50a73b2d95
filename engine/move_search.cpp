/*
 * Numbers the moves open to the player and returns the one with a given number. Card moves and
 * taps share one running counter, and tapsFirst decides which kind is counted first, so asking for
 * n = 0, 1, 2 and so on lists them until the answer is false. The numbering holds only while the
 * game state stays the same.
 */
#include "engine/solitaire_game.h"

namespace engine {

// Raises counter for each open tap it passes, so after a miss FindMove can go on numbering from
// there. With n = 1, counter 0 and open taps on piles 2 and 5, pile 2 is passed and pile 5
// returned.
bool SolitaireGame::FindTap(std::uint32_t n, std::uint32_t& counter, FoundMove& move) const {
    if (!hasRunTimePart_) {
        return false;
    }
    for (std::size_t pile = 0; pile < piles_.size(); ++pile) {
        const auto id = static_cast<std::uint16_t>(pile);
        std::uint16_t event = 0;
        if (!TapEvent(id, event) || !CheckConditions(event) || !LimitOpen(event)) {
            continue;
        }
        if (counter == n) {
            // In a tap the first field is a pile number, not a card, and kAny as the second tells
            // the two apart.
            move = {id, kAny};
            return true;
        }
        ++counter;
    }
    return false;
}

bool SolitaireGame::FindMove(std::uint32_t n, bool tapsFirst, FoundMove& move) const {
    if (!hasRunTimePart_) {
        return false;
    }
    std::uint32_t counter = 0;
    if (tapsFirst && FindTap(n, counter, move)) {
        return true;
    }
    // The search changes nothing, so each pile's top card and list are built once.
    const std::size_t pileCount = piles_.size();
    for (std::size_t pile = 0; pile < pileCount; ++pile) {
        topCards_[pile] = kAny;
        PileList(static_cast<std::uint16_t>(pile), pileLists_[pile]);
    }
    for (std::size_t id = 0; id < cards_.size(); ++id) {
        const CardState& card = cards_[id];
        if (card.pile < pileCount && card.position + 1 == piles_[card.pile].count) {
            topCards_[card.pile] = static_cast<std::uint16_t>(id);
        }
    }
    // Moves of top cards get the lower numbers; runs starting deeper in a pile follow in the
    // second pass.
    for (const bool topCardsOnly : {true, false}) {
        for (std::size_t id = 0; id < cards_.size(); ++id) {
            const CardState& card = cards_[id];
            const std::uint16_t source = card.pile;
            if (card.movable == 0 || source >= pileCount || piles_[source].active == 0) {
                continue;
            }
            const bool isTop = topCards_[source] == id;
            if (topCardsOnly != isTop || (!isTop && piles_[source].fanDirection == kFanStacked)) {
                continue;
            }
            const auto cardId = static_cast<std::uint16_t>(id);
            // These lists serve every target below, so nothing in the target loop may refill
            // scratchA_.
            RunList(cardId, scratchA_);
            RestList(cardId, scratchB_);
            if (!EvaluateProgram(piles_[source].pickUpProgram, scratchA_, &scratchB_)) {
                continue;
            }
            for (std::size_t target = 0; target < pileCount; ++target) {
                if (target == source) {
                    continue;
                }
                if (piles_[target].count > 0) {
                    const std::uint16_t top = topCards_[target];
                    if (top == kAny || cards_[top].acceptsCards == 0) {
                        continue;
                    }
                } else if (definition_.piles[target].markKind == kMarkNone) {
                    continue;
                }
                const auto pile = static_cast<std::uint16_t>(target);
                if (!PermissionAllows(source, pile) ||
                    !EvaluateProgram(piles_[target].dropProgram, scratchA_, &pileLists_[target])) {
                    continue;
                }
                if (counter == n) {
                    move = {cardId, pile};
                    return true;
                }
                ++counter;
            }
        }
    }
    return !tapsFirst && FindTap(n, counter, move);
}

}  // namespace engine
