// Moves the search may take without branching, and moves it may leave out, for positions whose
// rules have the shape the argument below needs. The shape is checked by running the programs
// in force over every pair of cards, once for each state of the pile rules met, so rules of
// another shape simply get no such moves.
//
// The shape: tableau piles (those the win needs empty) let only single cards be lifted and take
// a card onto their top by the two cards alone; foundations take, when empty, only cards of one
// base rank (or nothing), and otherwise only the next card of their top card's suit, each rank
// followed by one rank, so that the base rank starts a sequence through all ranks (King to Ace
// where a foundation wraps round); every event that can still fire only declares the win (an
// event stays silent for good once one of its conditions names a pile whose conditions are off
// and no change turns them on), and no tap can fire; every card is face up and the only one of
// its suit and rank. A card's place is the position of its rank in the foundation sequence.
//
// Let h be the highest place such that every card of place h or lower lies on a foundation, and
// q the highest place (0 always qualifies) such that every card a tableau pile would take onto a
// card of place q or lower is of place q or lower and of place h or lower. Call S the cards of
// place q or lower that lie on a foundation. Where the foundations build from the lowest rank, q
// is h + 1. Where they wrap round (Selective Castle), a base card takes cards of the last place,
// so q stays 0 until the end: a card of the last place may need a base card brought back to lie
// on, which the next card of its suit going home would rule out. Rules under which nothing is
// ever forced or left out count as without the shape.
//
// 1. No card of S ever has to come back off its foundation. Drop every move of the cards of S
//    from a winning line. Only cards of S can come to lie on a card of S brought back (they are
//    of place q or lower and h or lower, so on a foundation), and the cards below one of S on its
//    foundation are of S too. So every other move stays legal: its card never lay under a card of
//    S, the piles it moves from and to are the same or emptier, and the foundation card it builds
//    on lies where the line had it. The line still wins and is no longer. So such moves are left
//    out.
// 2. A card c that can go to its foundation goes there at once when the card it goes onto is of S
//    (or it goes onto an empty foundation) and every card a tableau pile would take onto c is of
//    place q or lower and of place h + 1 or lower.
//    a. Where all those cards are of place h or lower, so of S: by 1, no card is ever put on c
//       while it stays out. So a line from the position with c out can be followed from the
//       position with c home, leaving out c's own moves: the others find the same or emptier
//       piles, the card c goes onto stays (it is of S), and nothing builds on c's foundation until
//       c is there (only c fits on its top). The line reaches the win and is shorter. Onto an
//       empty foundation this needs the foundations interchangeable: another base card the line
//       puts on "c's" foundation then takes another empty one, the same position.
//    b. Otherwise some are of place h + 1. Those on a foundation are of S and stay there by 1.
//       Each of the others goes home by a whenever it can be lifted (the cards it takes are of
//       place h or lower, the card it goes onto is of place h), so a winning line can be changed,
//       card by card at the first moment each can be lifted, into one no longer in which each goes
//       home then and never moves otherwise. In that line no card is ever put on c either, and
//       the argument of a holds.
// Both steps make a winning line no longer, so by induction on its length the search that takes
// forced moves and leaves out needless ones still finds a win wherever there is one.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/solitaire_game.h"

namespace solver {

class SafeMoves {
  public:
    explicit SafeMoves(const engine::SolitaireGame& game);

    // The position queries below take the game or the search's Position, which answers them
    // under the same names.

    // Whether the rules in force have the shape; without it nothing is forced or left out.
    // HomeRank, Forced and LeaveOutNeedless answer for the rules of the last call.
    template <class Game>
    bool Apply(const Game& game);
    // h above for the game's position.
    template <class Game>
    int HomeRank(const Game& game);
    // A move to take without branching, if the position has one.
    template <class Game>
    bool Forced(const Game& game, int homeRank, engine::FoundMove& move) const;
    // The same for the top card of the one pile, which Forced tries in pile order.
    template <class Game>
    bool ForcedFrom(const Game& game, int homeRank, std::uint16_t pile,
                    engine::FoundMove& move) const;
    // Whether the pile is one the win does not need empty.
    bool IsFoundation(std::uint16_t pile) const { return foundation_[pile] != 0; }
    // Takes out the moves that lift a card of S off a foundation (1 above).
    template <class Game>
    void LeaveOutNeedless(const Game& game, int homeRank,
                          std::vector<engine::FoundMove>& moves) const;

  private:
    // What the argument needs of one state of the pile rules.
    struct Shape {
        bool applies = false;
        std::vector<int> place;    // per rank
        std::vector<int> freedAt;  // per rank: the highest place a tableau takes onto it
        std::vector<int> rankOfPlace;
        std::vector<int> settledTo;  // per home rank h, q above
    };

    template <class Game>
    Shape CheckShape(const Game& game) const;
    // Rule 2 above for a card of the rank that can go to its foundation, at the home rank.
    static bool GoesHome(const Shape& shape, std::size_t rank, int homeRank);
    // Whether the event can still fire under the pile flags in force.
    template <class Game>
    bool Live(const Game& game, std::uint16_t event) const;

    // Per pile, whether it is a foundation; bytes rather than bits, as HomeRank reads it for every
    // card of every position.
    std::vector<std::uint8_t> foundation_;
    std::vector<std::uint16_t> foundationPiles_;
    std::vector<int> cardsOfRank_;
    int highestRank_ = 0;
    bool foundationsAlike_ = false;
    bool cardsFit_ = false;          // face up, movable, each its own suit and rank
    std::vector<bool> canReenable_;  // per pile: a change can turn its conditions on
    std::vector<bool> neverFires_;
    // The shape per state of the pile rules. The search mostly meets the state of its last call
    // again, so lastSignature_ keeps the state shape_ belongs to and the map is searched only
    // when it changes.
    std::map<std::vector<std::uint32_t>, Shape> shapes_;
    std::vector<std::uint32_t> signature_;
    std::vector<std::uint32_t> lastSignature_;
    const Shape* shape_ = nullptr;
    std::vector<int> home_;  // HomeRank's count of home cards per rank
    // Per card, its rank: HomeRank's copy of the definition's, read for every card.
    std::vector<int> rankOf_;
};

// Whether every change an event can make only declares the win.
bool EventsOnlyWin(const engine::GameDefinition& def);

// The piles that no event declaring the win needs empty: the foundations.
std::vector<bool> GoalPiles(const engine::SolitaireGame& game);

}  // namespace solver
