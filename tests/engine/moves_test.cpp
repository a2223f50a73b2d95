/*
 * Checks how SolitaireGame judges, performs and records card moves, and how change records alter
 * piles, cards, permissions and counters. The Moves fixture loads a ten-card table with five piles
 * and arranges it; a test then asks CanPickUp or CanDrop, acts through TryMove or ApplyChange, and
 * reads the outcome back from the piles, cards, permissions or history. ApplyChange returns
 * whether the game was altered, can report a number through its pointer, and for card moves and
 * shuffles also writes into the record's value. Within a test the game keeps its state from step
 * to step, so the order of the checks matters.
 */
#include <gtest/gtest.h>

#include "game_fixtures.h"

namespace engine {
namespace {

using testing::Arrange;
using testing::PileCards;
using Cards = std::vector<std::uint16_t>;

// Card ids run from 0 to 9, and piles 3 and 4, which SetUp leaves out of Arrange, start empty.
// Tests that edit tables_ later load them again and start a new game before checking.
class Moves : public ::testing::Test {
  protected:
    // Ten cards, five piles taking anything; pile 3 shows no mark when empty, pile 4 never takes.
    void SetUp() override {
        tables_ = testing::SandboxTables(10, 5);
        tables_.piles[3].markKind = kMarkNone;
        // Program 1 answers no in either role: as a drop program it closes pile 4, as a pick-up
        // program it holds the cards of pile 2.
        tables_.piles[4].dropProgram = 1;
        tables_.piles[2].pickUpProgram = 1;
        testing::Load(game_, tables_);
        Arrange(game_, {{0, 1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    }

    // Builds a move record. The range mode decides how start and count are read: on {0, 1, 2, 3},
    // start 0 and count 2 take cards 0 and 1 in mode 2, but cards 2 and 3 in mode 1. In the same
    // way insertMode decides what argument counts from.
    ChangeRecord Move(std::uint16_t from, std::uint16_t to, std::uint8_t rangeMode,
                      std::int16_t start, std::uint16_t count, std::uint8_t insertMode,
                      std::int16_t argument) {
        return {.kind = kChangeMoveCards,
                .rangeMode = rangeMode,
                .pile = from,
                .rangeStart = start,
                .rangeCount = count,
                .targetPile = to,
                .insertMode = insertMode,
                .insertArgument = argument};
    }

    soldbasm::SoldbImage tables_;
    SolitaireGame game_;
    std::vector<ChangeRecord> changes_;
};

// Lifting is refused for any one of three reasons: the card does not exist, its movable flag is
// off, or its pile's pick-up program answers no.
TEST_F(Moves, PickUpAsksTheMovableFlagAndThePilesProgram) {
    EXPECT_TRUE(game_.CanPickUp(1));
    EXPECT_FALSE(game_.CanPickUp(8));  // pile 2 never lets go
    // Range mode 2 counts positions from the bottom, so start 1 and count 1 pick the second card
    // of pile 0, which is card 1.
    ChangeRecord freeze{.kind = kChangeCardProperty,
                        .rangeMode = 2,
                        .pile = 0,
                        .rangeStart = 1,
                        .rangeCount = 1,
                        .property = kCardMovable,
                        .value = 0};
    ASSERT_TRUE(game_.ApplyChange(freeze, nullptr));
    EXPECT_FALSE(game_.CanPickUp(1));
    EXPECT_FALSE(game_.CanPickUp(10));  // no such card
}

TEST_F(Moves, DropChecksTopCardMarkPermissionsAndProgram) {
    // Card 3 is the top of pile 0 and lands alone; card 1 takes 2 and 3 with it.
    EXPECT_TRUE(game_.CanDrop(3, 1));
    EXPECT_TRUE(game_.CanDrop(1, 1));   // a run
    EXPECT_FALSE(game_.CanDrop(3, 0));  // onto its own pile
    EXPECT_FALSE(game_.TryMove(3, 0, changes_));
    EXPECT_FALSE(game_.CanDrop(3, 4));  // the drop program refuses
    EXPECT_FALSE(game_.CanDrop(3, 3));  // empty pile without a mark
    EXPECT_FALSE(game_.CanDrop(3, 5));  // no such pile
    // TryMove judges an empty pile without a mark by its program alone.
    EXPECT_TRUE(game_.TryMove(3, 3, changes_));
    // Card 3 now lies on pile 3 and card 2 is the top of pile 0, which the checks below rely on.
    game_.RunAutomaticEvents(changes_);

    // A top card without the accepts-cards flag takes nothing.
    ChangeRecord close{.kind = kChangeCardProperty,
                       .rangeMode = 1,
                       .pile = 1,
                       .rangeStart = 0,
                       .rangeCount = 1,
                       .property = kCardAcceptsCards,
                       .value = 0};
    // Range mode 1 counts from the top, so start 0 and count 1 pick card 6, the card that a drop
    // on pile 1 would land on.
    ASSERT_TRUE(game_.ApplyChange(close, nullptr));
    EXPECT_FALSE(game_.CanDrop(2, 1));
    EXPECT_FALSE(game_.TryMove(2, 1, changes_));

    // The removal covers the pair 0 to 2 alone: card 2 from pile 0 is refused on pile 2, while
    // card 5 from pile 1 may still go there.
    ChangeRecord forbid{.kind = kChangeRemovePermission, .pile = 0, .targetPile = 2};
    ASSERT_TRUE(game_.ApplyChange(forbid, nullptr));
    EXPECT_FALSE(game_.CanDrop(2, 2));
    EXPECT_FALSE(game_.TryMove(2, 2, changes_));
    EXPECT_TRUE(game_.CanDrop(5, 2));
}

TEST_F(Moves, AProgramIndexNamingNoProgramAnswersNo) {
    // A restored pile state may name any program; the definition has three.
    auto record = game_.SavedRecord(0);
    // The saved record holds 6 bytes, then ten card records, then the pile records in order, so
    // pile 1 starts one pile record after the cards. The 12 and 14 below are offsets inside a pile
    // record and must follow any change to its layout.
    const std::size_t pile1 = 6 + CardState::kSize * 10 + PileState::kSize * 1;
    record[pile1 + 12] = 50;  // drop program
    record[pile1 + 14] = 3;   // pick-up program
    std::uint32_t seconds = 0;
    // RestoreRecord accepts the bad program numbers; the refusal comes later, when a question
    // needs the program. Programs 0 to 2 exist, so 3 is the first number past the end.
    ASSERT_TRUE(game_.RestoreRecord(record, seconds));
    EXPECT_FALSE(game_.CanDrop(3, 1));
    EXPECT_FALSE(game_.TryMove(3, 1, changes_));
    EXPECT_FALSE(game_.CanPickUp(6));
    // CanDrop asks the target pile's program and not the source's pick-up program, so card 6 may
    // drop on pile 0 although CanPickUp refuses it. A caller that wants a legal move has to ask
    // both.
    EXPECT_TRUE(game_.CanDrop(6, 0));
}

TEST_F(Moves, TryMoveMovesTheRunRecordsItAndRefusesInactivePiles) {
    // Lifting card 1 takes the cards above it, and the run keeps its order on top of {4, 5, 6}.
    ASSERT_TRUE(game_.TryMove(1, 1, changes_));
    EXPECT_EQ(PileCards(game_, 0), Cards{0});
    EXPECT_EQ(PileCards(game_, 1), (Cards{4, 5, 6, 1, 2, 3}));
    // Asserted first because the next line indexes entry 0. The run of three cards makes a single
    // history entry, and that entry starts a step.
    ASSERT_EQ(game_.GameHistory().Count(), 1u);
    const HistoryEntry entry = game_.GameHistory().Entries()[0];
    EXPECT_EQ(
        entry,
        (HistoryEntry{.type = kHistoryPlayerMove, .stepStart = 1, .a = 0, .b = 1, .c = 1, .d = 3}));
    EXPECT_TRUE(changes_.empty());

    ChangeRecord sleep{.kind = kChangePileProperty, .pile = 2, .property = kPileActive, .value = 0};
    ASSERT_TRUE(game_.ApplyChange(sleep, nullptr));
    // A yes from CanDrop is no promise that the move succeeds, so a caller has to look at
    // TryMove's result.
    EXPECT_FALSE(game_.TryMove(0, 2, changes_));
    EXPECT_TRUE(game_.CanDrop(0, 2));  // only the move itself looks at the active flag
    EXPECT_EQ(PileCards(game_, 0), Cards{0});
}

// Range mode 0 runs from start up to the top position less count: start 1 and count 1 in a pile of
// four give positions 1 to 3 - 1 = 2. Mode 1 skips start cards from the top and takes count cards
// downwards, stopping at the bottom. The moved cards keep their relative order.
TEST_F(Moves, MoveChangesSelectAndInsertByMode) {
    // Insert mode 1 places the range argument cards below the top, so argument 1 gives {4, 5, 3,
    // 6}. Mode 2 counts from the bottom, so argument 1 gives {4, 0, 1, 5, 6}. Mode 0 reuses the
    // index the range had in its source pile: card 1 came from index 1 and lands at index 1.
    struct Case {
        const char* name;
        ChangeRecord change;
        Cards pile0, pile1;
        // The number written through the pointer. It can differ from the count of moved cards: the
        // mode 0 case reports 4 and moves 2.
        std::uint16_t reported;
        // Expected in the record's value afterwards: the cards that really moved, so 4 when mode 1
        // asks for 6.
        std::uint16_t moved;
        bool altered;
    } cases[] = {
        {"mode 0: from start up to count below the top",
         Move(0, 1, 0, 1, 1, 1, 0),
         {0, 3},
         {4, 5, 6, 1, 2},
         4,
         2,
         true},
        {"mode 1: count cards below start from the top",
         Move(0, 1, 1, 1, 2, 1, 0),
         {0, 3},
         {4, 5, 6, 1, 2},
         2,
         2,
         true},
        {"mode 2: count cards from start",
         Move(0, 1, 2, 0, 2, 2, 1),
         {2, 3},
         {4, 0, 1, 5, 6},
         2,
         2,
         true},
        {"mode 1 asking for more than there are",
         Move(0, 1, 1, 0, 6, 1, 0),
         {},
         {4, 5, 6, 0, 1, 2, 3},
         4,
         4,
         true},
        {"insert mode 1 counts back from the top",
         Move(0, 1, 1, 0, 1, 1, 1),
         {0, 1, 2},
         {4, 5, 3, 6},
         1,
         1,
         true},
        {"other insert modes keep the range's position",
         Move(0, 1, 2, 1, 1, 0, 0),
         {0, 2, 3},
         {4, 1, 5, 6},
         1,
         1,
         true},
        {"onto its own pile", Move(0, 0, 2, 0, 1, 1, 0), {1, 2, 3, 0}, {4, 5, 6}, 1, 1, true},
        {"an unknown range mode selects nothing",
         Move(0, 1, 7, 0, 2, 1, 0),
         {0, 1, 2, 3},
         {4, 5, 6},
         0,
         0,
         false},
        {"an empty range", Move(0, 1, 2, 4, 2, 1, 0), {0, 1, 2, 3}, {4, 5, 6}, 0, 0, false},
    };
    // The reference is not const, since ApplyChange writes the moved count into the record's
    // value.
    for (Case& c : cases) {
        Arrange(game_, {{0, 1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        std::uint16_t reported = 0;
        EXPECT_EQ(game_.ApplyChange(c.change, &reported), c.altered) << c.name;
        EXPECT_EQ(PileCards(game_, 0), c.pile0) << c.name;
        EXPECT_EQ(PileCards(game_, 1), c.pile1) << c.name;
        EXPECT_EQ(reported, c.reported) << c.name;
        EXPECT_EQ(c.change.value, c.moved) << c.name;
    }
}

TEST_F(Moves, PilePropertiesReportWhatTheyReplace) {
    constexpr std::uint16_t kNothing = 777;  // left alone when a change reports nothing
    const auto property = [](std::uint16_t pile, std::uint8_t which, std::uint16_t value) {
        return ChangeRecord{
            .kind = kChangePileProperty, .pile = pile, .property = which, .value = value};
    };
    // The program numbers and the mark report their old value, even when nothing changes: setting
    // drop program 0 over 0 returns false and still reports 0. Active, conditions and reverse
    // leave the target at 777.
    struct Case {
        const char* name;
        ChangeRecord change;
        bool altered;
        std::uint16_t reported;
    } cases[] = {
        {"active off", property(1, kPileActive, 0), true, kNothing},
        {"active already on", property(1, kPileActive, 1), false, kNothing},
        {"conditions off", property(1, kPileConditionsEnabled, 0x100), true, kNothing},
        {"drop program", property(1, kPileDropProgram, 2), true, 0},
        {"drop program already set", property(1, kPileDropProgram, 0), false, 0},
        {"pick-up program", property(1, kPilePickUpProgram, 1), true, 0},
        {"mark", property(1, kPileMark, 9), true, 0},
        {"reverse", property(1, kPileReverse, 0), true, kNothing},
        {"reverse an empty pile", property(3, kPileReverse, 0), true, kNothing},
        {"unknown property", property(1, 5, 1), false, kNothing},
    };
    for (Case& c : cases) {
        // Arrange has to put back pile properties as well as cards: "active already on" follows
        // "active off" on the same pile and expects the flag to be 1 again.
        Arrange(game_, {{0, 1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        std::uint16_t reported = kNothing;
        EXPECT_EQ(game_.ApplyChange(c.change, &reported), c.altered) << c.name;
        EXPECT_EQ(reported, c.reported) << c.name;
    }
    // The last case was the unknown property, so this shows that it left the order of pile 1
    // alone.
    EXPECT_EQ(PileCards(game_, 1), (Cards{4, 5, 6}));

    Arrange(game_, {{0, 1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    ChangeRecord reverse = property(0, kPileReverse, 0);
    game_.ApplyChange(reverse, nullptr);
    EXPECT_EQ(PileCards(game_, 0), (Cards{3, 2, 1, 0}));
    ChangeRecord low = property(1, kPileConditionsEnabled, 0x100);
    game_.ApplyChange(low, nullptr);
    EXPECT_EQ(game_.Pile(1).conditionsEnabled, 0);  // the low byte of the value
    ChangeRecord drop = property(1, kPileDropProgram, 2);
    // 9 is neither the old nor the new program number, so reading 0 below proves that the old one
    // was written.
    std::uint16_t old = 9;
    game_.ApplyChange(drop, &old);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(game_.Pile(1).dropProgram, 2);
}

TEST_F(Moves, MarksOfCardMarkPilesTakeRankAndSuitFromTheValueBytes) {
    tables_.piles[2].markKind = kMarkCard;
    // A card mark packs the rank in the low byte and the suit in the high byte: 0x0301 is rank 1
    // and suit 3, and 0x040C is rank 12 and suit 4.
    tables_.piles[2].mark = 0x0301;
    testing::Load(game_, tables_);
    game_.NewGame(1);
    EXPECT_EQ(game_.Pile(2).markRank, 1u);
    EXPECT_EQ(game_.Pile(2).markSuit, 3u);
    ChangeRecord mark{
        .kind = kChangePileProperty, .pile = 2, .property = kPileMark, .value = 0x040C};
    std::uint16_t old = 0;
    EXPECT_TRUE(game_.ApplyChange(mark, &old));
    // Only the old rank is reported, not the packed 0x0301, so the old suit cannot be recovered
    // from this number.
    EXPECT_EQ(old, 1);
    EXPECT_EQ(game_.Pile(2).markRank, 12u);
    EXPECT_EQ(game_.Pile(2).markSuit, 4u);
    // Pile 1 is not given the card mark kind here, so the value is not split and markRank takes
    // all of it, 1036.
    ChangeRecord plain{
        .kind = kChangePileProperty, .pile = 1, .property = kPileMark, .value = 0x040C};
    EXPECT_TRUE(game_.ApplyChange(plain, &old));
    EXPECT_EQ(game_.Pile(1).markRank, 0x040Cu);
    EXPECT_FALSE(game_.ApplyChange(plain, &old));  // the same mark again alters nothing
}

TEST_F(Moves, ShuffleDrawsASeedAndItsReverseRestoresThePile) {
    Arrange(game_, {{0, 1, 2, 3, 4, 5, 6}, {7}, {8, 9}});
    ChangeRecord shuffle{.kind = kChangePileProperty, .pile = 0, .property = kPileShuffle};
    // The engine's seed comes from two std::rand calls. The test makes the same two calls, then
    // seeds with 99 again to rewind the generator. One more rand call in the engine before the
    // draw would break the match.
    std::srand(99);
    // Held in 64 bits so that adding a second value of up to RAND_MAX cannot overflow.
    const std::int64_t first = std::rand();
    const auto expectedSeed = static_cast<std::uint16_t>((first + std::rand()) % 65536);
    std::srand(99);
    std::uint16_t seed = 0;
    ASSERT_TRUE(game_.ApplyChange(shuffle, &seed));
    EXPECT_EQ(seed, expectedSeed);
    // The seed is also stored in the record, so the same record can be applied again below to take
    // the shuffle back.
    EXPECT_EQ(shuffle.value, expectedSeed);
    // Only a message that mentions a gap fails here; another break named by the helper would pass.
    EXPECT_EQ(testing::InvariantBreak(game_).find("gap"), std::string::npos);
    const Cards shuffled = PileCards(game_, 0);

    // The forward exchanges, worked by hand: j = ((i + 1) * seed) mod n.
    Cards order{0, 1, 2, 3, 4, 5, 6};
    // With seed 10, for example, i = 0 swaps positions 0 and 10 mod 7 = 3, and i = 1 swaps 1 and
    // 20 mod 7 = 6. A swap undoes itself, so the reverse has to run the swaps from last to first
    // with the same seed.
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::swap(order[i], order[((i + 1) * seed) % order.size()]);
    }
    EXPECT_EQ(shuffled, order);
    ASSERT_TRUE(game_.ApplyChange(shuffle, nullptr));
    EXPECT_EQ(PileCards(game_, 0), (Cards{0, 1, 2, 3, 4, 5, 6}));

    // One card counts as altered though its order cannot change, while an empty pile, where n
    // would be 0, does not.
    ChangeRecord one{.kind = kChangePileProperty, .pile = 1, .property = kPileShuffle};
    EXPECT_TRUE(game_.ApplyChange(one, &seed));
    EXPECT_EQ(PileCards(game_, 1), Cards{7});
    ChangeRecord empty{.kind = kChangePileProperty, .pile = 3, .property = kPileShuffle};
    EXPECT_FALSE(game_.ApplyChange(empty, &seed));
}

TEST_F(Moves, CardPropertiesSetFlagsOverARange) {
    ChangeRecord faceDown{.kind = kChangeCardProperty,
                          .rangeMode = 2,
                          .pile = 0,
                          .rangeStart = 1,
                          .rangeCount = 2,
                          .property = kCardFaceUp,
                          .value = 0};
    EXPECT_TRUE(game_.ApplyChange(faceDown, nullptr));
    // Positions 1 and 2 turn face down; 0 and 3 show that the range stops at both edges.
    const Cards pile = PileCards(game_, 0);
    EXPECT_EQ(game_.Card(pile[0]).faceUp, 1);
    EXPECT_EQ(game_.Card(pile[1]).faceUp, 0);
    EXPECT_EQ(game_.Card(pile[2]).faceUp, 0);
    EXPECT_EQ(game_.Card(pile[3]).faceUp, 1);
    EXPECT_FALSE(game_.ApplyChange(faceDown, nullptr));  // already so
    // 3 names no card property. With value 1, a write to the face-up flags, now 0 on two cards,
    // would count as a change, so false shows they were left alone.
    faceDown.property = 3;
    faceDown.value = 1;
    EXPECT_FALSE(game_.ApplyChange(faceDown, nullptr));
}

TEST_F(Moves, RemovingAPermissionForbidsExactlyThoseMoves) {
    const std::uint16_t piles = 5;
    const struct {
        std::uint16_t from, to;
    } removals[] = {{2, 4}, {kAny, 3}, {1, kAny}, {kAny, kAny}};
    // Lists the removal walk handles entry by entry: the wildcard and single directions.
    const std::vector<std::vector<MovePermission>> starts{
        {{kAny, kAny}}, {{2, 4}}, {{kAny, kAny}, {1, 3}}};
    // Each starting list meets each removal, and the answers of PermissionAllows are compared
    // before and after. The list itself may be rewritten in any form that gives the right answers.
    for (const auto& start : starts) {
        for (const auto removal : removals) {
            soldbasm::SoldbImage tables = tables_;
            tables.initialPermissions = start;
            testing::Load(game_, tables);
            game_.NewGame(1);
            std::vector<bool> before;
            for (std::uint16_t s = 0; s < piles; ++s) {
                for (std::uint16_t d = 0; d < piles; ++d) {
                    // Stored row by row, so the answer for s to d lies at s * 5 + d: 2 to 4 is at
                    // 14. The lookup below depends on this order.
                    before.push_back(game_.PermissionAllows(s, d));
                }
            }
            ChangeRecord remove{
                .kind = kChangeRemovePermission, .pile = removal.from, .targetPile = removal.to};
            // The result is not checked, because some pairs have nothing to remove: 1 to any pile
            // matches no entry of the list {2, 4}.
            game_.ApplyChange(remove, nullptr);
            // Moves onto the same pile are refused elsewhere; the list need not keep them.
            for (std::uint16_t s = 0; s < piles; ++s) {
                for (std::uint16_t d = 0; d < piles; ++d) {
                    if (s == d) {
                        continue;
                    }
                    // kAny on one side matches all piles on that side, so removing (kAny, kAny)
                    // must leave no move allowed.
                    const bool hit = (removal.from == kAny || removal.from == s) &&
                                     (removal.to == kAny || removal.to == d);
                    EXPECT_EQ(game_.PermissionAllows(s, d), before[s * piles + d] && !hit)
                        << "remove " << removal.from << "->" << removal.to << " move " << s << "->"
                        << d;
                }
            }
        }
    }
}

TEST(Permissions, RemovingOneDirectionFromTheWildcardInTwelvePiles) {
    SolitaireGame game;
    testing::Load(game, testing::SandboxTables(3, 12));
    game.NewGame(1);
    ChangeRecord remove{.kind = kChangeRemovePermission, .pile = 2, .targetPile = 5};
    EXPECT_TRUE(game.ApplyChange(remove, nullptr));
    // One direction cannot be cut out of (ANY, ANY) in place, so the wildcard is expanded: eleven
    // entries (j, ANY) for the other sources, then ten entries (2, j) without 2 and 5, which makes
    // 21. The comparison fixes their order too.
    std::vector<MovePermission> expected;
    for (std::uint16_t j = 0; j < 12; ++j) {
        if (j != 2) {
            expected.push_back({j, kAny});
        }
    }
    for (std::uint16_t j = 0; j < 12; ++j) {
        if (j != 2 && j != 5) {
            expected.push_back({2, j});
        }
    }
    EXPECT_EQ(std::vector<MovePermission>(game.Permissions().begin(), game.Permissions().end()),
              expected);
    EXPECT_EQ(expected.size(), 21u);

    ChangeRecord add{.kind = kChangeAddPermission, .pile = 2, .targetPile = 5};
    EXPECT_TRUE(game.ApplyChange(add, nullptr));
    EXPECT_FALSE(game.ApplyChange(add, nullptr));  // (2, 5) now exists
    ChangeRecord covered{.kind = kChangeAddPermission, .pile = 3, .targetPile = 5};
    EXPECT_FALSE(game.ApplyChange(covered, nullptr));  // (3, ANY) covers it
    // The list holds (4, ANY), yet removing 4 to 4 returns false: a move onto the same pile is not
    // worth splitting an entry.
    ChangeRecord same{.kind = kChangeRemovePermission, .pile = 4, .targetPile = 4};
    EXPECT_FALSE(game.ApplyChange(same, nullptr));
    ChangeRecord all{.kind = kChangeRemovePermission, .pile = kAny, .targetPile = kAny};
    EXPECT_TRUE(game.ApplyChange(all, nullptr));
    EXPECT_TRUE(game.Permissions().empty());
}

TEST_F(Moves, WinAndCounterResetChanges) {
    tables_.counters = {{3, 0}};
    testing::Load(game_, tables_);
    game_.NewGame(1);
    ChangeRecord win{.kind = kChangeWin};
    EXPECT_TRUE(game_.ApplyChange(win, nullptr));
    EXPECT_TRUE(game_.IsWon());
    // For this kind of change the record's pile field holds the counter number, and the number
    // reported is the 3 from the tables.
    ChangeRecord reset{.kind = kChangeResetCounter, .pile = 0};
    std::uint16_t remaining = 0;
    EXPECT_TRUE(game_.ApplyChange(reset, &remaining));
    EXPECT_EQ(remaining, 3);
    ChangeRecord unknown{.kind = 9};
    EXPECT_FALSE(game_.ApplyChange(unknown, nullptr));
}

// A flip is due where a card gains or loses the top place. In the first case card 0 is uncovered
// and card 3 is covered; the moved card 1 was a top card and still is, so it gets no entry.
TEST_F(Moves, AcceptsCardsUpdateRecordsEachFlip) {
    struct Case {
        const char* name;
        std::vector<Cards> layout;
        std::uint16_t card, pile;
        std::vector<std::uint16_t> flipped;
    } cases[] = {
        {"between two piles", {{0, 1}, {2, 3}}, 1, 1, {0, 3}},
        {"onto an empty pile", {{0, 1}, {2, 3}}, 1, 2, {0}},
        {"leaving the source empty", {{0}, {1, 2}}, 0, 1, {2}},
        {"a lone card onto an empty pile", {{0}, {1, 2}}, 0, 2, {}},
    };
    for (const Case& c : cases) {
        std::vector<Cards> layout = c.layout;
        Cards rest;
        // The cards that a case does not name are gathered for pile 3, away from the move, so that
        // all ten have a place.
        for (std::uint16_t id = 0; id < 10; ++id) {
            bool placed = false;
            for (const Cards& pile : layout) {
                placed = placed || std::find(pile.begin(), pile.end(), id) != pile.end();
            }
            if (!placed) {
                rest.push_back(id);
            }
        }
        // The layouts above name two piles, so growing to four leaves pile 2 empty for the cases
        // that need an empty target.
        layout.resize(4);
        layout[3] = rest;
        Arrange(game_, layout);
        ASSERT_TRUE(game_.TryMove(c.card, c.pile, changes_)) << c.name;
        game_.UpdateAcceptsCards(true);
        std::vector<std::uint16_t> flipped;
        // The whole history is scanned, so Arrange must leave no flips from an earlier case in it.
        for (const HistoryEntry& entry : game_.GameHistory().Entries()) {
            if (entry.type == kHistoryAcceptsFlip) {
                // A player's move has stepStart 1; a flip with 0 belongs to the step that the move
                // opened.
                EXPECT_EQ(entry.stepStart, 0);
                flipped.push_back(entry.a);
            }
        }
        EXPECT_EQ(flipped, c.flipped) << c.name;
        EXPECT_EQ(testing::InvariantBreak(game_), "") << c.name;
    }
}

}  // namespace
}  // namespace engine
