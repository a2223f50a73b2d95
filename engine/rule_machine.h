// The stack machine that evaluates the rule programs of a definition over two lists of cards.
// An evaluation allocates nothing: its stack and save slots are fixed arrays, and every limit
// break (overflow, empty stack, a scan running off the program, ...) answers false.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/rule_opcodes.h"

namespace engine {

// One (first, second) pair of a card list: (suit, rank) of a face-up card, (6, 15) of a
// face-down one.
struct CardEntry {
    std::int32_t first = 0;
    std::int32_t second = 0;
};

inline constexpr CardEntry kFaceDownEntry{6, 15};

// The machine's input list: count card entries followed by the (0, 0) terminator. Its storage is
// kept between fillings, so rebuilding a list of the same size does not allocate.
class CardList {
  public:
    CardList() : entries_(1) {}

    // Makes the list hold count zeroed entries plus the terminator.
    void Reset(std::size_t count);
    void Set(std::size_t index, CardEntry entry) {
        if (index + 1 < entries_.size()) {
            entries_[index] = entry;
        }
    }
    std::size_t Count() const { return entries_.size() - 1; }
    // The entries including the terminator.
    std::span<const CardEntry> Entries() const { return entries_; }

  private:
    std::vector<CardEntry> entries_;
};

// A program's bytes with the closing 0 byte the loader appends.
class RuleProgram {
  public:
    // A jump-cache slot not yet filled.
    static constexpr std::int32_t kUnknownJump = INT32_MIN;

    RuleProgram() : bytes_(1, 0), jumps_(1, kUnknownJump) {}
    // Copies the program bytes and appends the closing 0.
    explicit RuleProgram(std::span<const std::uint8_t> code);

    // Without the closing 0.
    std::size_t Length() const { return bytes_.size() - 1; }
    // With the closing 0.
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    // Programs are equal when their bytes are; the jump cache is only a cache.
    bool operator==(const RuleProgram& other) const { return bytes_ == other.bytes_; }

  private:
    friend class RuleMachine;

    std::vector<std::uint8_t> bytes_;
    // Where the matching scan of the jump instruction at each position ends, found on first use:
    // a scan depends only on the program and its starting position. One slot per byte, made
    // with the program, so an evaluation never allocates.
    mutable std::vector<std::int32_t> jumps_;
};

// How far into each list an evaluation read: the highest entry index FIRST or SECOND was asked
// for (an index past the list's end included), -1 when none. The answer depends on nothing else
// of the lists, so lists that agree on those entries get the same answer.
struct ListReach {
    std::int32_t a = -1;
    std::int32_t b = -1;
};

class RuleMachine {
  public:
    static constexpr std::size_t kStackSize = 500;
    static constexpr std::size_t kSlotSize = 200;
    static constexpr std::uint32_t kInstructionLimit = 100000;

    // True when the program ends with 0 on top of the stack. listB may be absent (reads as an
    // empty list).
    static bool Evaluate(const CardList& listA, const CardList* listB, const RuleProgram& program);
    // The same, also telling how far the evaluation read into each list.
    static bool Evaluate(const CardList& listA, const CardList* listB, const RuleProgram& program,
                         ListReach& reach);

  private:
    static bool Run(const CardList& listA, const CardList* listB, const RuleProgram& program,
                    ListReach* reach);
};

}  // namespace engine
