/*
 * Checks how a deal number becomes a layout and what is then applied on top of it. The first tests
 * compare whole layouts, saved records and history for known numbers, including number 0, which
 * draws a number of its own. The later ones change small sandbox tables and look at deal counts,
 * deal classes, fixed placements, flips and card flags. The last one covers the card lists that
 * rule programs read. Layouts hold card ids, which are indexes into the definition's card table,
 * listed from the bottom of a pile to its top.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game_fixtures.h"

namespace engine {
namespace {

using testing::PileCards;
using Layout = std::vector<std::vector<std::uint16_t>>;

// Copies the card ids of every pile, empty ones included, so that two deals can be compared with
// ==.
Layout LayoutOf(const SolitaireGame& game) {
    Layout layout;
    for (std::uint16_t pile = 0; pile < game.PileCount(); ++pile) {
        layout.push_back(PileCards(game, pile));
    }
    return layout;
}

TEST(Deal, ClassicGameNumberOneComesOutCardForCard) {
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    EXPECT_EQ(game.Deal(1), 1u);
    // Eight tableau piles of 6 and four foundations of 1 make 52 cards. Ids 0 to 3 are the Aces,
    // which the fixed placements put on piles 8 to 11 whatever the number drew.
    const Layout expected{{24, 49, 12, 43, 42, 16},
                          {44, 11, 41, 47, 19, 17},
                          {10, 40, 46, 14, 37, 27},
                          {4, 22, 45, 39, 20, 48},
                          {36, 34, 23, 33, 32, 5},
                          {25, 13, 7, 6, 8, 51},
                          {30, 9, 15, 50, 35, 21},
                          {26, 38, 31, 18, 29, 28},
                          {0},
                          {1},
                          {2},
                          {3}};
    EXPECT_EQ(LayoutOf(game), expected);
    EXPECT_EQ(testing::InvariantBreak(game), "");
    EXPECT_FALSE(game.IsWon());
    EXPECT_TRUE(game.GameHistory().Empty());
    EXPECT_EQ(game.GameHistory().Capacity(), 10u);
    for (const CardState& card : game.Cards()) {
        EXPECT_EQ(card.faceUp, 1);
        EXPECT_EQ(card.movable, 1);
    }
    // Pile 11 is the fourth foundation, at 90 + 20 * 3. Its x is proportional and stays as
    // designed, while y is scaled with the card height.
    EXPECT_EQ(game.Pile(11).x, 150);
    EXPECT_EQ(game.Pile(11).y, 20);  // 14 * 35 / 24
    EXPECT_EQ(game.Pile(3).fanDirection, kFanDown);
    EXPECT_EQ(game.Pile(9).dropProgram, 4);
    EXPECT_EQ(game.Pile(9).pickUpProgram, 3);
}

TEST(Deal, SecondGameOfTheFamilyLeavesItsFoundationsEmpty) {
    SolitaireGame game;
    testing::Load(game, testing::PenelopesWebTables());
    game.Deal(1);
    EXPECT_EQ(PileCards(game, 0), (std::vector<std::uint16_t>{24, 49, 12, 43, 42, 16, 44}));
    // The cards come in the same sequence as in the classic deal of number 1, only cut into piles
    // of 7. Card 0 stays where it was drawn; the classic layout has 11 there, because its fixed
    // placement swapped the Ace out to pile 8.
    EXPECT_EQ(PileCards(game, 1), (std::vector<std::uint16_t>{0, 41, 47, 19, 17, 10, 40}));
    EXPECT_EQ(PileCards(game, 4), (std::vector<std::uint16_t>{32, 5, 25, 13, 7, 6}));
    for (std::uint16_t pile = 8; pile < 12; ++pile) {
        EXPECT_EQ(game.Pile(pile).count, 0);
        EXPECT_EQ(game.Pile(pile).markRank, 1u);  // card mark: rank 1, any suit
        EXPECT_EQ(game.Pile(pile).markSuit, 0u);
    }
}

TEST(Deal, SameNumberSameLayoutAndRestartClearsTheHistory) {
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    game.NewGame(987654321);
    const Layout first = LayoutOf(game);
    const auto record = game.SavedRecord(0);
    FoundMove move;
    std::vector<ChangeRecord> changes;
    // Plays up to three moves. One is enough to fill the history, and the assertion after the loop
    // makes sure that there was one, since otherwise the restart would have nothing to clear.
    for (int i = 0; i < 3 && game.FindMove(0, false, move); ++i) {
        ASSERT_TRUE(game.TryMove(move.source, move.destination, changes));
        game.RunAutomaticEvents(changes);
    }
    ASSERT_FALSE(game.GameHistory().Empty());
    game.Restart(987654321);
    EXPECT_EQ(LayoutOf(game), first);
    EXPECT_EQ(game.SavedRecord(0), record);
    EXPECT_FALSE(game.UndoStep());
    game.Deal(987654322);
    EXPECT_NE(LayoutOf(game), first);
}

// Gives a constant tick count, so the seed used for number 0 is known to the test.
class FixedTicks : public TickSource {
  public:
    std::uint32_t TickCount() override { return 4242; }
};

TEST(Deal, NumberZeroDrawsFourLowBytesSeededWithTheTickCount) {
    // The expected number must be drawn before the deal, with the same seed and the same C library
    // generator. The first draw fills bits 0 to 7 and the fourth bits 24 to 31.
    std::srand(4242);
    std::uint32_t expected = 0;
    for (int i = 0; i < 4; ++i) {
        expected |= (static_cast<std::uint32_t>(std::rand()) & 0xFF) << (8 * i);
    }
    FixedTicks ticks;
    SolitaireGame game;
    testing::Load(game, testing::FortalisTables());
    game.SetTickSource(&ticks);
    EXPECT_EQ(game.Deal(0), expected);
    const Layout drawn = LayoutOf(game);
    // Dealing the returned number again must give the same layout, so a game drawn with 0 can be
    // replayed from its number.
    game.Deal(expected);
    EXPECT_EQ(LayoutOf(game), drawn);
    game.SetTickSource(nullptr);
    game.Deal(0);  // the host clock serves when no source is set
    EXPECT_EQ(testing::InvariantBreak(game), "");
}

TEST(Deal, PilesWithoutCardsAreSkippedAndTheNextStartsAtSlotZero) {
    soldbasm::SoldbImage tables = testing::SandboxTables(5, 5);
    // The counts add up to the 5 cards, as the loader demands. Empty piles stand at the start, in
    // the middle and at the end.
    const std::uint16_t counts[] = {0, 2, 0, 3, 0};
    for (int p = 0; p < 5; ++p) {
        tables.piles[p].dealCount = counts[p];
    }
    SolitaireGame game;
    testing::Load(game, tables);
    game.Deal(77);
    EXPECT_EQ(testing::InvariantBreak(game), "");
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(game.Pile(static_cast<std::uint16_t>(p)).count, counts[p]);
    }
}

TEST(Deal, DealClassesKeepCardsToTheirPiles) {
    soldbasm::SoldbImage tables = testing::SandboxTables(12, 3);
    tables.piles[0].dealCount = 4;
    tables.piles[1].dealCount = 4;
    tables.piles[2].dealCount = 4;
    tables.piles[1].dealClass = 1;
    // Marks cards 0, 3, 6 and 9, exactly the four that pile 1 of the same class needs.
    for (std::uint16_t id = 0; id < 12; id += 3) {
        tables.cards[id].dealClass = 1;
    }
    SolitaireGame game;
    testing::Load(game, tables);
    // The last number lies above the signed 32-bit range.
    for (std::uint32_t number : {1u, 2u, 3u, 4000000000u}) {
        game.Deal(number);
        for (std::uint16_t id = 0; id < 12; ++id) {
            // Works both ways: cards of class 1 must be on pile 1, and the others must not be.
            EXPECT_EQ(game.Card(id).pile == 1, id % 3 == 0) << "card " << id;
        }
    }
}

TEST(Deal, AppliesPlacementsFlipsAndFlagsAfterPlacing) {
    soldbasm::SoldbImage plain = testing::SandboxTables(6, 2);
    plain.piles[0].dealCount = 3;
    plain.piles[1].dealCount = 3;
    plain.piles[1].dealFaceUp = 0;
    SolitaireGame reference;
    testing::Load(reference, plain);
    reference.Deal(3);
    // Placements name cards by id, so a plain deal of the same number 3 first shows which cards
    // land where.
    const std::uint16_t bottom0 = PileCards(reference, 0)[0];
    const std::uint16_t top1 = PileCards(reference, 1)[2];

    soldbasm::SoldbImage tables = plain;
    // Already in place: nothing happens. Then the top of pile 1 swaps with the bottom of pile 0.
    tables.fixedPlacements = {{0, bottom0, 0}, {0, top1, 0}};
    tables.faceFlips = {{1, 0}, {1, 0}, {1, 1}};  // flipped twice: face down again
    tables.notMovable = {{0, 1}};
    tables.acceptsCards = {{0, 0}};  // turned off again by the accepts-cards update
    tables.piles[1].freeAccess = 1;
    tables.acceptsCards.push_back({1, 0});  // kept: pile 1 has free access
    SolitaireGame game;
    testing::Load(game, tables);
    game.Deal(3);
    EXPECT_EQ(game.Card(top1).pile, 0);
    EXPECT_EQ(game.Card(top1).position, 0);
    EXPECT_EQ(game.Card(top1).faceUp, 1);  // takes its new pile's face
    EXPECT_EQ(game.Card(bottom0).pile, 1);
    EXPECT_EQ(game.Card(bottom0).position, 2);
    EXPECT_EQ(game.Card(bottom0).faceUp, 0);
    const auto pile1 = PileCards(game, 1);
    EXPECT_EQ(game.Card(pile1[0]).faceUp, 0);
    EXPECT_EQ(game.Card(pile1[1]).faceUp, 1);
    EXPECT_EQ(game.Card(pile1[0]).acceptsCards, 1);
    EXPECT_EQ(game.Card(PileCards(game, 0)[1]).movable, 0);
    EXPECT_EQ(game.Card(PileCards(game, 0)[0]).acceptsCards, 0);
    // The top card of pile 0 still accepts cards, unlike the one at position 0.
    EXPECT_EQ(game.Card(PileCards(game, 0)[2]).acceptsCards, 1);

    // A face-down card reads as suit 6, rank 15 in the rule machine's lists.
    CardList list;
    game.PileList(1, list);
    // Lists start at the top card, so entry 2 is position 0, the card flipped twice, and entry 1
    // is the face-up card at position 1.
    EXPECT_EQ(list.Entries()[2].first, kFaceDownEntry.first);
    EXPECT_EQ(list.Entries()[2].second, kFaceDownEntry.second);
    EXPECT_EQ(list.Entries()[1].second, game.Definition().cards[pile1[1]].rank);
}

TEST(Deal, ListBuildersOrderTheCardsFromTheTop) {
    SolitaireGame game;
    testing::Load(game, testing::SandboxTables(6, 2));
    testing::Arrange(game, {{0, 1, 2, 3}, {4, 5}});
    const auto ranks = [](const CardList& list) {
        std::vector<int> out;
        for (const CardEntry& entry : list.Entries()) {
            out.push_back(entry.second);
        }
        return out;
    };
    CardList list;
    game.PileList(0, list);
    // Cards 0 to 3 have ranks 1 to 4, and the closing 0 is the end entry. RunList(1) goes from the
    // top down to card 1 itself, and RestList(1) holds what lies below it. With nothing below card
    // 0, or with a pile that does not exist, just the end entry remains.
    EXPECT_EQ(ranks(list), (std::vector<int>{4, 3, 2, 1, 0}));
    game.RunList(1, list);
    EXPECT_EQ(ranks(list), (std::vector<int>{4, 3, 2, 0}));
    game.RestList(1, list);
    EXPECT_EQ(ranks(list), (std::vector<int>{1, 0}));
    game.RestList(0, list);
    EXPECT_EQ(ranks(list), (std::vector<int>{0}));
    game.PileList(40, list);
    EXPECT_EQ(ranks(list), (std::vector<int>{0}));
}

}  // namespace
}  // namespace engine
