/*
 * Deals a solitaire layout that follows from the game number and the loaded definition. Deal fills
 * the piles slot by slot: a hash of the number picks a card, and probing goes on until one is
 * unused and of the pile's class. It then copies the pile settings, applies the definition's
 * swaps, flips and flags in that order, and resets counters, win state and history. NewGame deals
 * and then runs the start events.
 */
#include <cstdlib>

#include "engine/solitaire_game.h"

namespace engine {

namespace {

// The game number drawn for a deal of number 0: four low bytes of the C library's generator,
// seeded with the tick count, the first call giving the lowest byte.
std::uint32_t DrawGameNumber(TickSource& ticks) {
    std::srand(ticks.TickCount());
    std::uint32_t number = 0;
    for (int i = 0; i < 4; ++i) {
        number |= (static_cast<std::uint32_t>(std::rand()) & 0xFF) << (8 * i);
    }
    return number;
}

// Mixes the game number, the card's turn k and the running value c. Number 1 with k 0, c 1001 and
// 52 cards sums to 12 + 0 + 324 = 336, giving index 24. Changing any constant would give existing
// numbers different deals.
std::uint32_t StartIndex(std::uint32_t number, std::uint32_t k, std::uint32_t c,
                         std::uint32_t cardCount) {
    std::uint32_t e = (number + 1000 + 3 * k) % 23;
    e += (k % 2 + k % 3 + k % 5 + k % 7 + k % 11) * (c % 5 + 1);
    for (const std::uint32_t m : {181u, 149u, 107u, 73u, 43u, 17u, 13u, 11u, 7u, 3u, 2u, 5u}) {
        e += c % m;
    }
    return e % cardCount;
}

// The candidates are primes, so one that does not divide the card count shares no factor with it,
// and stepping by it visits every index before repeating. 52 cards take 7; 77 cards take 13.
std::uint32_t ProbeStep(std::uint32_t cardCount) {
    for (const std::uint32_t step : {7u, 11u, 13u, 17u}) {
        if (cardCount % step != 0) {
            return step;
        }
    }
    return 1;
}

}  // namespace

std::uint32_t SolitaireGame::Deal(std::uint32_t gameNumber) {
    if (!hasDefinition_) {
        return 0;
    }
    if (gameNumber == 0) {
        gameNumber = DrawGameNumber(ticks_ != nullptr ? *ticks_ : steadyTicks_);
    }
    const GameDefinition& def = definition_;
    const std::size_t cardCount = def.CardCount();
    const std::size_t pileCount = def.PileCount();

    DiscardRunTimePart();
    cards_.assign(cardCount, CardState{});
    piles_.assign(pileCount, PileState{});

    // The loader has checked that the deal counts add up to the card count and that every deal
    // class has enough cards, so each probe below finds a free card.
    std::vector<bool> used(cardCount, false);
    const auto n = static_cast<std::uint32_t>(cardCount);
    const std::uint32_t step = ProbeStep(n);
    std::size_t pile = 0;
    std::uint16_t slot = 0;
    std::uint32_t c = gameNumber + 1000;
    for (std::uint32_t k = 0; k < n; ++k) {
        // A full pile hands over to the next one that takes cards. The test also catches a first
        // pile with a deal count of 0, since slot starts at 0.
        if (pile < pileCount && def.piles[pile].dealCount == slot) {
            slot = 0;
            do {
                ++pile;
            } while (pile < pileCount && def.piles[pile].dealCount == 0);
        }
        if (pile >= pileCount) {
            break;
        }
        // Signed so that a step below 0 can be seen: with 52 cards and step 7, index 3 goes to -4
        // and wraps to 48.
        std::int64_t index = StartIndex(gameNumber, k, c, n);
        while (used[static_cast<std::size_t>(index)] ||
               def.cards[static_cast<std::size_t>(index)].dealClass != def.piles[pile].dealClass) {
            // Below 0 the probe wraps to the end; the remainder keeps that true for card
            // counts smaller than the step.
            index -= step;
            if (index < 0) {
                index = (index % n + n) % n;
            }
        }
        used[static_cast<std::size_t>(index)] = true;
        CardState& card = cards_[static_cast<std::size_t>(index)];
        card.faceUp = def.piles[pile].dealFaceUp;
        card.movable = 1;
        card.acceptsCards = 0;
        card.pile = static_cast<std::uint16_t>(pile);
        card.position = static_cast<std::int16_t>(slot);
        ++piles_[pile].count;
        ++slot;
        ++c;
    }

    for (std::size_t p = 0; p < pileCount; ++p) {
        const PileDef& source = def.piles[p];
        PileState& state = piles_[p];
        state.x = source.x;
        state.y = source.y;
        state.fanDirection = source.fanDirection;
        state.active = source.active;
        state.dropProgram = source.dropProgram;
        state.pickUpProgram = source.pickUpProgram;
        state.freeAccess = source.freeAccess;
        state.conditionsEnabled = source.conditionsEnabled;
        // A card mark packs two bytes: 0x020C gives rank 12 and suit 2.
        if (source.markKind == kMarkCard) {
            state.markRank = source.mark & 0xFF;
            state.markSuit = source.mark >> 8;
        } else {
            state.markRank = source.mark;
            state.markSuit = 0;
        }
    }
    permissions_ = def.initialPermissions;

    const auto findAt = [&](std::uint16_t p, std::int32_t position) -> CardState* {
        for (CardState& card : cards_) {
            if (card.pile == p && card.position == position) {
                return &card;
            }
        }
        return nullptr;
    };
    // Each placement swaps two cards, so the pile counts stay right. Facing is reset from the new
    // pile, so the flips must come later, and the position-based flags below need the final
    // places.
    for (const FixedPlacement& placement : def.fixedPlacements) {
        CardState* there = findAt(placement.pile, placement.position);
        CardState& wanted = cards_[placement.card];
        if (there == nullptr || there == &wanted) {
            continue;
        }
        there->pile = wanted.pile;
        there->position = wanted.position;
        there->faceUp = def.piles[wanted.pile].dealFaceUp;
        wanted.pile = placement.pile;
        wanted.position = static_cast<std::int16_t>(placement.position);
        wanted.faceUp = def.piles[placement.pile].dealFaceUp;
    }
    // Flips toggle, so a position listed twice ends as it began.
    for (const PilePosition& flip : def.faceFlips) {
        for (CardState& card : cards_) {
            if (card.pile == flip.pile && card.position == flip.position) {
                card.faceUp = card.faceUp != 0 ? 0 : 1;
            }
        }
    }
    // An entry whose position holds no card is passed over.
    for (const PilePosition& entry : def.notMovable) {
        if (CardState* card = findAt(entry.pile, entry.position)) {
            card->movable = 0;
        }
    }
    for (const PilePosition& entry : def.acceptsCards) {
        if (CardState* card = findAt(entry.pile, entry.position)) {
            card->acceptsCards = 1;
        }
    }
    counters_ = def.counters;
    won_ = 0;
    hasRunTimePart_ = true;
    UpdateAcceptsCards(false);
    history_ = History();
    stepActions_.clear();
    return gameNumber;
}

// The second update is needed because the start events run after the one in Deal.
std::uint32_t SolitaireGame::NewGame(std::uint32_t gameNumber) {
    const std::uint32_t number = Deal(gameNumber);
    RunStartEvents();
    UpdateAcceptsCards(false);
    return number;
}

}  // namespace engine
