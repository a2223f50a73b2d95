// The visited-table key of a position: an exact, fixed-size encoding of everything in the
// run-time part that can decide the rest of the game, in a canonical form in which piles that
// the definition treats alike are interchangeable.
//
// Left out, because no rule reads them: the history, pile positions on screen, and the
// accepts-cards flags of piles without free access (the automatic scan always leaves them equal
// to "is the top card").
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/solitaire_game.h"

namespace solver {

// Groups of piles that can be permuted without changing what can happen: the same static
// rules (mark kind, fan, free access, tap and after-drop events), no change record or move
// permission naming them, and every event's conditions unchanged by exchanging any two of
// them. Exchanging two such piles with all their cards and their dynamic state therefore maps
// every line of play onto a line of play. Every pile is in exactly one group, lowest pile first.
std::vector<std::vector<std::uint16_t>> InterchangeablePiles(const engine::SolitaireGame& game);

// What the rules can read of a pile besides its cards and the events can change.
struct PileDynamic {
    std::uint8_t active = 0;
    std::uint8_t conditionsEnabled = 0;
    std::uint16_t dropProgram = 0;
    std::uint16_t pickUpProgram = 0;
    std::uint32_t markRank = 0;
    std::uint32_t markSuit = 0;
    bool operator==(const PileDynamic&) const = default;
};

inline PileDynamic DynamicOf(const engine::PileState& pile) {
    return {pile.active,        pile.conditionsEnabled, pile.dropProgram,
            pile.pickUpProgram, pile.markRank,          pile.markSuit};
}

class StateKey {
  public:
    // Sets the layout up for the game's definition and current permissions.
    explicit StateKey(const engine::SolitaireGame& game);

    // 64-bit words per key.
    std::size_t Words() const { return words_; }
    // Writes the key of the game's current position into out (Words() words). False when the
    // position cannot be encoded (more distinct pile or rule states than the key has room for,
    // or broken card invariants).
    bool Encode(const engine::SolitaireGame& game, std::uint64_t* out);

  private:
    struct PileContent {
        std::uint32_t dynamic = 0;
        std::vector<std::uint16_t> cards;  // bottom to top
    };

    bool PileDynamicId(std::uint16_t pile, const engine::PileState& state, std::uint32_t& id);
    bool RuleStateId(const engine::SolitaireGame& game, std::uint32_t& id);

    std::size_t cardBits_ = 0;
    std::size_t countBits_ = 0;
    std::size_t words_ = 0;
    std::vector<std::vector<std::uint16_t>> groups_;
    std::vector<PileContent> contents_;
    std::vector<std::uint16_t> order_;

    // Exact interning of the parts that rarely change; their ids are small numbers in the key.
    std::vector<PileDynamic> pileDynamics_;
    std::vector<std::uint32_t> lastDynamic_;  // per pile, the id it had last time
    std::map<std::vector<std::uint32_t>, std::uint32_t> ruleStates_;
    std::vector<std::uint32_t> scratch_;
    std::vector<engine::MovePermission> startPermissions_;
    std::vector<engine::RuleCounter> startCounters_;
};

}  // namespace solver
