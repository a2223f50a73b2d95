// Moves the search may take without branching, and moves it may leave out, for definitions of
// the shape the argument below needs. The shape is checked by running the definition's own
// programs over every pair of cards, so a definition of another shape simply gets no such moves.
//
// The shape: tableau piles (those the win needs empty) take a card only one rank below their top
// card and let only single cards be lifted; foundations take an Ace when empty and otherwise only
// the next rank of their top card's suit; all foundations are interchangeable; every event only
// declares the win and no tap can fire; every card is face up and the only one of its suit and
// rank.
//
// Let h be the highest rank such that every card of rank h or lower lies on a foundation, and L
// those cards.
//
// 1. No card of L ever has to come back off its foundation. In a winning line, a card of L
//    brought back can only lie on a card one rank higher, in a space or a cell, and only cards
//    of L can come to lie on it. Dropping every move of L cards from the line leaves every other
//    move legal: the other cards never lie on an L card, the piles they move from and to are the
//    same or emptier, and the foundation cards they build on (the L cards) never left. The line
//    still wins and is no longer. So such moves are left out.
// 2. A card c of rank h + 1 that can go to its foundation goes there at once. By 1, no card can
//    ever be put on c while it stays out (that would take a card of rank h, one of L). So a line
//    from the position with c out can be followed from the position with c home, leaving out
//    c's own moves: the others find the same or emptier piles, and nothing builds on c's
//    foundation until c is there (only c fits on it). The line reaches the win and is shorter.
//    For an Ace, another Ace the line puts on "c's" foundation takes another empty one, which the
//    interchangeable foundations make the same position.
// Both steps make a winning line no longer, so by induction on its length the search that takes
// forced moves and leaves out needless ones still finds a win wherever there is one.
#pragma once

#include <vector>

#include "engine/solitaire_game.h"

namespace solver {

class SafeMoves {
  public:
    explicit SafeMoves(const engine::SolitaireGame& game);

    // Whether the definition has the shape; without it nothing is forced or left out.
    bool Apply() const { return apply_; }
    // The position queries below take the game or the search's Position, which answers them
    // under the same names.

    // h above for the game's position.
    template <class Game>
    int HomeRank(const Game& game) const;
    // A move to take without branching, if the position has one.
    template <class Game>
    bool Forced(const Game& game, int homeRank, engine::FoundMove& move) const;
    // Takes out the moves that lift a card of rank homeRank or lower off a foundation.
    template <class Game>
    void LeaveOutNeedless(const Game& game, int homeRank,
                          std::vector<engine::FoundMove>& moves) const;

  private:
    bool CheckShape(const engine::SolitaireGame& game) const;

    std::vector<bool> foundation_;
    std::vector<int> cardsOfRank_;
    int highestRank_ = 0;
    bool apply_ = false;
};

// Whether every change an event can make only declares the win.
bool EventsOnlyWin(const engine::GameDefinition& def);

// The piles that no event declaring the win needs empty: the foundations.
std::vector<bool> GoalPiles(const engine::SolitaireGame& game);

}  // namespace solver
