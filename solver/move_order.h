// The order in which the search tries a position's moves: the moves that bring the next
// foundation cards nearer first. It changes only how soon a win is found, never the verdict.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/solitaire_game.h"

namespace solver {

// What a position's value, the best-first order, counts: each card home brings it a move nearer
// the win; each card lying above one of its level or lower (which goes home no later) likely
// needs one move more; each card above a pile's nearest card that a foundation takes next must
// move before that card can go home; a space makes room. Where the foundations fix no order yet,
// every level is 0 and every card above another counts: a position that has yet to choose its
// order looks no better than it is. The weights change only which win is found first, never a
// verdict; weights that find most wins on one deal miss others, so the passes use several.
struct ValueWeights {
    int home = 16;           // per card on a foundation
    int blocking = 1;        // per card above a card of a lower level
    int coveringWanted = 2;  // per card above a pile's nearest wanted card
    int space = 1;           // per empty pile
};

class MoveOrder {
  public:
    explicit MoveOrder(const engine::SolitaireGame& game);

    // Sorts moves most promising first, ties kept in the order given. Game is the game or the
    // search's Position, which answers the same queries.
    template <class Game>
    void Order(const Game& game, std::vector<engine::FoundMove>& moves);
    // How near the position looks to a win under the weights; higher is nearer.
    template <class Game>
    int Value(const Game& game, const ValueWeights& weights);
    // Whether the foundations have yet to fix the order they take the cards in: every card they
    // could take starts a foundation, so the first move onto one chooses the order.
    template <class Game>
    bool OrderOpen(const Game& game);

  private:
    // What a pile outside the foundations holds that matters to the order.
    struct PileSummary {
        std::int32_t count = 0;
        std::int32_t wantedDepth = INT32_MAX;  // how deep under the top the nearest wanted card is
        std::int32_t lowestLevel = INT32_MAX;
        std::int32_t lowestUnderTop = INT32_MAX;  // the lowest level under the top card
        std::int32_t blocking = 0;                // cards lying above a card of a lower level
    };

    // The cards a foundation's drop program takes onto top (engine::kAny: onto an empty pile).
    const std::vector<std::uint16_t>& Takes(const engine::GameDefinition& def,
                                            std::uint16_t program, std::uint16_t top);
    // Per card, its place in the foundation sequence it belongs to under the foundations'
    // present rules: 0 for the cards they start with, one more for each card taken before it.
    template <class Game>
    const std::vector<std::int32_t>& Levels(const Game& game);
    template <class Game>
    void Summarize(const Game& game);
    // Fills in the summary of a pile outside the foundations from its cards, bottom first.
    template <class CardAt>
    void SummarizePile(PileSummary& pile, CardAt cardAt) const;
    template <class Game>
    int Score(const Game& game, const engine::FoundMove& move) const;

    // Per pile, whether the win does not need it empty (a foundation). This and wanted_ are read
    // for every card of every position: bytes rather than bits.
    std::vector<std::uint8_t> goalPiles_;
    std::vector<std::uint16_t> goals_;
    // takes_[program][top + 1], filled on first use.
    std::vector<std::vector<std::vector<std::uint16_t>>> takes_;
    std::vector<std::vector<bool>> known_;
    std::vector<std::uint16_t> goalIndex_;  // per pile: its index in goals_, or engine::kAny
    // The levels per state of the foundations (their drop programs and bottom cards). Most
    // positions keep the state of the one before, so lastFoundationState_ keeps the state level_
    // belongs to and the map is searched only when it changes.
    std::map<std::vector<std::uint16_t>, std::vector<std::int32_t>> levels_;
    std::vector<std::uint16_t> foundationState_;
    std::vector<std::uint16_t> lastFoundationState_;
    const std::vector<std::int32_t>* level_ = nullptr;
    std::vector<std::uint8_t> wanted_;
    std::vector<PileSummary> piles_;
    std::vector<std::vector<std::uint16_t>> stacks_;  // the game's card ids per pile, bottom first
    int home_ = 0;
    // A move's score and its place in the order given, which breaks ties.
    struct ScoredMove {
        int score = 0;
        std::size_t given = 0;
        engine::FoundMove move;
    };
    std::vector<ScoredMove> scores_;
};

}  // namespace solver
