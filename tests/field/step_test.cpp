// Display steps: made from change records, replayed on the field's piles as the engine carried
// the changes out, and the replay of the steps that do not move cards.
#include <gtest/gtest.h>

#include "engine/solitaire_game.h"
#include "field/field_step.h"
#include "game_fixtures.h"

namespace field {
namespace {

// Tests how engine change records become display steps and how those steps act on the field's own
// piles. MakeFieldStep turns a record into a step or into nothing. A move step is resolved by
// PlaceOfMove and carried out by MoveCardViews, while the other kinds go through ApplyStep. The
// central test gives one record to a real game and its step to a copy of the piles, then compares
// ids and faces. Hand-built piles number their cards from 0 across the piles, bottom card first,
// so an id shows where a card started.
std::vector<PileView> Piles(std::initializer_list<int> counts) {
    std::vector<PileView> piles;
    std::uint16_t id = 0;
    for (const int count : counts) {
        PileView pile;
        for (int i = 0; i < count; ++i) {
            pile.cards.push_back(CardView{id++, 0, 0, false});
        }
        piles.push_back(pile);
    }
    return piles;
}

std::vector<std::uint16_t> Ids(const PileView& pile) {
    std::vector<std::uint16_t> ids;
    for (const CardView& card : pile.cards) {
        ids.push_back(card.id);
    }
    return ids;
}

// Sets the four fields that property records need. The range, target and insert fields keep their
// defaults, so a test that needs them fills them in afterwards.
engine::ChangeRecord Record(std::uint8_t kind, std::uint8_t property, std::uint16_t pile,
                            std::uint16_t value) {
    engine::ChangeRecord r;
    r.kind = kind;
    r.property = property;
    r.pile = pile;
    r.value = value;
    return r;
}

TEST(MakeFieldStep, EachKindOfRecord) {
    std::vector<PileView> piles = Piles({0, 0, 0});
    // The mark kind belongs to the pile and not to the record, so MakeFieldStep needs the piles to
    // read a mark's value. Pile 0 keeps the default kind.
    piles[1].markKind = engine::kMarkCard;
    piles[2].markKind = engine::kMarkIndexed;

    engine::ChangeRecord move;
    move.kind = engine::kChangeMoveCards;
    move.rangeMode = 1;
    move.pile = 2;
    move.rangeStart = 0;
    move.rangeCount = 3;
    move.targetPile = 1;
    move.insertMode = 1;
    move.insertArgument = 0;
    const auto m = MakeFieldStep(move, piles);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, kStepMove);
    EXPECT_EQ(m->pile, 2);
    EXPECT_EQ(m->rangeMode, 1);
    EXPECT_EQ(m->rangeCount, 3);
    // One step field serves two kinds: for a move it holds the record's targetPile, for a turn it
    // holds the record's value, the new face.
    EXPECT_EQ(m->destinationOrFaceUp, 1);
    EXPECT_EQ(m->insertMode, 1);

    engine::ChangeRecord turn = Record(engine::kChangeCardProperty, engine::kCardFaceUp, 0, 1);
    turn.rangeMode = 2;
    turn.rangeStart = 1;
    turn.rangeCount = 2;
    const auto t = MakeFieldStep(turn, piles);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, kStepTurn);
    EXPECT_EQ(t->rangeStart, 1);
    EXPECT_EQ(t->destinationOrFaceUp, 1);

    struct Case {
        std::uint8_t kind, property;
        // Empty for records that change nothing on display and so must give no step.
        std::optional<int> step;
    } cases[] = {
        {engine::kChangePileProperty, engine::kPileActive, kStepShow},
        {engine::kChangePileProperty, engine::kPileReverse, kStepReverse},
        {engine::kChangePileProperty, engine::kPileMark, kStepMark},
        {engine::kChangePileProperty, engine::kPileShuffle, kStepShuffle},
        {engine::kChangePileProperty, engine::kPileDropProgram, std::nullopt},
        {engine::kChangeCardProperty, engine::kCardMovable, std::nullopt},
        {engine::kChangeAddPermission, 0, std::nullopt},
        {engine::kChangeWin, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto step = MakeFieldStep(Record(c.kind, c.property, 0, 5), piles);
        // The presence of a step is asserted first, so c.step is dereferenced below only when it
        // holds a kind.
        ASSERT_EQ(step.has_value(), c.step.has_value()) << int(c.kind) << "/" << int(c.property);
        if (step) {
            EXPECT_EQ(step->kind, *c.step);
        }
    }

    // Marks: kind 2 takes rank and suit bytes (1-based), kind 3 the index, others nothing.
    const auto card = MakeFieldStep(Record(1, engine::kPileMark, 1, 0x0305), piles);
    EXPECT_TRUE(card->markChanges);
    // The low byte 0x05 less one gives rank 4, and the high byte 0x03 less one gives suit 2.
    EXPECT_EQ(card->markRank, 4);
    EXPECT_EQ(card->markSuit, 2);
    const auto indexed = MakeFieldStep(Record(1, engine::kPileMark, 2, 0x0305), piles);
    // An indexed mark keeps the whole value in markRank, neither split nor reduced by one.
    EXPECT_EQ(indexed->markRank, 0x0305);
    // A step is still made for a pile without such a mark kind; markChanges tells that it carries
    // no new mark.
    EXPECT_FALSE(MakeFieldStep(Record(1, engine::kPileMark, 0, 0x0305), piles)->markChanges);
}

// The field's copy of the engine's piles, faces included.
std::vector<PileView> ViewsOf(const engine::SolitaireGame& game) {
    std::vector<PileView> piles(game.PileCount());
    for (std::uint16_t p = 0; p < piles.size(); ++p) {
        for (const std::uint16_t id : engine::testing::PileCards(game, p)) {
            // The two zeros are not taken from the game, so views made here are good for comparing
            // ids and faces, not the other card fields.
            piles[p].cards.push_back(CardView{id, 0, 0, game.Card(id).faceUp != 0});
        }
    }
    return piles;
}

// A replayed move or turn leaves the field's piles as the engine left its own, whatever the range
// and insert modes; out-of-range selections pick nothing on either side.
TEST(ReplayedSteps, LeaveThePilesAsTheEngineDid) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::uint8_t rangeMode;
        std::uint16_t pile;
        std::int16_t rangeStart;
        std::uint16_t rangeCount;
        std::uint16_t target;  // move: destination; turn: face up
        std::uint8_t insertMode;
        std::int16_t insertArgument;
    };
    // Pile 0 holds cards 0 to 6 with 6 on top. Range mode 1 counts from the top, so start 1 and
    // count 2 pick cards 5 and 4. Range mode 2 counts from the bottom: on pile 1, holding 7, 8 and
    // 9, start 1 and count 9 reach just 8 and 9.
    const Case cases[] = {
        {"top three onto an empty pile", engine::kChangeMoveCards, 1, 0, 0, 3, 2, 1, 0},
        {"more than there are", engine::kChangeMoveCards, 1, 0, 0, 9, 2, 1, 0},
        {"two below the top card", engine::kChangeMoveCards, 1, 0, 1, 2, 1, 1, 1},
        {"all but the top card from 2", engine::kChangeMoveCards, 0, 0, 2, 1, 1, 2, 1},
        {"insert mode 0: at the range's first position", engine::kChangeMoveCards, 0, 0, 2, 1, 1, 0,
         3},
        {"absolute range, absolute insert", engine::kChangeMoveCards, 2, 0, 1, 2, 1, 2, 1},
        {"within one pile, back on top", engine::kChangeMoveCards, 2, 0, 1, 2, 0, 1, 0},
        {"beyond the pile moves nothing", engine::kChangeMoveCards, 2, 0, 9, 1, 1, 1, 0},
        {"turn the top two down", engine::kChangeCardProperty, 1, 0, 0, 2, 0, 0, 0},
        {"turn beyond the pile turns nothing", engine::kChangeCardProperty, 2, 0, 9, 1, 0, 0, 0},
        {"turn too many: cut at the top", engine::kChangeCardProperty, 2, 1, 1, 9, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new game, so its expected piles don't depend on the rows before it.
        engine::SolitaireGame game;
        engine::testing::Load(game, engine::testing::SandboxTables(10, 3));
        engine::testing::Arrange(game, {{0, 1, 2, 3, 4, 5, 6}, {7, 8, 9}, {}});
        // Copied before the game applies the change: the step is made and replayed from the state
        // the engine started from.
        std::vector<PileView> piles = ViewsOf(game);

        engine::ChangeRecord change;
        change.kind = c.kind;
        change.property = c.kind == engine::kChangeCardProperty ? engine::kCardFaceUp : 0;
        change.rangeMode = c.rangeMode;
        change.pile = c.pile;
        change.rangeStart = c.rangeStart;
        change.rangeCount = c.rangeCount;
        // The row's target column fills targetPile for a move and value for a turn; the field that
        // does not apply stays 0.
        change.targetPile = c.kind == engine::kChangeMoveCards ? c.target : 0;
        change.value = c.kind == engine::kChangeCardProperty ? c.target : 0;
        change.insertMode = c.insertMode;
        change.insertArgument = c.insertArgument;
        const auto step = MakeFieldStep(change, piles);
        // Rows whose range lies beyond the pile must give a step too; its replay then picks no
        // cards.
        ASSERT_TRUE(step);
        std::uint16_t report = 0;
        game.ApplyChange(change, &report);

        if (step->kind == kStepMove) {
            // PlaceOfMove turns the range and insert modes into plain positions, which it works
            // out from the piles before any card is taken.
            const MovePlace place = PlaceOfMove(*step, piles);
            // An empty selection is skipped because MoveCardViews returns false for a count of 0.
            // The comparison below still shows that the engine moved nothing either.
            if (place.number > 0) {
                ASSERT_TRUE(MoveCardViews(piles, step->pile, place.first, place.number,
                                          step->destinationOrFaceUp, place.at));
            }
        } else {
            ASSERT_TRUE(ApplyStep(*step, piles));
        }
        const std::vector<PileView> expected = ViewsOf(game);
        for (std::size_t p = 0; p < piles.size(); ++p) {
            EXPECT_EQ(Ids(piles[p]), Ids(expected[p])) << "pile " << p;
            // The size check inside EXPECT_EQ on the ids does not stop the test, so the loop is
            // bounded by both piles to stay in range after a mismatch.
            for (std::size_t i = 0; i < piles[p].cards.size() && i < expected[p].cards.size();
                 ++i) {
                EXPECT_EQ(piles[p].cards[i].faceUp, expected[p].cards[i].faceUp)
                    << "pile " << p << " card " << i;
            }
        }
    }
}

TEST(MoveCardViews, TopThreeOntoAnEmptyPileAndBackOnTop) {
    std::vector<PileView> piles = Piles({7, 0});
    ASSERT_TRUE(MoveCardViews(piles, 0, 4, 3, 1, 0));
    EXPECT_EQ(Ids(piles[0]), (std::vector<std::uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(piles[1]), (std::vector<std::uint16_t>{4, 5, 6}));
    // The insert position counts in the pile after the cards are taken out: removing 1 and 2 from
    // {0, 1, 2, 3} leaves {0, 3}, and position 2 is then its top.
    ASSERT_TRUE(MoveCardViews(piles, 0, 1, 2, 0, 2));  // within one pile, put on top
    EXPECT_EQ(Ids(piles[0]), (std::vector<std::uint16_t>{0, 3, 1, 2}));
    EXPECT_FALSE(MoveCardViews(piles, 0, 3, 2, 1, 0));  // beyond the source
    // Pile 1 has three cards, so 3 would be the highest position, on top.
    EXPECT_FALSE(MoveCardViews(piles, 0, 0, 1, 1, 4));  // beyond the destination
    EXPECT_FALSE(MoveCardViews(piles, 0, 0, 0, 1, 0));
    // The refused calls must leave the source pile as it was.
    EXPECT_EQ(Ids(piles[0]), (std::vector<std::uint16_t>{0, 3, 1, 2}));
}

TEST(ApplyStep, TurnShowReverseMarkShuffle) {
    std::vector<PileView> piles = Piles({4});
    FieldStep turn;
    turn.kind = kStepTurn;
    turn.pile = 0;
    turn.rangeMode = 1;
    turn.rangeCount = 2;
    turn.destinationOrFaceUp = 1;
    ASSERT_TRUE(ApplyStep(turn, piles));
    // With four cards, the top two are at indexes 2 and 3; index 1 keeps the face-down state that
    // Piles gave it.
    EXPECT_FALSE(piles[0].cards[1].faceUp);
    EXPECT_TRUE(piles[0].cards[2].faceUp);
    EXPECT_TRUE(piles[0].cards[3].faceUp);

    FieldStep show;
    show.kind = kStepShow;
    show.pile = 0;
    show.value = 0;
    ASSERT_TRUE(ApplyStep(show, piles));
    EXPECT_FALSE(piles[0].visible);

    FieldStep reverse;
    reverse.kind = kStepReverse;
    reverse.pile = 0;
    ASSERT_TRUE(ApplyStep(reverse, piles));
    EXPECT_EQ(Ids(piles[0]), (std::vector<std::uint16_t>{3, 2, 1, 0}));

    // k = 1 on four cards swaps (0,1), (1,2), (2,3), (3,0).
    std::vector<PileView> shuffled = Piles({4});
    FieldStep shuffle;
    shuffle.kind = kStepShuffle;
    shuffle.pile = 0;
    shuffle.value = 1;
    ASSERT_TRUE(ApplyStep(shuffle, shuffled));
    // The order goes from {0, 1, 2, 3} through {1, 0, 2, 3}, {1, 2, 0, 3} and {1, 2, 3, 0}, and
    // the last swap, of positions 3 and 0, gives {0, 2, 3, 1}.
    EXPECT_EQ(Ids(shuffled[0]), (std::vector<std::uint16_t>{0, 2, 3, 1}));

    FieldStep mark;
    mark.kind = kStepMark;
    mark.pile = 0;
    mark.markRank = 3;
    mark.markSuit = -1;
    mark.markChanges = true;
    ASSERT_TRUE(ApplyStep(mark, piles));
    EXPECT_EQ(piles[0].markRank, 3);
    EXPECT_EQ(piles[0].markSuit, -1);

    // There is one pile, so index 9 is refused with false instead of being looked up.
    mark.pile = 9;
    EXPECT_FALSE(ApplyStep(mark, piles));
}

}  // namespace
}  // namespace field
