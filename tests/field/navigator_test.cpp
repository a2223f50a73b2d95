// The keyboard navigator: hot spots, visible parts, both line algorithms, the cursor choice and
// the four direction handlers, on hand-made layouts and on a real deal.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/solitaire_game.h"
#include "field/geometry.h"
#include "field/keyboard_navigator.h"
#include "field/layout_loader.h"
#include "games/builtin_definitions.h"

namespace field {
namespace {

using Line = std::vector<std::uint16_t>;
constexpr int kWidth = 240;
constexpr int kHeight = 268;

class Navigator : public testing::Test {
  protected:
    Navigator() {
        layout.cardWidth = 26;
        layout.cardHeight = 35;
        layout.fanAcross = 13;
        layout.fanDown = 13;
    }

    void AddPile(int x, int y, engine::FanDirection fan, int cards) {
        PileView pile;
        pile.x = x;
        pile.y = y;
        pile.fanDirection = fan;
        pile.cards.resize(static_cast<std::size_t>(cards));
        layout.piles.push_back(pile);
    }

    // The four foundations above the right half of eight tableau piles of `depth` cards.
    void EditionLayout(int depth) {
        for (int i = 0; i < 8; ++i) {
            AddPile(15 + 30 * i, 61, engine::kFanDown, depth);
        }
        for (int i = 0; i < 4; ++i) {
            AddPile(135 + 30 * i, 20, engine::kFanStacked, 1);
        }
    }

    // Registers the spots as drawing the piles does.
    void RegisterAll() {
        nav.Clear();
        for (std::size_t p = 0; p < layout.piles.size(); ++p) {
            const PileView& pile = layout.piles[p];
            const PileGeometry g = ComputePileGeometry(pile, layout, kWidth, kHeight);
            const auto pileIndex = static_cast<std::uint16_t>(p);
            if (pile.Count() == 0) {
                nav.Register(g.left, g.top, pileIndex, kNone, true);
            } else if (pile.fanDirection == engine::kFanStacked) {
                const POINT at = CardPosition(pile, g, pile.Count() - 1);
                nav.Register(at.x, at.y, pileIndex, static_cast<std::uint16_t>(pile.Count() - 1),
                             true);
            } else {
                for (int i = 0; i < pile.Count(); ++i) {
                    const POINT at = CardPosition(pile, g, i);
                    nav.Register(at.x, at.y, pileIndex, static_cast<std::uint16_t>(i), true);
                }
            }
        }
    }

    void RebuildAll(NavigationAlgorithm algorithm) {
        RegisterAll();
        nav.Rebuild(false, false, true, algorithm);
    }

    std::pair<std::uint16_t, std::uint16_t> Cursor() const { return nav.CurrentSpot(); }
    int SpotOf(std::uint16_t pile, std::uint16_t card) const {
        for (std::size_t i = 0; i < nav.Spots().size(); ++i) {
            if (nav.Spots()[i].pile == pile && nav.Spots()[i].card == card) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void Put(std::uint16_t pile, std::uint16_t card) {
        nav.SetCurrent(SpotOf(pile, card));
        const RECT r = nav.VisiblePart(nav.CurrentIndex());
        nav.SetReference(POINT{r.left, r.top});
    }

    FieldLayout layout;
    NavigatorSelection selection;
    KeyboardNavigator nav{layout, selection};
};

TEST_F(Navigator, HitTestTakesTheTopmostSpotAndSkipsUnmarkedEmptyPiles) {
    AddPile(20, 30, engine::kFanDown, 3);
    AddPile(80, 30, engine::kFanStacked, 0);
    layout.piles[1].markKind = engine::kMarkNone;
    RegisterAll();
    // (10, 40) lies on all three cards; the last drawn wins.
    auto hit = nav.HitTest(POINT{10, 40});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->card, 2);
    hit = nav.HitTest(POINT{10, 13});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->card, 0);
    EXPECT_EQ(hit->rect.left, 7);
    EXPECT_EQ(hit->rect.top, 13);
    EXPECT_FALSE(nav.HitTest(POINT{70, 20}));  // mark kind 1: no hit
    EXPECT_FALSE(nav.HitTest(POINT{6, 13}));   // left of the card
    EXPECT_FALSE(nav.HitTest(POINT{33, 13}));  // right edge is outside
}

TEST_F(Navigator, FindPlaceFallsBackToTheFirstCardAndThenOrigin) {
    AddPile(20, 30, engine::kFanDown, 3);
    AddPile(80, 30, engine::kFanStacked, 0);
    RegisterAll();
    EXPECT_EQ(nav.FindPlace(0, 2).y, 13 + 13);  // the card under index 2
    EXPECT_EQ(nav.FindPlace(0, 0).y, 13);       // card 0
    EXPECT_EQ(nav.FindPlace(1, 0).x, 67);       // the empty place
    EXPECT_EQ(nav.FindPlace(5, 1).x, 0);
}

TEST_F(Navigator, VisiblePartsOfAFannedPile) {
    AddPile(20, 30, engine::kFanDown, 3);
    RegisterAll();
    nav.Rebuild(false, false, true, NavigationAlgorithm::kCardWise);
    EXPECT_EQ(nav.Spots()[0].visible.top, 13);
    EXPECT_EQ(nav.Spots()[0].visible.bottom, 26);
    EXPECT_EQ(nav.Spots()[1].visible.bottom, 39);
    EXPECT_EQ(nav.Spots()[2].visible.bottom, 39 + 35);
}

TEST_F(Navigator, EditionLayoutLinesInBothAlgorithms) {
    EditionLayout(1);
    RebuildAll(NavigationAlgorithm::kPileWise);
    ASSERT_EQ(nav.Rows().size(), 2u);
    EXPECT_EQ(nav.Rows()[0], (Line{8, 9, 10, 11}));
    EXPECT_EQ(nav.Rows()[1], (Line{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(nav.Columns().size(), 8u);
    EXPECT_EQ(nav.Columns()[0], (Line{0}));
    EXPECT_EQ(nav.Columns()[4], (Line{8, 4}));  // the foundation above its tableau pile
    EXPECT_EQ(Cursor().first, 0);               // nearest the top-left corner

    RebuildAll(NavigationAlgorithm::kCardWise);
    ASSERT_EQ(nav.Rows().size(), 2u);
    EXPECT_EQ(nav.Rows()[0].size(), 4u);
    EXPECT_EQ(nav.Spots()[nav.Rows()[0][0]].pile, 8);
    EXPECT_EQ(nav.Columns()[7].size(), 2u);
    EXPECT_EQ(nav.Spots()[nav.Columns()[7][0]].pile, 11);
    EXPECT_EQ(nav.Spots()[nav.Columns()[7][1]].pile, 7);
}

TEST_F(Navigator, PileAboveTheWindowIsInAColumnOnly) {
    AddPile(20, 60, engine::kFanStacked, 1);
    AddPile(60, 10, engine::kFanDown, 2);  // first card's top at -7
    AddPile(100, 60, engine::kFanStacked, 1);
    const auto inAny = [](const std::vector<Line>& lines, std::uint16_t entry) {
        for (const Line& line : lines) {
            if (std::find(line.begin(), line.end(), entry) != line.end()) {
                return true;
            }
        }
        return false;
    };
    RebuildAll(NavigationAlgorithm::kPileWise);
    ASSERT_EQ(nav.Rows().size(), 1u);
    EXPECT_EQ(nav.Rows()[0], (Line{0, 2}));
    EXPECT_TRUE(inAny(nav.Columns(), 1));
    // Card-wise the pile's first card (visible top -7) is in no row; its top card is.
    RebuildAll(NavigationAlgorithm::kCardWise);
    const auto first = static_cast<std::uint16_t>(SpotOf(1, 0));
    EXPECT_FALSE(inAny(nav.Rows(), first));
    EXPECT_TRUE(inAny(nav.Columns(), first));
    EXPECT_TRUE(inAny(nav.Rows(), static_cast<std::uint16_t>(SpotOf(1, 1))));
}

// Two cards one pixel less than a card height apart do not cut each other (the later one's
// rectangle shrunk by a pixel misses the first): both start in the first one's band.
TEST_F(Navigator, EqualLeftsInOneBandKeepTheHigherSpot) {
    AddPile(20, 30, engine::kFanStacked, 1);  // left 7, top 13
    AddPile(50, 30, engine::kFanStacked, 1);  // left 37, top 13
    AddPile(50, 64, engine::kFanStacked, 1);  // left 37, top 47: inside the band 13 .. 48
    RebuildAll(NavigationAlgorithm::kCardWise);
    ASSERT_EQ(nav.Rows().size(), 1u);  // spot 2 is in no row at all
    EXPECT_EQ(nav.Rows()[0], (Line{0, 1}));
    EXPECT_EQ(nav.Columns()[1], (Line{1, 2}));
}

TEST_F(Navigator, CardWiseFallbacksGoThroughTheOtherLine) {
    // Left and Right from a spot dropped from its row go via the spots above it.
    AddPile(20, 30, engine::kFanStacked, 1);
    AddPile(50, 30, engine::kFanStacked, 1);
    AddPile(50, 64, engine::kFanStacked, 1);
    AddPile(80, 120, engine::kFanStacked, 1);
    RebuildAll(NavigationAlgorithm::kCardWise);
    ASSERT_EQ(nav.Rows().size(), 2u);
    ASSERT_EQ(nav.Rows()[0], (Line{0, 1}));
    ASSERT_EQ(nav.Rows()[1], (Line{3}));
    Put(2, 0);
    EXPECT_TRUE(nav.MoveLeft());
    EXPECT_EQ(Cursor().first, 0);
    Put(2, 0);
    EXPECT_TRUE(nav.MoveRight());
    EXPECT_EQ(Cursor().first, 3);
    // Up and Down from a spot dropped from its column go via the spots before it in its row.
    layout.piles.clear();
    AddPile(20, 100, engine::kFanStacked, 1);  // left 7
    AddPile(45, 100, engine::kFanStacked, 1);  // left 32: inside the column band 7 .. 33
    AddPile(20, 20, engine::kFanStacked, 1);   // above the first
    RebuildAll(NavigationAlgorithm::kCardWise);
    ASSERT_EQ(nav.Columns()[0], (Line{2, 0}));
    Put(1, 0);
    EXPECT_TRUE(nav.MoveUp());
    EXPECT_EQ(Cursor().first, 2);
    // Without a spot above, column previous wraps through the columns; from the dropped spot it
    // goes through the spot before it.
    layout.piles.clear();
    AddPile(20, 100, engine::kFanStacked, 1);
    AddPile(45, 100, engine::kFanStacked, 1);
    RebuildAll(NavigationAlgorithm::kCardWise);
    Put(0, 0);
    EXPECT_TRUE(nav.MoveUp());
    EXPECT_EQ(Cursor().first, 0);
    Put(1, 0);
    EXPECT_TRUE(nav.MoveUp());
    EXPECT_EQ(Cursor().first, 0);
}

TEST_F(Navigator, NoEnabledSpotMeansNoLines) {
    AddPile(20, 30, engine::kFanStacked, 0);
    layout.piles[0].markKind = engine::kMarkNone;
    RegisterAll();
    engine::SolitaireGame game;  // no definition: nothing may be tapped or picked up
    nav.SetGame(&game);
    nav.Rebuild(true, false, true, NavigationAlgorithm::kPileWise);
    EXPECT_FALSE(nav.HasLines());
    RebuildAll(NavigationAlgorithm::kPileWise);
    EXPECT_TRUE(nav.HasLines());
    nav.Rebuild(false, false, false, NavigationAlgorithm::kPileWise);  // not a keyboard mode
    EXPECT_FALSE(nav.HasLines());
}

TEST_F(Navigator, CardWiseRightWrapsToTheFirstRow) {
    EditionLayout(2);
    RebuildAll(NavigationAlgorithm::kCardWise);
    const Line& last = nav.Rows().back();
    nav.SetCurrent(last.back());
    EXPECT_TRUE(nav.MoveRight());
    EXPECT_EQ(nav.CurrentIndex(), nav.Rows().front().front());
    EXPECT_TRUE(nav.MoveLeft());
    EXPECT_EQ(nav.CurrentIndex(), last.back());
    // Down from a foundation goes along its column to the tableau card beneath.
    Put(8, 0);
    EXPECT_TRUE(nav.MoveDown());
    EXPECT_EQ(Cursor(), (std::pair<std::uint16_t, std::uint16_t>{4, 0}));
}

TEST_F(Navigator, PileWiseWalksInsideAPileFannedDown) {
    EditionLayout(4);
    RebuildAll(NavigationAlgorithm::kPileWise);
    Put(4, 3);
    for (int card = 2; card >= 0; --card) {
        EXPECT_TRUE(nav.MoveUp());
        EXPECT_EQ(Cursor(), (std::pair<std::uint16_t, std::uint16_t>{4, std::uint16_t(card)}));
    }
    EXPECT_TRUE(nav.MoveUp());  // leaves the pile by the column: the foundation above
    EXPECT_EQ(Cursor().first, 8);
    Put(4, 0);
    for (int card = 1; card <= 3; ++card) {
        EXPECT_TRUE(nav.MoveDown());
        EXPECT_EQ(Cursor(), (std::pair<std::uint16_t, std::uint16_t>{4, std::uint16_t(card)}));
    }
    EXPECT_TRUE(nav.MoveDown());  // column next of the last column entry: wraps to column 5
    EXPECT_EQ(Cursor().first, 9);
    // Left and right step between piles, landing on the card nearest the reference point.
    Put(4, 3);
    EXPECT_TRUE(nav.MoveRight());
    EXPECT_EQ(Cursor(), (std::pair<std::uint16_t, std::uint16_t>{5, 3}));
}

TEST_F(Navigator, PileWiseLeftAndRightFromAPileInNoRow) {
    AddPile(20, 60, engine::kFanStacked, 1);
    AddPile(60, 10, engine::kFanDown, 2);  // starts above the window: in a column but no row
    AddPile(100, 60, engine::kFanStacked, 1);
    RebuildAll(NavigationAlgorithm::kPileWise);
    Put(1, 1);
    EXPECT_TRUE(nav.MoveLeft());
    EXPECT_EQ(Cursor().first, 0);
    Put(1, 1);
    EXPECT_TRUE(nav.MoveRight());
    EXPECT_EQ(Cursor().first, 2);
}

// On a real deal of the first game: in normal mode only the top cards of the tableau are
// usable; with a card selected only it and its legal destinations are.
TEST(NavigatorOnADeal, NormalAndDestinationLines) {
    engine::SolitaireGame game;
    ASSERT_TRUE(game.LoadDefinition(BuiltinDefinition(0), engine::kQvgaCardMetrics));
    game.NewGame(1);
    FieldLayout layout;
    LoadPileViews(game, layout);
    layout.cardWidth = 26;
    layout.cardHeight = 35;
    layout.fanAcross = layout.fanDown = 13;
    NavigatorSelection selection;
    KeyboardNavigator nav(layout, selection);
    nav.SetGame(&game);
    for (std::size_t p = 0; p < layout.piles.size(); ++p) {
        const PileView& pile = layout.piles[p];
        const PileGeometry g = ComputePileGeometry(pile, layout, kWidth, kHeight);
        const int first = pile.fanDirection == engine::kFanStacked ? pile.Count() - 1 : 0;
        for (int i = first; i < pile.Count(); ++i) {
            const POINT at = CardPosition(pile, g, i);
            nav.Register(at.x, at.y, static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(i),
                         false);
        }
    }
    nav.Rebuild(true, false, true, NavigationAlgorithm::kPileWise);
    ASSERT_TRUE(nav.HasLines());
    for (const HotSpot& spot : nav.Spots()) {
        if (spot.pile < 8) {
            EXPECT_EQ(spot.enabled, spot.card == 5) << spot.pile << "/" << spot.card;
        }
    }
    ASSERT_TRUE(nav.Box(0));
    EXPECT_EQ(nav.Box(0)->lowest, 5);
    EXPECT_EQ(nav.Box(0)->rect.top, 44);  // the box spans the whole pile
    EXPECT_EQ(nav.CurrentSpot(), (std::pair<std::uint16_t, std::uint16_t>{0, 5}));

    // Select the top card of pile 0: only it and the piles it may go to stay.
    selection.pressedPile = 0;
    selection.pressedCard = 5;
    selection.pressedCardId = layout.piles[0].cards[5].id;
    selection.selectedPile = 0;
    selection.selectedCard = 5;
    nav.Rebuild(false, true, true, NavigationAlgorithm::kPileWise);
    ASSERT_TRUE(nav.HasLines());
    for (const HotSpot& spot : nav.Spots()) {
        const bool expected = (spot.pile == 0 && spot.card == 5) ||
                              (spot.card + 1 == layout.piles[spot.pile].Count() &&
                               game.CanDrop(selection.pressedCardId, spot.pile));
        EXPECT_EQ(spot.enabled, expected) << spot.pile << "/" << spot.card;
    }
    EXPECT_EQ(nav.CurrentSpot(), (std::pair<std::uint16_t, std::uint16_t>{0, 5}));
    // Up inside the selected pile is not made; it leaves by the column.
    nav.MoveUp();
    EXPECT_NE(nav.CurrentSpot(), (std::pair<std::uint16_t, std::uint16_t>{0, 4}));

    // Card-wise in normal mode only the top cards are in lines.
    selection = NavigatorSelection{};
    nav.Rebuild(true, false, true, NavigationAlgorithm::kCardWise);
    for (const auto* lines : {&nav.Rows(), &nav.Columns()}) {
        for (const Line& line : *lines) {
            for (const std::uint16_t spot : line) {
                const HotSpot& s = nav.Spots()[spot];
                EXPECT_EQ(s.card + 1, layout.piles[s.pile].Count()) << s.pile << "/" << s.card;
            }
        }
    }

    // A card with nowhere to go: only it stays, one row and one column of one spot.
    std::uint16_t stuck = kNone;
    for (std::uint16_t p = 0; p < 8 && stuck == kNone; ++p) {
        const std::uint16_t id = layout.piles[p].cards.back().id;
        bool anywhere = false;
        for (std::uint16_t q = 0; q < layout.piles.size(); ++q) {
            anywhere = anywhere || (q != p && game.CanDrop(id, q));
        }
        if (!anywhere) {
            stuck = p;
        }
    }
    ASSERT_NE(stuck, kNone);
    selection.pressedPile = stuck;
    selection.pressedCard = 5;
    selection.pressedCardId = layout.piles[stuck].cards[5].id;
    selection.selectedPile = stuck;
    selection.selectedCard = 5;
    for (const NavigationAlgorithm algorithm :
         {NavigationAlgorithm::kCardWise, NavigationAlgorithm::kPileWise}) {
        nav.Rebuild(false, true, true, algorithm);
        ASSERT_EQ(nav.Rows().size(), 1u);
        ASSERT_EQ(nav.Columns().size(), 1u);
        EXPECT_EQ(nav.Rows()[0].size(), 1u);
        EXPECT_EQ(nav.Columns()[0].size(), 1u);
    }
}

}  // namespace
}  // namespace field
