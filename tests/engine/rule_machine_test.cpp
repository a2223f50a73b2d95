/*
 * Exercises RuleMachine::Evaluate, a stack machine that runs a rule program over one or two card
 * lists and answers yes when it ends with 0 on top of the stack. Program text is assembled by Raw
 * and wrapped in a RuleProgram, which adds a closing 0 byte, while ListOf builds the lists. The
 * tests cover instructions and jumps, the classic game's pick-up and drop rules, the limits that
 * turn an answer into no, and how far a run reads into its lists.
 */
#include "engine/rule_machine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game_fixtures.h"

namespace engine {
namespace {

// The machine must cope with any bytes, so its programs are assembled without the checks a
// definition gets.
using Program = std::vector<std::uint8_t>;

Program Raw(const std::string& source) {
    return testing::AssembleRaw(source);
}

// The shipped pick-up rule "only a top card may be lifted".
constexpr const char* kTopCardOnly = "ENTRY(1) ABS ROTDOWN ABS ROTUP ADD";

// Programs 0 to 5 of the shipped classic game.
const std::vector<Program>& Fortalis() {
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const std::vector<Program> programs = testing::FortalisTables().programs;
    return programs;
}

// The list is sized by Reset before Set fills it by index. The terminator is not passed in: a read
// just past the last card gives 0, 0.
CardList ListOf(std::initializer_list<CardEntry> entries) {
    CardList list;
    list.Reset(entries.size());
    std::size_t i = 0;
    for (const CardEntry& entry : entries) {
        list.Set(i++, entry);
    }
    return list;
}

// A null b means there is no second list, which a program sees as an empty one.
bool Evaluates(const Program& program, const CardList& a, const CardList* b = nullptr) {
    return RuleMachine::Evaluate(a, b, RuleProgram(program));
}

bool Evaluates(const std::string& source, const CardList& a, const CardList* b = nullptr) {
    return Evaluates(Raw(source), a, b);
}

// The trailing space lets more program text be joined on directly.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text + " ";
    }
    return out;
}

TEST(RuleMachine, ShippedIdiomsAssembleToTheirLengths) {
    const std::vector<std::uint8_t> pickUp{
        0x02, 0x01, 0x01, 0x01, 0x04, 0x1C, 0x16, 0x0D, 0x01, 0x00, 0x01, 0x01, 0x00,
        0x01, 0x13, 0x14, 0x0B, 0x16, 0x0D, 0x1C, 0x19, 0x13, 0x14, 0x01, 0x01, 0x01,
        0x07, 0x17, 0x05, 0x1A, 0x1B, 0x03, 0x0A, 0x0E, 0x0A, 0x0F, 0x06};
    EXPECT_EQ(Fortalis()[1], pickUp);
    // The rule adds the absolute values of both halves of entry 1, so it gives 0 only if that
    // entry is the terminator, that is, when one card is lifted. For the run {2, 7}, {1, 8} it
    // gives 1 + 8 = 9, which means no.
    EXPECT_EQ(testing::Assemble(kTopCardOnly), pickUp);
    const std::size_t lengths[6] = {3, 37, 137, 75, 155, 3};
    ASSERT_EQ(Fortalis().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Fortalis()[i].size(), lengths[i]) << "program " << i;
    }
    // The closing 0 is added behind the program's own bytes and is not counted in Length.
    EXPECT_EQ(RuleProgram(pickUp).Bytes().back(), 0);
    EXPECT_EQ(RuleProgram(pickUp).Length(), 37u);
}

struct Case {
    const char* name;
    std::string program;
    CardList a;
    // Left empty where the case has no list B.
    std::optional<CardList> b;
    bool expected;
};

// Yes is 0, so the programs subtract or add the expected value to bring a correct result to 0.
// MOD2 of -7 gives -1, and adding 1 gives 0. An arithmetic instruction that finds fewer than two
// values leaves the stack as it is.
TEST(RuleMachine, InstructionsAndJumps) {
    const CardList none = ListOf({});
    const CardList one = ListOf({{1, 5}});
    const CardList two = ListOf({{1, 5}, {2, 9}});
    // In the wrap case 255 * 255 = 65025 becomes -511 in signed 16 bits, and adding 255 * 2 + 1 =
    // 511 gives 0. In the SAVE2 case 3 and 4 come back in order, so 3 - 4 + 1 = 0; swapped they
    // would give 2. In the OTHER case list A's cursor is still on its second card, so 3 - 2 - 1 =
    // 0. The PUSH 4 and PUSH 5 loops count 3 down to 0 and break with that 0 on top.
    const Case cases[] = {
        {"PUSH 0 is yes", "PUSH 0", none, {}, true},
        {"PUSH 1 is no", "PUSH 1", none, {}, false},
        {"empty-pile test on an empty list", "FIRST SECOND ADD", none, {}, true},
        {"empty-pile test on one card", "FIRST SECOND ADD", one, {}, false},
        {"binary operations need two values", "PUSH 0 ADD SWAP MINUS MUL DIV", none, {}, true},
        {"MOD2 of -7 is -1", "PUSH 0 PUSH 7 MINUS MOD2 PUSH 1 ADD", none, {}, true},
        {"DIV of -7 by 2 is -3", "PUSH 0 PUSH 7 MINUS PUSH 2 DIV PUSH 3 ADD", none, {}, true},
        {"values wrap to 16 bits",
         "PUSH 255 PUSH 255 MUL PUSH 255 PUSH 2 MUL PUSH 1 ADD ADD",
         none,
         {},
         true},
        {"ABS", "PUSH 0 PUSH 3 MINUS ABS PUSH 3 MINUS", none, {}, true},
        {"ROTDOWN puts the top at the bottom",
         "PUSH 1 PUSH 2 PUSH 0 ROTDOWN DROP DROP",
         none,
         {},
         true},
        {"ROTUP brings the bottom to the top", "PUSH 0 PUSH 1 PUSH 2 ROTUP", none, {}, true},
        {"SAVE2 and LOAD keep the pair's order",
         "PUSH 3 PUSH 4 PUSH 0 SAVE2 DROP DROP PUSH 0 LOAD MINUS PUSH 1 ADD",
         none,
         {},
         true},
        {"SAVERUN saves down to the next 0",
         "PUSH 0 PUSH 5 PUSH 6 PUSH 0 PUSH 1 SAVERUN DROP DROP DROP DROP PUSH 1 LOAD DROP PUSH 6 "
         "MINUS",
         none,
         {},
         true},
        {"SAVERUN on a non-zero top saves nothing",
         "PUSH 0 PUSH 7 PUSH 0 SAVERUN DROP PUSH 0 LOAD",
         none,
         {},
         true},
        {"IF 0 runs the then part", "PUSH 0 IF PUSH 0 ELSE PUSH 1 ENDIF", none, {}, true},
        {"IF non-zero runs the else part", "PUSH 1 IF PUSH 1 ELSE PUSH 0 ENDIF", none, {}, true},
        {"IF non-zero skips a nested IF as a whole",
         "PUSH 0 PUSH 1 IF PUSH 1 PUSH 0 IF PUSH 1 ELSE PUSH 1 ENDIF PUSH 1 ENDIF",
         none,
         {},
         true},
        {"an IF scan reaching the end ends normally", "PUSH 0 PUSH 1 IF PUSH 1", none, {}, true},
        {"EXIT then LABEL does nothing", "PUSH 1 EXIT LABEL DROP PUSH 0", none, {}, true},
        {"EXIT before a CLAUSE ends with the top",
         "PUSH 0 EXIT PUSH 1 CLAUSE PUSH 1",
         none,
         {},
         true},
        {"EXIT at the end ends with the top", "PUSH 0 EXIT PUSH 1", none, {}, true},
        {"EXIT steps over PUSH operands", "PUSH 0 EXIT PUSH 3 LABEL", none, {}, true},
        // The operands are the numbers of LOOP and ENDLOOP: the scans must step over them. Each
        // stands alone, since together they would cancel in a scan's depth count.
        {"PUSH 4 inside a loop",
         "PUSH 3 LOOP PUSH 1 MINUS DUP IF BREAK ELSE PUSH 4 DROP ENDIF ENDLOOP",
         none,
         {},
         true},
        {"PUSH 5 inside a loop",
         "PUSH 3 LOOP PUSH 1 MINUS DUP IF BREAK ELSE PUSH 5 DROP ENDIF ENDLOOP",
         none,
         {},
         true},
        {"nested loops", "PUSH 0 LOOP LOOP BREAK ENDLOOP BREAK ENDLOOP", none, {}, true},
        {"NEXT and SECOND", "NEXT SECOND PUSH 9 MINUS", two, {}, true},
        {"RESET", "NEXT RESET FIRST PUSH 1 MINUS", two, {}, true},
        {"OTHER keeps each list's cursor", "NEXT OTHER FIRST OTHER FIRST MINUS PUSH 1 MINUS", two,
         ListOf({{3, 4}}), true},
        {"the terminator reads 0, 0", "NEXT NEXT FIRST SECOND ADD", two, {}, true},
        {"an absent list B reads as empty", "OTHER FIRST SECOND ADD", two, {}, true},
        {"face-down entries read 6, 15",
         "FIRST PUSH 6 MINUS SECOND PUSH 15 MINUS ADD",
         ListOf({kFaceDownEntry}),
         {},
         true},
        {"unassigned opcodes do nothing", "PUSH 0 CLAUSE LABEL ENDIF", none, {}, true},
    };
    for (const Case& c : cases) {
        // Turns the optional list into the pointer that Evaluate takes, null when the case has no
        // list B.
        EXPECT_EQ(Evaluates(c.program, c.a, c.b ? &*c.b : nullptr), c.expected) << c.name;
    }
}

// The two cards of the run differ in suit and rank order, but the rule looks only at whether a
// second entry exists.
TEST(RuleMachine, ShippedPickUpRuleAcceptsOnlyASingleCard) {
    const CardList one = ListOf({{2, 7}});
    const CardList run = ListOf({{2, 7}, {1, 8}});
    EXPECT_TRUE(Evaluates(Fortalis()[1], one));
    EXPECT_FALSE(Evaluates(Fortalis()[1], run));
}

TEST(RuleMachine, ShippedDropRulesJudgeTheLandingCardAgainstTheTop) {
    // An entry is suit, then rank, and a list starts with the card that matters: the landing card
    // of the lifted run, the top card of the destination. So {2, 2} fits on {{2, 1}, {4, 5}}
    // because only {2, 1} is compared.
    struct DropCase {
        int program;
        CardList lifted;
        CardList destination;
        bool expected;
    } cases[] = {
        {2, ListOf({{3, 9}}), ListOf({}), true},         // any card on an empty tableau
        {2, ListOf({{3, 9}}), ListOf({{1, 10}}), true},  // one below, any suit
        {2, ListOf({{3, 9}}), ListOf({{3, 11}}), false},
        {2, ListOf({{3, 10}}), ListOf({{1, 10}}), false},
        {4, ListOf({{2, 2}}), ListOf({{2, 1}, {4, 5}}), true},  // next rank in suit
        {4, ListOf({{3, 2}}), ListOf({{2, 1}}), false},         // other suit
        {4, ListOf({{2, 3}}), ListOf({{2, 1}}), false},         // skipped rank
        {4, ListOf({{2, 2}}), ListOf({}), false},               // empty foundation takes nothing
        {3, ListOf({{2, 1}}), ListOf({}), false},               // an Ace stays on the foundation
        {3, ListOf({{2, 5}}), ListOf({{2, 4}}), true},
    };
    // The program number is an index into Fortalis().
    for (const DropCase& c : cases) {
        EXPECT_EQ(Evaluates(Fortalis()[c.program], c.lifted, &c.destination), c.expected)
            << "program " << c.program << " landing " << c.lifted.Entries()[0].first << "/"
            << c.lifted.Entries()[0].second;
    }
}

// A program such as "DROP PUSH 0" would end with 0 on top, a yes, if the break were passed over,
// so its no has to come from the break itself. A break ends the evaluation with an answer and does
// not throw.
TEST(RuleMachine, EveryLimitBreakAnswersNo) {
    const CardList none = ListOf({});
    const struct {
        const char* name;
        std::string program;
    } breaks[] = {
        {"stack overflow", Repeat("PUSH 0", 501)},
        {"slot run of 202 values", "PUSH 0 " + Repeat("PUSH 1", 200) + "PUSH 0 PUSH 0 SAVERUN"},
        {"slot 2 in SAVE2", "PUSH 0 PUSH 0 PUSH 2 SAVE2"},
        {"slot 2 in LOAD", "PUSH 0 PUSH 2 LOAD"},
        {"SAVE2 with one value after its slot", "PUSH 0 PUSH 0 SAVE2"},
        {"SAVERUN without a 0 below the top", "PUSH 1 PUSH 0 PUSH 0 SAVERUN"},
        {"DROP on an empty stack", "DROP PUSH 0"},
        {"DUP on an empty stack", "DUP PUSH 0"},
        {"ABS on an empty stack", "ABS PUSH 0"},
        {"MOD2 on an empty stack", "MOD2 PUSH 0"},
        {"ROTDOWN on an empty stack", "ROTDOWN PUSH 0"},
        {"ROTUP on an empty stack", "ROTUP PUSH 0"},
        {"IF on an empty stack", "IF ENDIF PUSH 0"},
        {"LOAD on an empty stack", "LOAD PUSH 0"},
        {"ending with an empty stack", "PUSH 0 DROP"},
        {"an empty program", ""},
        {"division by 0", "PUSH 1 PUSH 0 DIV DROP PUSH 0"},
        {"BREAK without ENDLOOP", "PUSH 0 LOOP BREAK"},
        {"ELSE without ENDIF", "PUSH 0 ELSE"},
        {"ENDLOOP without LOOP", "PUSH 0 ENDLOOP"},
        {"reading past the terminator", "NEXT FIRST DROP PUSH 0"},
        {"more than 100000 instructions", "PUSH 0 LOOP ENDLOOP"},
    };
    for (const auto& b : breaks) {
        EXPECT_FALSE(Evaluates(b.program, none)) << b.name;
    }
    // The boundaries themselves are allowed.
    EXPECT_TRUE(Evaluates(Repeat("PUSH 0", 500), none));
    EXPECT_TRUE(Evaluates("PUSH 0 " + Repeat("PUSH 1", 198) + "PUSH 0 PUSH 0 SAVERUN", none));
    EXPECT_TRUE(Evaluates("FIRST DROP PUSH 0", none));
}

TEST(RuleMachine, ReadingPastTheClosingByteAnswersNo) {
    const CardList none = ListOf({});
    // A PUSH cut short by the end of the program.
    EXPECT_FALSE(RuleMachine::Evaluate(none, nullptr, RuleProgram(std::vector<std::uint8_t>{1})));
    // A PUSH that uses up the closing 0 leaves the machine no byte to stop at, so the answer is
    // no.
    EXPECT_FALSE(
        RuleMachine::Evaluate(none, nullptr, RuleProgram(std::vector<std::uint8_t>{1, 0})));
    // A 0 byte where an instruction is expected ends the program early.
    EXPECT_TRUE(RuleMachine::Evaluate(none, nullptr,
                                      RuleProgram(std::vector<std::uint8_t>{1, 0, 1, 0, 1, 1, 1})));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The reach names the furthest entry read, a read past the end included, and nothing else.
TEST(RuleMachine, ReportsHowFarItReadIntoEachList) {
    // Both lists have a terminator after their last card, so index 1 of the one-card list and
    // index 2 of the two-card list can still be read.
    const CardList one = ListOf({{1, 5}});
    const CardList two = ListOf({{1, 5}, {2, 6}});
    // -1 means that nothing was read from that list. Moving the cursor is not a read: three NEXTs
    // count for nothing until FIRST reads entry 3.
    struct ReachCase {
        const char* program;
        const CardList* a;
        std::int32_t reachA;
        std::int32_t reachB;
    };
    const ReachCase cases[] = {
        {"PUSH 1", &one, -1, -1},
        {kTopCardOnly, &one, 1, -1},  // entry 1 is the terminator
        {kTopCardOnly, &two, 1, -1},
        {"OTHER FIRST", &two, -1, 0},
        {"NEXT NEXT NEXT FIRST", &one, 3, -1},  // past the end: the evaluation fails there
    };
    for (const ReachCase& c : cases) {
        ListReach reach;
        // The answer is ignored because the reach must be right even when the evaluation fails.
        // List B is the one-card list in all cases, so "OTHER FIRST" reads its entry 0 and leaves
        // A at -1.
        RuleMachine::Evaluate(*c.a, &one, RuleProgram(Raw(c.program)), reach);
        EXPECT_EQ(reach.a, c.reachA) << c.program;
        EXPECT_EQ(reach.b, c.reachB) << c.program;
    }
}

}  // namespace
}  // namespace engine
