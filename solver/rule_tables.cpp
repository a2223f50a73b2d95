/*
 * Learns the answers of rule programs once and keeps them in per-program arrays indexed by small
 * card codes. The constructor assigns the codes, MakeTable allocates a program's arrays on its
 * first lookup, and Learn runs the program on listA_ and listB_, which Answer in the header must
 * have filled just before. The free functions at the top work on the programs alone and share no
 * state with the tables.
 */
#include "solver/rule_tables.h"

#include <algorithm>
#include <utility>

namespace solver {

namespace {

// Above this many cells per program the definition's cards are too varied to tabulate.
constexpr std::size_t kMostCells = std::size_t{1} << 22;

}  // namespace

bool ReadsNoCards(const engine::RuleProgram& program) {
    const auto bytes = program.Bytes();
    // A push is followed by two operand bytes; stepping over them keeps an operand from being
    // taken for an opcode.
    for (std::size_t at = 0; at < bytes.size(); at += bytes[at] == engine::kOpPush ? 3 : 1) {
        if (bytes[at] == engine::kOpFirst || bytes[at] == engine::kOpSecond) {
            return false;
        }
    }
    return true;
}

std::vector<bool> EventsThatNeverFire(const engine::GameDefinition& def) {
    std::vector<bool> never(def.EventCount(), false);
    const engine::CardList empty;
    for (const engine::ConditionLink& link : def.conditionLinks) {
        const engine::Condition& c = def.conditions[link.condition];
        // ReadsNoCards must come first: only then does the answer on empty lists hold for every
        // list.
        if (c.program < def.programs.size() && ReadsNoCards(def.programs[c.program]) &&
            !engine::RuleMachine::Evaluate(empty, &empty, def.programs[c.program])) {
            never[link.event] = true;
        }
    }
    return never;
}

RuleTables::RuleTables(const engine::SolitaireGame& game, std::size_t byteAllowance)
    : allowance_(byteAllowance) {
    const engine::GameDefinition& def = game.Definition();
    std::vector<std::pair<std::uint8_t, std::uint8_t>> faces;
    cardCodes_.reserve(def.CardCount());
    for (const engine::CardDef& card : def.cards) {
        const std::pair face{card.suit, card.rank};
        auto found = std::find(faces.begin(), faces.end(), face);
        if (found == faces.end()) {
            faces.push_back(face);
            found = faces.end() - 1;
        }
        // Codes 0 and 1 are kTerminator and kFaceDown, so faces start at 2: 52 distinct faces get
        // 2 to 53, and codes_ becomes 54.
        cardCodes_.push_back(2 + static_cast<std::uint32_t>(found - faces.begin()));
    }
    codes_ = 2 + static_cast<std::uint32_t>(faces.size());
    // With no allowance MakeTable always refuses, so every answer is evaluated. The limit admits
    // 161 codes (4,173,281 cells) but not 162.
    if (std::size_t{codes_} * codes_ * codes_ > kMostCells) {
        allowance_ = 0;
    }
    cells_.resize(def.programs.size());
    pairCells_.resize(def.programs.size());
    singles_.resize(def.programs.size());
}

bool RuleTables::MakeTable(std::uint16_t program) {
    const std::size_t pairs = std::size_t{codes_} * codes_;
    const std::size_t size = pairs * codes_;
    // SingleCards keeps one bit per code in a 64-bit word; with more codes the array stays empty
    // and SingleCardAnswers gives null.
    const std::size_t singles = codes_ <= 64 ? codes_ * sizeof(SingleCards) : 0;
    if (bytes_ + size + pairs + singles > allowance_) {
        return false;
    }
    cells_[program].assign(size, kUnknown);
    pairCells_[program].assign(pairs, kUnknown);
    singles_[program].assign(singles / sizeof(SingleCards), SingleCards{});
    bytes_ += size + pairs + singles;
    return true;
}

bool RuleTables::Learn(const engine::RuleProgram& program, std::uint8_t* cell,
                       std::uint8_t* pairCell) {
    engine::ListReach reach;
    const bool answer = engine::RuleMachine::Evaluate(listA_, &listB_, program, reach);
    const CellValue learned = answer ? kYes : kNo;
    // A program that read A[2], say, marks the cell kFar, which Answer never takes as an answer,
    // so it evaluates again.
    if (cell != nullptr && *cell == kUnknown) {
        *cell = reach.a <= 1 && reach.b <= 0 ? learned : kFar;
    }
    // Stricter than the cell's test: having read even B[0], the answer could differ for another
    // list B.
    if (pairCell != nullptr && *pairCell == kUnknown && reach.a <= 1 && reach.b < 0) {
        *pairCell = learned;
    }
    return answer;
}

std::size_t RuleTables::Bytes() const {
    return bytes_ + cardCodes_.size() * sizeof(std::uint32_t);
}

}  // namespace solver
