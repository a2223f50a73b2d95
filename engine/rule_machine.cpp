/*
 * Runs small stack programs over two card lists and answers whether they end with 0 on top of the
 * stack. Evaluate sets up an Evaluation on the call stack; its Run loop fetches an instruction,
 * lets Execute act on it and then advances. Jumps are found by scanning the code and kept in the
 * RuleProgram, so later evaluations reuse them. That cache is written even through a const
 * program, so one program must not be evaluated by two threads at once.
 */
#include "engine/rule_machine.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace engine {

// The extra entry is the list's terminator, so even an empty list has one entry that can be read.
void CardList::Reset(std::size_t count) {
    entries_.assign(count + 1, CardEntry{});
}

// The added 0 byte ends a program that has no end of its own. The jump cache has one slot per
// byte, so an instruction's position is its index.
RuleProgram::RuleProgram(std::span<const std::uint8_t> code) : bytes_(code.begin(), code.end()) {
    bytes_.push_back(0);
    jumps_.assign(bytes_.size(), kUnknownJump);
}

namespace {

// kContinue goes on to the next instruction, kFinish stops and judges the stack as it stands, and
// kFail makes the answer false whatever the stack holds.
enum class Step { kContinue, kFinish, kFail };

// Scan results as kept in a program's jump cache: a position, or one of these.
constexpr std::int32_t kScanFails = -1;
constexpr std::int32_t kScanEnds = -2;

// The state of one evaluation; lives on the evaluating call's stack.
class Evaluation {
  public:
    Evaluation(std::span<const CardEntry> listA, std::span<const CardEntry> listB,
               std::span<const std::uint8_t> code, std::span<std::int32_t> jumps, ListReach* reach)
        : lists_{listA, listB}, code_(code), jumps_(jumps), reach_(reach) {}

    // True only if the program ends with 0 on top; an empty stack is false. Pushing 5 twice and
    // then MINUS leaves 0, so the answer is true: 0 means the rule holds.
    bool Run() {
        std::uint32_t executed = 0;
        for (;;) {
            if (position_ >= code_.size()) {
                return false;
            }
            const std::uint8_t op = code_[position_];
            if (op == kOpEnd) {
                break;
            }
            // Loops have no bound of their own, so a program that never leaves one is stopped here
            // and answers false.
            if (++executed > RuleMachine::kInstructionLimit) {
                return false;
            }
            const Step step = Execute(op);
            if (step == Step::kFail) {
                return false;
            }
            if (step == Step::kFinish) {
                break;
            }
            // Advance from wherever the instruction left the position (a jump leaves it on the
            // matching marker, which this steps over).
            if (position_ >= code_.size()) {
                return false;
            }
            // The opcode is read again because a jump may have changed the position. A jump that
            // landed on the end byte must not step over it; the next round stops there.
            const std::uint8_t at = code_[position_];
            if (at == kOpPush) {
                position_ += 3;
            } else if (at != kOpEnd) {
                position_ += 1;
            }
        }
        return depth_ > 0 && stack_[depth_ - 1] == 0;
    }

  private:
    // Values are 16 bits wide and results wrap: 200 * 200 = 40000 is stored as -25536.
    static std::int16_t Wrap(std::int32_t value) { return static_cast<std::int16_t>(value); }

    bool Push(std::int32_t value) {
        if (depth_ >= RuleMachine::kStackSize) {
            return false;
        }
        stack_[depth_++] = Wrap(value);
        return true;
    }

    // Valid only with at least one value on the stack; callers check depth_ first.
    std::int16_t& Top() { return stack_[depth_ - 1]; }

    // The deeper value is the left operand: 7, then 3, then MINUS gives 4. Division drops the
    // fraction, so -7 / 2 is -3, and dividing by 0 fails. The final Push cannot run out of room,
    // as two values have just been popped.
    Step Binary(std::uint8_t op) {
        if (depth_ < 2) {
            return Step::kContinue;  // too few values: the operation does nothing
        }
        const std::int32_t b = stack_[--depth_];
        const std::int32_t a = stack_[--depth_];
        std::int32_t result = 0;
        switch (op) {
            case kOpAdd:
                result = a + b;
                break;
            case kOpMinus:
                result = a - b;
                break;
            case kOpMul:
                result = a * b;
                break;
            default:
                if (b == 0) {
                    return Step::kFail;
                }
                result = a / b;
                break;
        }
        Push(result);
        return Step::kContinue;
    }

    // Next instruction position, stepping over a PUSH's operands; false past the program.
    bool StepForward(std::size_t& at) const {
        // A PUSH's operand may equal any opcode, so a scan going byte by byte would mistake it for
        // an instruction.
        at += code_[at] == kOpPush ? kPushLength : 1;
        return at < code_.size();
    }

    // Forward scan for the marker closing an open construct; a scan reaching the end of the
    // program has run off it.
    std::int32_t ScanForward(std::uint8_t opener, std::uint8_t closer) const {
        std::size_t at = position_;
        // Depth 1 is the construct the scan starts in. An inner LOOP raises it to 2 and its
        // ENDLOOP brings it back to 1, so only the ENDLOOP that makes it 0 is the target of a
        // BREAK.
        int depth = 1;
        for (;;) {
            if (!StepForward(at) || code_[at] == kOpEnd) {
                return kScanFails;
            }
            if (code_[at] == opener) {
                ++depth;
            } else if (code_[at] == closer && --depth == 0) {
                return static_cast<std::int32_t>(at);
            }
        }
    }

    // Going backwards, an operand cannot be told from an instruction by itself. The scan relies on
    // a PUSH ending in a byte equal to its opcode: meeting that byte, it goes back two more to the
    // start of the PUSH and so passes the operand unread.
    std::int32_t ScanBackToLoop() const {
        std::size_t at = position_;
        int depth = 1;
        for (;;) {
            if (at == 0) {
                return kScanFails;
            }
            --at;
            if (at != 0 && code_[at] == kOpPush) {  // the last byte of a PUSH
                if (at < 2) {
                    return kScanFails;
                }
                at -= 2;
            }
            if (code_[at] == kOpLoop && --depth == 0) {
                return static_cast<std::int32_t>(at);
            }
            if (code_[at] == kOpEndLoop) {
                ++depth;
            }
        }
    }

    // IF with a non-zero value: to the ELSE of this level, else to the ENDIF. Reaching the end
    // of the program stops on its 0 byte, where the evaluation then ends.
    std::int32_t ScanThenPart() const {
        std::size_t at = position_;
        int depth = 1;
        for (;;) {
            if (!StepForward(at)) {
                return kScanFails;
            }
            // Unlike in ScanForward, the end of the program is a valid target here. An ELSE at
            // depth 2 or more belongs to an inner IF and is passed over.
            const std::uint8_t op = code_[at];
            if (op == kOpEnd || (op == kOpElse && depth == 1)) {
                return static_cast<std::int32_t>(at);
            }
            if (op == kOpIf) {
                ++depth;
            } else if (op == kOpEndIf && --depth == 0) {
                return static_cast<std::int32_t>(at);
            }
        }
    }

    // The first LABEL ahead is the target, without regard to nesting. If a CLAUSE or the end comes
    // first, the evaluation finishes with the stack as it is.
    std::int32_t ScanExit() const {
        std::size_t at = position_;
        for (;;) {
            if (!StepForward(at)) {
                return kScanFails;
            }
            const std::uint8_t op = code_[at];
            if (op == kOpLabel) {
                return static_cast<std::int32_t>(at);
            }
            if (op == kOpClause || op == kOpEnd) {
                return kScanEnds;
            }
        }
    }

    std::int32_t Scan(std::uint8_t op) const {
        switch (op) {
            case kOpEndLoop:
                return ScanBackToLoop();
            case kOpBreak:
                return ScanForward(kOpLoop, kOpEndLoop);
            // An ELSE is reached by running the part before it, so it skips the other part.
            case kOpElse:
                return ScanForward(kOpIf, kOpEndIf);
            case kOpIf:
                return ScanThenPart();
            default:
                return ScanExit();
        }
    }

    // Moves to where the jump instruction at the position leads, scanning only the first time.
    Step Jump(std::uint8_t op) {
        // A target depends on the code alone, never on the lists or the stack, so it stays right
        // for later evaluations. Failed scans are kept too.
        std::int32_t& target = jumps_[position_];
        if (target == RuleProgram::kUnknownJump) {
            target = Scan(op);
        }
        if (target == kScanFails) {
            return Step::kFail;
        }
        if (target == kScanEnds) {
            return Step::kFinish;
        }
        position_ = static_cast<std::size_t>(target);
        return Step::kContinue;
    }

    // Pops a slot number; false for anything but 0 or 1.
    bool PopSlot(int& slot) {
        if (depth_ == 0) {
            return false;
        }
        const std::int16_t value = stack_[--depth_];
        if (value != 0 && value != 1) {
            return false;
        }
        slot = value;
        return true;
    }

    // Copies the values from a 0 on top down to the next 0, both included, and leaves them on the
    // stack. With 5, 0, 7, 8, 0 from bottom to top, the slot gets 0, 8, 7, 0. If the top is not 0,
    // the slot keeps what it had.
    Step SaveRun() {
        int slot = 0;
        if (!PopSlot(slot) || depth_ == 0) {
            return Step::kFail;
        }
        if (Top() != 0) {
            return Step::kContinue;
        }
        std::size_t bottom = depth_ - 1;
        do {
            if (bottom == 0) {
                return Step::kFail;  // no 0 below the top
            }
            --bottom;
        } while (stack_[bottom] != 0);
        const std::size_t count = depth_ - bottom;
        if (count > RuleMachine::kSlotSize) {
            return Step::kFail;
        }
        for (std::size_t i = 0; i < count; ++i) {
            slots_[slot][i] = stack_[depth_ - 1 - i];
        }
        slotCounts_[slot] = count;
        return Step::kContinue;
    }

    // Reads at the current list's cursor without moving it, so both halves of an entry can be
    // fetched before NEXT.
    Step ReadEntry(bool first) {
        const auto list = lists_[current_];
        // Noted before the bounds check, so a read past the terminator counts in the reach as
        // well.
        if (reach_ != nullptr) {
            std::int32_t& furthest = current_ == 0 ? reach_->a : reach_->b;
            furthest = std::max<std::int32_t>(furthest, cursors_[current_]);
        }
        if (cursors_[current_] >= list.size()) {
            return Step::kFail;  // past the terminator
        }
        const CardEntry& entry = list[cursors_[current_]];
        return Push(first ? entry.first : entry.second) ? Step::kContinue : Step::kFail;
    }

    Step Execute(std::uint8_t op) {
        switch (op) {
            case kOpPush:
                if (position_ + 1 >= code_.size()) {
                    return Step::kFail;
                }
                // The operand is a single unsigned byte, so a program can push 0 to 255 directly;
                // negative or larger values have to be computed.
                return Push(code_[position_ + 1]) ? Step::kContinue : Step::kFail;
            case kOpEndLoop:
                return Jump(op);
            case kOpAdd:
            case kOpMinus:
            case kOpMul:
            case kOpDiv:
                return Binary(op);
            case kOpAbs:
                if (depth_ == 0) {
                    return Step::kFail;
                }
                // Widened first because 16 bits cannot hold 32768: the absolute value of -32768
                // wraps back to -32768.
                Top() = Wrap(std::abs(static_cast<std::int32_t>(Top())));
                return Step::kContinue;
            case kOpDup:
                if (depth_ == 0) {
                    return Step::kFail;
                }
                return Push(Top()) ? Step::kContinue : Step::kFail;
            case kOpMod2:
                if (depth_ == 0) {
                    return Step::kFail;
                }
                // The remainder keeps the sign: 5 gives 1 and -3 gives -1.
                Top() = Wrap(Top() - 2 * (Top() / 2));
                return Step::kContinue;
            case kOpDrop:
                if (depth_ == 0) {
                    return Step::kFail;
                }
                --depth_;
                return Step::kContinue;
            // Moves the top to the bottom of the whole stack: 1, 2, 3 with 3 on top becomes 3, 1,
            // 2.
            case kOpRotDown: {
                if (depth_ == 0) {
                    return Step::kFail;
                }
                const std::int16_t top = Top();
                for (std::size_t i = depth_ - 1; i > 0; --i) {
                    stack_[i] = stack_[i - 1];
                }
                stack_[0] = top;
                return Step::kContinue;
            }
            // Undoes the rotation above: 3, 1, 2 becomes 1, 2, 3.
            case kOpRotUp: {
                if (depth_ == 0) {
                    return Step::kFail;
                }
                const std::int16_t bottom = stack_[0];
                for (std::size_t i = 0; i + 1 < depth_; ++i) {
                    stack_[i] = stack_[i + 1];
                }
                Top() = bottom;
                return Step::kContinue;
            }
            case kOpSwap:
                if (depth_ >= 2) {
                    std::swap(stack_[depth_ - 1], stack_[depth_ - 2]);
                }
                return Step::kContinue;
            case kOpSave2: {
                int slot = 0;
                if (!PopSlot(slot) || depth_ < 2) {
                    return Step::kFail;
                }
                // Stored top first like a saved run, so LOAD can restore either kind; the two
                // values stay on the stack.
                slots_[slot][0] = stack_[depth_ - 1];
                slots_[slot][1] = stack_[depth_ - 2];
                slotCounts_[slot] = 2;
                return Step::kContinue;
            }
            case kOpSaveRun:
                return SaveRun();
            case kOpBreak:
            case kOpElse:
                return Jump(op);
            case kOpIf:
                if (depth_ == 0) {
                    return Step::kFail;
                }
                // Zero counts as true, as in the final answer: it runs the part after the IF, and
                // any other value jumps.
                return stack_[--depth_] == 0 ? Step::kContinue : Jump(op);
            case kOpNext:
                ++cursors_[current_];
                return Step::kContinue;
            case kOpLoad: {
                int slot = 0;
                if (!PopSlot(slot)) {
                    return Step::kFail;
                }
                // Pushed from the deepest value up, which restores the saved order. A slot never
                // filled has count 0 and pushes nothing.
                for (std::size_t i = slotCounts_[slot]; i > 0; --i) {
                    if (!Push(slots_[slot][i - 1])) {
                        return Step::kFail;
                    }
                }
                return Step::kContinue;
            }
            case kOpSecond:
                return ReadEntry(false);
            case kOpReset:
                cursors_[current_] = 0;
                return Step::kContinue;
            case kOpExit:
                return Jump(op);
            case kOpFirst:
                return ReadEntry(true);
            // Each list has its own cursor, so switching away and back resumes at the same entry.
            case kOpOther:
                current_ ^= 1;
                return Step::kContinue;
            default:  // CLAUSE, LABEL, LOOP, ENDIF and the unassigned codes
                return Step::kContinue;
        }
    }

    std::array<std::span<const CardEntry>, 2> lists_;
    std::span<const std::uint8_t> code_;
    std::span<std::int32_t> jumps_;
    ListReach* reach_;
    std::size_t position_ = 0;
    // Not initialized: depth_ and slotCounts_ tell which values have been written, and reads stay
    // within them.
    std::array<std::int16_t, RuleMachine::kStackSize> stack_;
    std::size_t depth_ = 0;
    std::array<std::array<std::int16_t, RuleMachine::kSlotSize>, 2> slots_;
    std::array<std::size_t, 2> slotCounts_{};
    std::array<std::uint16_t, 2> cursors_{};
    int current_ = 0;
};

// Takes the place of a list B that was not given: its one entry reads as the terminator, and
// reading beyond it fails.
constexpr CardEntry kTerminatorOnly[1] = {};

}  // namespace

bool RuleMachine::Evaluate(const CardList& listA, const CardList* listB,
                           const RuleProgram& program) {
    return Run(listA, listB, program, nullptr);
}

bool RuleMachine::Evaluate(const CardList& listA, const CardList* listB, const RuleProgram& program,
                           ListReach& reach) {
    // Cleared first, since ReadEntry only ever raises the values and would keep those of an
    // earlier call.
    reach = ListReach{};
    return Run(listA, listB, program, &reach);
}

bool RuleMachine::Run(const CardList& listA, const CardList* listB, const RuleProgram& program,
                      ListReach* reach) {
    const std::span<const CardEntry> b =
        listB != nullptr ? listB->Entries() : std::span<const CardEntry>(kTerminatorOnly);
    // The evaluation only borrows the lists and the code, so they have to stay unchanged until Run
    // returns.
    Evaluation evaluation(listA.Entries(), b, program.Bytes(), program.jumps_, reach);
    return evaluation.Run();
}

}  // namespace engine
