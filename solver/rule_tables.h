// Fast, exact answers of a definition's pick-up and drop programs for the moves the search meets
// most: learned by running the programs themselves through the rule machine, once per program
// and combination of the list entries it actually read.
//
// An evaluation depends on nothing of its lists but the entries it read (the machine's reach):
// the same program on lists that agree on those entries reads the same values in the same order
// and gives the same answer. So an answer learned from lists whose reach stayed within entries
// 0 and 1 of list A and entry 0 of list B holds for every pair of lists with those three entries.
// Anything that reached further is evaluated afresh each time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/solitaire_game.h"

namespace solver {

class RuleTables {
  public:
    // The tables take at most byteAllowance; programs beyond it are evaluated every time.
    RuleTables(const engine::SolitaireGame& game, std::size_t byteAllowance);

    static constexpr std::uint32_t kTerminator = 0;  // the (0, 0) closing a list
    static constexpr std::uint32_t kFaceDown = 1;

    // The code of a card's list entry: cards that read alike share it.
    std::uint32_t CodeOf(const engine::CardState& state, std::uint16_t card) const {
        return state.faceUp != 0 ? cardCodes_[card] : kFaceDown;
    }

    enum CellValue : std::uint8_t { kUnknown = 0, kYes = 1, kNo = 2, kFar = 3 };

    // The answers learned for a program, at CellIndex(a0, a1, b0) (kYes, kNo, or not known yet);
    // null when it has no table (beyond the allowance, or no such program).
    const std::uint8_t* Cells(const engine::GameDefinition& def, std::uint16_t program) {
        return program < def.programs.size() ? CellOf(program, 0, 0, 0) : nullptr;
    }
    std::size_t CellIndex(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0) const {
        return (std::size_t{a0} * codes_ + a1) * codes_ + b0;
    }
    // The answers learned for a program from evaluations that read no further than entries 0
    // and 1 of list A and nothing of list B, at PairIndex(a0, a1): they hold whatever list B
    // holds. Null where the program has no table yet (Cells makes it).
    const std::uint8_t* PairCells(std::uint16_t program) const {
        return program < pairCells_.size() && !pairCells_[program].empty()
                   ? pairCells_[program].data()
                   : nullptr;
    }
    std::size_t PairIndex(std::uint32_t a0, std::uint32_t a1) const {
        return std::size_t{a0} * codes_ + a1;
    }

    // The answers learned for a single card (A[1] the terminator) onto a list whose first entry
    // has a given code, as bits by the card's code: the cells with a1 = kTerminator gathered, so
    // that one word in hand answers every card. Null where the codes do not fit in a word or the
    // program has no table yet (Cells makes it).
    struct SingleCards {
        std::uint64_t yes = 0;
        std::uint64_t known = 0;  // the codes whose answer is learned
    };
    const SingleCards* SingleCardAnswers(std::uint16_t program) const {
        return program < singles_.size() && !singles_[program].empty() ? singles_[program].data()
                                                                        : nullptr;
    }

    // The program's answer for list A = RunList(card) and list B = RestList(card) (pick-up, pile
    // ignored) or PileList(pile) (drop), where a0, a1 and b0 are the codes of entries A[0], A[1]
    // and B[0].
    bool Answer(const engine::SolitaireGame& game, std::uint16_t program, std::uint32_t a0,
                std::uint32_t a1, std::uint32_t b0, std::uint16_t card, bool pickUp,
                std::uint16_t pile) {
        return Answer(game.Definition(), program, a0, a1, b0,
                      [&](engine::CardList& a, engine::CardList& b) {
                          game.RunList(card, a);
                          if (pickUp) {
                              game.RestList(card, b);
                          } else {
                              game.PileList(pile, b);
                          }
                      });
    }

    // The same for any pair of lists: fillLists(listA, listB) fills them when the answer is
    // not known yet.
    template <class FillLists>
    bool Answer(const engine::GameDefinition& def, std::uint16_t program, std::uint32_t a0,
                std::uint32_t a1, std::uint32_t b0, FillLists&& fillLists) {
        if (program >= def.programs.size()) {
            return false;  // as the engine answers a program it does not have
        }
        std::uint8_t* cell = CellOf(program, a0, a1, b0);
        if (cell != nullptr && (*cell == kYes || *cell == kNo)) {
            return *cell == kYes;
        }
        fillLists(listA_, listB_);
        const bool answer =
            Learn(def.programs[program], cell,
                  cell != nullptr ? &pairCells_[program][PairIndex(a0, a1)] : nullptr);
        if (cell != nullptr && a1 == kTerminator && !singles_[program].empty() &&
            (*cell == kYes || *cell == kNo)) {
            SingleCards& singles = singles_[program][b0];
            singles.known |= std::uint64_t{1} << a0;
            singles.yes |= std::uint64_t{*cell == kYes} << a0;
        }
        return answer;
    }

    std::size_t Bytes() const;

  private:
    // The cell of the answer, made on first use within the allowance; null beyond it.
    std::uint8_t* CellOf(std::uint16_t program, std::uint32_t a0, std::uint32_t a1,
                         std::uint32_t b0) {
        std::vector<std::uint8_t>& table = cells_[program];
        if (table.empty() && !MakeTable(program)) {
            return nullptr;
        }
        return &table[CellIndex(a0, a1, b0)];
    }
    bool MakeTable(std::uint16_t program);
    // Evaluates the program on listA_ and listB_ and keeps the answer in the cell when the
    // evaluation read no further than the cell's entries, and in the pair cell too when it read
    // nothing of list B.
    bool Learn(const engine::RuleProgram& program, std::uint8_t* cell, std::uint8_t* pairCell);

    std::vector<std::uint32_t> cardCodes_;
    std::uint32_t codes_ = 0;
    std::size_t allowance_ = 0;
    std::size_t bytes_ = 0;
    std::vector<std::vector<std::uint8_t>> cells_;  // per program, codes^3, made on first use
    std::vector<std::vector<std::uint8_t>> pairCells_;  // per program, codes^2, made with cells_
    std::vector<std::vector<SingleCards>> singles_;  // per program, codes, made with cells_
    engine::CardList listA_;
    engine::CardList listB_;
};

// A program without FIRST or SECOND reads no card: its answer is the same for every list.
bool ReadsNoCards(const engine::RuleProgram& program);

// Per event: true when one of its conditions reads no card and answers no, so that the event can
// never fire wherever its conditions point (event 0 of every shipped game).
std::vector<bool> EventsThatNeverFire(const engine::GameDefinition& def);

}  // namespace solver
