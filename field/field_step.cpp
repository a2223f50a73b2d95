/*
 * Translates the engine's change records into display steps and carries them out on the field's
 * pile copies. MakeFieldStep builds a step; a move is then resolved by PlaceOfMove and done by
 * MoveCardViews, while the other kinds go through ApplyStep. Ranges are worked out with the
 * engine's own range functions from the number of cards a copy holds at that moment, so steps must
 * be resolved and applied one after another in the engine's order, or they pick different cards.
 */
#include "field/field_step.h"

#include <algorithm>
#include <utility>

namespace field {

std::optional<FieldStep> MakeFieldStep(const engine::ChangeRecord& change,
                                       const std::vector<PileView>& piles) {
    FieldStep step;
    step.pile = change.pile;
    if (change.kind == engine::kChangeMoveCards) {
        step.kind = kStepMove;
        step.rangeMode = change.rangeMode;
        step.rangeStart = change.rangeStart;
        step.rangeCount = change.rangeCount;
        step.destinationOrFaceUp = change.targetPile;
        step.insertMode = change.insertMode;
        step.insertArgument = change.insertArgument;
        return step;
    }
    // Face-up is the one card property that shows; a record for another falls through to the next
    // test and yields no step.
    if (change.kind == engine::kChangeCardProperty && change.property == engine::kCardFaceUp) {
        step.kind = kStepTurn;
        step.rangeMode = change.rangeMode;
        step.rangeStart = change.rangeStart;
        step.rangeCount = change.rangeCount;
        step.destinationOrFaceUp = change.value;
        return step;
    }
    if (change.kind != engine::kChangePileProperty) {
        return std::nullopt;
    }
    switch (change.property) {
        case engine::kPileActive:
            step.kind = kStepShow;
            step.value = change.value;
            return step;
        case engine::kPileReverse:
            step.kind = kStepReverse;
            return step;
        case engine::kPileShuffle:
            step.kind = kStepShuffle;
            step.value = change.value;
            return step;
        case engine::kPileMark: {
            step.kind = kStepMark;
            // Only card and indexed marks change what an empty pile shows; a pile the field does
            // not have counts as a plain one.
            const engine::MarkKind markKind =
                change.pile < piles.size() ? piles[change.pile].markKind : engine::kMarkPlain;
            if (markKind == engine::kMarkIndexed) {
                step.markRank = change.value;
                step.markChanges = true;
            } else if (markKind == engine::kMarkCard) {
                // The low byte holds rank + 1 and the high byte suit + 1, so 0x0302 gives rank 1
                // and suit 2, and a zero byte gives -1.
                step.markRank = (change.value & 0xFF) - 1;
                step.markSuit = (change.value >> 8) - 1;
                step.markChanges = true;
            }
            return step;
        }
        default:
            return std::nullopt;
    }
}

engine::CardSpan SelectCards(const FieldStep& step, int count) {
    return engine::CardsIn(engine::RangeOf(step.rangeMode, step.rangeStart, step.rangeCount, count),
                           count);
}

MovePlace PlaceOfMove(const FieldStep& step, const std::vector<PileView>& piles) {
    const std::uint16_t destination = step.destinationOrFaceUp;
    if (step.pile >= piles.size() || destination >= piles.size()) {
        // The empty place has number 0, which MoveCardViews refuses, so an unknown pile moves
        // nothing.
        return {};
    }
    const int count = piles[step.pile].Count();
    const engine::PositionRange range =
        engine::RangeOf(step.rangeMode, step.rangeStart, step.rangeCount, count);
    const engine::CardSpan cards = engine::CardsIn(range, count);
    // Within one pile the picked cards no longer count: taking 3 of 10 leaves 7, and the insert
    // position is reckoned from those 7.
    const int left = piles[destination].Count() - (destination == step.pile ? cards.number : 0);
    return {cards.first, cards.number,
            engine::InsertPosition(step.insertMode, step.insertArgument, left, range)};
}

bool MoveCardViews(std::vector<PileView>& piles, int source, int start, int n, int destination,
                   int at) {
    const int pileCount = static_cast<int>(piles.size());
    // All checks come before the first change, so a refused move leaves both piles whole.
    if (n <= 0 || source < 0 || source >= pileCount || destination < 0 ||
        destination >= pileCount || start < 0 || start + n > piles[source].Count() || at < 0 ||
        at > piles[destination].Count()) {
        return false;
    }
    std::vector<CardView>& from = piles[source].cards;
    // The block is copied out before the erase, which destroys the originals and may shift the
    // very vector that receives them.
    std::vector<CardView> block(from.begin() + start, from.begin() + start + n);
    from.erase(from.begin() + start, from.begin() + start + n);
    std::vector<CardView>& to = piles[destination].cards;
    // Moving 3 cards within a pile of 10 to index 9 passes the check above, but only 7 cards
    // remain, so the block goes in at 7.
    at = std::min(at, static_cast<int>(to.size()));  // a move within one pile that shrank it
    to.insert(to.begin() + at, block.begin(), block.end());
    return true;
}

bool ApplyStep(const FieldStep& step, std::vector<PileView>& piles) {
    if (step.pile >= piles.size() || step.kind == kStepMove) {
        return false;
    }
    PileView& pile = piles[step.pile];
    switch (step.kind) {
        case kStepTurn: {
            const engine::CardSpan cards = SelectCards(step, pile.Count());
            for (int i = cards.first; i < cards.first + cards.number; ++i) {
                pile.cards[static_cast<std::size_t>(i)].faceUp = step.destinationOrFaceUp != 0;
            }
            return true;
        }
        case kStepShow:
            pile.visible = step.value != 0;
            return true;
        case kStepReverse:
            std::reverse(pile.cards.begin(), pile.cards.end());
            return true;
        case kStepMark:
            // A mark that does not show on this pile still counts as applied.
            if (step.markChanges) {
                pile.markRank = step.markRank;
                pile.markSuit = step.markSuit;
            }
            return true;
        case kStepShuffle: {
            // The order depends only on the step k and the count, with no randomness. For k = 3
            // and cards A B C D E, positions 0 to 4 swap with 3, 1, 4, 2 and 0, giving C B A E D.
            // An empty pile skips the loop, so the remainder by zero is never taken.
            const int count = pile.Count();
            for (int i = 0; i < count; ++i) {
                const int j = static_cast<int>(step.value) * (i + 1) % count;
                std::swap(pile.cards[static_cast<std::size_t>(i)],
                          pile.cards[static_cast<std::size_t>(j)]);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace field
