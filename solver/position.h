// The search's own copy of a game's position: the cards of each pile as arrays, the pile states
// that events can change, moves made and taken back in place without a history, the moves of a
// position answered from the rule tables, and the canonical visited-table key.
//
// It plays exactly as the engine does (TryMove, the after-drop event, the automatic events, the
// accepts-cards scan), but only for definitions whose events do nothing but declare the win or
// set a pile's active flag, conditions flag, programs or mark, with no tap that can fire, no use
// limits and no free-access piles. CanModel decides that once from the definition and the
// starting position; the search plays any other definition through the engine itself.
//
// Its card and pile states are kept in the engine's own form, and the queries the move order and
// the forced moves ask have the engine's names, so that those can be written once for both.
// With no free-access pile the accepts-cards flags follow "is the top card"; with no card or
// permission changes the face and movable flags and the permissions never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/solitaire_game.h"
#include "solver/rule_tables.h"
#include "solver/state_key.h"

namespace solver {

class Position {
  public:
    // Whether Position plays the game's definition exactly from its current position.
    static bool CanModel(const engine::SolitaireGame& game);

    // A copy of the game's current position (CanModel must hold); the rule tables take at most
    // tableAllowance bytes.
    Position(const engine::SolitaireGame& game, std::size_t tableAllowance);
    // The same, answering from tables made for the game's definition, which it goes on filling.
    Position(const engine::SolitaireGame& game, std::shared_ptr<RuleTables> tables);

    // What the move order and the forced moves read: the position itself, which answers the
    // engine's queries under the engine's names.
    const Position& Queries() const { return *this; }
    const engine::GameDefinition& Definition() const { return *def_; }
    std::size_t PileCount() const { return pileCount_; }
    std::size_t CardCount() const { return cardCount_; }
    std::span<const engine::CardState> Cards() const { return cardStates_; }
    std::span<const engine::PileState> Piles() const { return pileStates_; }
    const engine::CardState& Card(std::uint16_t card) const { return cardStates_[card]; }
    const engine::PileState& Pile(std::uint16_t pile) const { return pileStates_[pile]; }
    // The card at index from the bottom of the pile.
    std::uint16_t CardAt(std::uint16_t pile, int index) const {
        return cards_[pile * cardCount_ + static_cast<std::size_t>(index)];
    }
    // kAny for an empty pile.
    std::uint16_t TopCard(std::uint16_t pile) const {
        return Count(pile) == 0 ? engine::kAny : CardAt(pile, Count(pile) - 1);
    }
    bool IsWon() const { return won_; }
    // Whether the last move Make played, with the events it fired, left every pile's state (its
    // rules among them) as it was.
    bool LastMoveKeptPiles() const {
        return steps_.empty() || undo_.size() == steps_.back().undoBefore;
    }
    // Per pile, its state's number among the distinct states this position's piles have had:
    // equal numbers, equal states.
    std::span<const std::uint32_t> DynamicIds() const { return dynamicIds_; }

    // The engine's CanDrop.
    bool CanDrop(std::uint16_t card, std::uint16_t pile) const;
    // The moves EngineMoves finds, in its order.
    void Generate(std::vector<engine::FoundMove>& out);
    // Plays the move as PlayMove does; false, changing nothing, where PlayMove would be false.
    bool Make(const engine::FoundMove& move);
    // Takes back the last move Make played.
    void Unmake();
    // Moves played and not taken back.
    std::size_t Depth() const { return steps_.size(); }

    // 64-bit words per key.
    std::size_t KeyWords() const { return keyWords_; }
    // The canonical key of the position (piles the definition treats alike are exchangeable)
    // into out; false when the position has more distinct pile states than the key has room for.
    bool EncodeKey(std::uint64_t* out);

    std::size_t Bytes() const;

  private:
    struct Step {
        std::uint16_t from = 0;
        std::uint16_t to = 0;
        std::uint16_t moved = 0;
        bool wonBefore = false;
        std::size_t undoBefore = 0;  // undo_ entries of the earlier steps
    };
    struct PileUndo {
        std::uint16_t pile = 0;
        std::uint32_t id = 0;  // its interned PileDynamic
        engine::PileState state;
    };
    struct EventPlan {
        std::vector<engine::Condition> conditions;
        std::vector<std::uint16_t> changes;  // indices into the definition's changes, in order
        bool runsAutomatically = false;
        bool repeats = false;
        bool neverFires = false;
        // The piles (of the first 64) its conditions read first: while any of them has its
        // conditions off, the event cannot fire.
        std::uint64_t gatedBy = 0;
    };

    int Count(std::uint16_t pile) const { return pileStates_[pile].count; }
    std::uint32_t CodeAt(std::uint16_t pile, int index) const {
        return index >= 0 && index < Count(pile) ? codes_[CardAt(pile, index)]
                                                 : RuleTables::kTerminator;
    }
    // Entries [from, to) of the pile, top first, as the rule machine reads them.
    void FillList(std::uint16_t pile, int from, int to, engine::CardList& out) const;
    bool PickUpAllowed(std::uint16_t card, std::uint32_t a0, std::uint32_t a1) const;
    bool DropAllowed(std::uint16_t card, std::uint16_t pile, std::uint32_t a0,
                     std::uint32_t a1) const;
    // The run codes A[0] and A[1] of the card's RunList.
    void RunCodes(std::uint16_t card, std::uint32_t& a0, std::uint32_t& a1) const;
    bool ConditionsHold(std::uint16_t event) const;
    // Conditions, then changes; true when the conditions held.
    bool FireEvent(std::uint16_t event);
    void ApplyChange(const engine::ChangeRecord& change);
    void RunAutomaticEvents();
    void MoveRun(std::uint16_t from, std::uint16_t to, int moved);
    // Writes what lies under the card (a card id or a bottom code) into unders_.
    void SetUnder(std::uint16_t card, std::uint16_t under);
    std::uint32_t InternDynamic(const PileDynamic& dynamic);
    // The pile's state set, with what follows from it.
    void SetPileState(std::uint16_t pile, const engine::PileState& state, std::uint32_t dynamicId);

    const engine::GameDefinition* def_;
    std::size_t pileCount_;
    std::size_t cardCount_;
    // Learns as it answers: a cache, whatever the position's constness.
    std::shared_ptr<RuleTables> tables_;

    // The position.
    std::vector<std::uint16_t> cards_;  // pileCount_ rows of cardCount_, bottom first
    std::vector<engine::CardState> cardStates_;
    std::vector<engine::PileState> pileStates_;
    bool won_ = false;

    // What never changes while the position is played.
    std::vector<std::uint32_t> codes_;  // per card, its list-entry code
    std::vector<engine::CardEntry> entries_;
    std::vector<bool> stacked_;       // per pile: only the top card may be lifted
    std::vector<bool> refusesEmpty_;  // per pile: empty, it takes nothing (mark kind none)
    std::vector<bool> permitted_;     // from * pileCount_ + to
    std::vector<EventPlan> events_;
    std::vector<std::uint16_t> automatic_;  // the automatic events that can fire, in order
    // Of the first 64 piles, those whose conditions are off: most events are gated by a pile
    // and are then turned down without a look at their conditions.
    std::uint64_t conditionsOff_ = 0;

    // Taking back.
    std::vector<Step> steps_;
    std::vector<PileUndo> undo_;

    // The key. It says of every card what lies under it: another card, or the bottom of a pile,
    // named by its place: exchangeable piles in the same state share one (no change names them,
    // so their states never change), any other pile has its own. Following the cards up from
    // each bottom gives back every pile, and each place's empty piles are those it has beyond
    // the bottoms naming it, so this is the position, up to the order of exchangeable piles.
    // Then the states of the piles with places of their own, which events may change.
    std::vector<PileDynamic> internedDynamics_;
    std::vector<std::uint32_t> dynamicIds_;  // per pile
    std::vector<std::uint16_t> bottomCodes_;  // per pile: cardCount_ + its place
    std::vector<std::uint16_t> keyedStates_;  // the piles with places of their own
    std::size_t underBits_ = 0;
    std::size_t keyWords_ = 0;
    // Per card, the code of what lies under it (a card id, or a pile's bottom code), kept move
    // by move as the key lays them out.
    std::vector<std::uint64_t> unders_;

    bool everyMovePermitted_ = false;

    // Scratch of Generate: the cards that may be lifted, the piles that may take a card (with
    // their top card's code and their drop program's learned answers), and per pile its pick-up
    // program's learned answers.
    struct Destination {
        std::uint16_t pile = 0;
        std::uint32_t topCode = 0;
        const std::uint8_t* dropCells = nullptr;
        RuleTables::SingleCards singles;  // for a single card onto its top, by the card's code
    };
    std::vector<std::uint64_t> liftable_;
    std::vector<Destination> destinations_;
    std::vector<const std::uint8_t*> pickUpCells_;
};

}  // namespace solver
