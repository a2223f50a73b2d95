// Pile geometry: position modes, reach, fan steps that close up, stacked piles, paint order,
// the timer box and the clock text; and the pile copies taken from the real games.
#include <gtest/gtest.h>

#include "engine/solitaire_game.h"
#include "field/geometry.h"
#include "field/layout_loader.h"
#include "games/builtin_definitions.h"

namespace field {
namespace {

// Checks the arithmetic that turns a pile's stored position and fan into pixels, against numbers
// worked out by hand. LargeCards and Pile build the inputs; ComputePileGeometry gives the first
// card's corner and the step between cards, and CardPosition turns these into the place of one
// card. Further tests feed plain values to the flight frames, the paint order, the timer box and
// the clock text. The last two deal a built-in game, copy it with LoadPileViews and hold the copy
// against known positions and the engine's own state.
FieldLayout LargeCards(int width = 26, int height = 35, int fan = 13) {
    FieldLayout layout;
    layout.sizeClass = 1;
    layout.cardWidth = width;
    layout.cardHeight = height;
    layout.fanAcross = fan;
    layout.fanDown = fan;
    return layout;
}

// x and y name the centre of the first card, not its corner: with 26 x 35 cards a pile at (13, 17)
// starts at (0, 0). The cards keep their default contents, because the geometry tests vary only
// their number.
PileView Pile(int x, int y, engine::FanDirection fan, int cards,
              engine::PlacementMode xMode = engine::kPlaceFromStart,
              engine::PlacementMode yMode = engine::kPlaceFromStart) {
    PileView pile;
    pile.x = x;
    pile.y = y;
    pile.xMode = xMode;
    pile.yMode = yMode;
    pile.fanDirection = fan;
    pile.cards.resize(static_cast<std::size_t>(cards));
    return pile;
}

// Positions are stored for an axis of 160 units. Proportional mode scales them, 10 x 240 / 160 =
// 15; the centre mode adds half of the surplus, 20 + 80 / 2 = 60; the end mode adds all of it, 20
// + 80 = 100.
TEST(PositionToPixels, EachMode) {
    struct Case {
        int value;
        engine::PlacementMode mode;
        int size, expected;
    } cases[] = {
        {20, engine::kPlaceFromStart, 240, 20},      {10, engine::kPlaceProportional, 240, 15},
        {150, engine::kPlaceProportional, 240, 225}, {20, engine::kPlaceFromCentre, 240, 60},
        {20, engine::kPlaceFromEnd, 240, 100},       {-20, engine::kPlaceProportional, 240, -30},
        {20, engine::kPlaceFromCentre, 161, 20},  // (161 - 160) / 2 truncates to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionToPixels(c.value, c.mode, c.size), c.expected)
            << c.value << " mode " << static_cast<int>(c.mode);
    }
}

TEST(PileGeometry, EightProportionalPilesAcrossQvga) {
    const FieldLayout layout = LargeCards();
    for (int i = 0; i < 8; ++i) {
        const PileView pile =
            Pile(10 + 20 * i, 61, engine::kFanDown, 1, engine::kPlaceProportional);
        // Steps of 20 units become 30 pixels. The first centre, 10 units, lands on 15, and half
        // the card width comes off to leave 2. Half the height is cut to an integer: 61 - 17 = 44.
        const PileGeometry g = ComputePileGeometry(pile, layout, 240, 268);
        EXPECT_EQ(g.left, 2 + 30 * i);
        EXPECT_EQ(g.top, 44);
    }
}

TEST(PileGeometry, FanStepClosesUpWithinTheSpace) {
    const FieldLayout layout = LargeCards(26, 35, 13);
    // First card top at 0 (centre 17), room below: 135 - 35 - 0 = 100 pixels.
    struct Case {
        int cards, dy;
    } cases[] = {{1, 0}, {2, 13}, {8, 13}, {11, 10}, {12, 9}};
    // The step is the smaller of the full fan, 13, and the room divided by the gaps between the
    // cards. Eight cards need 7 x 13 = 91 and stay open, 11 get 100 / 10 = 10 and 12 get 100 / 11
    // = 9. One card has no gap, so its step is 0.
    for (const Case& c : cases) {
        const PileGeometry g =
            ComputePileGeometry(Pile(13, 17, engine::kFanDown, c.cards), layout, 240, 135);
        EXPECT_EQ(g.dy, c.dy) << c.cards << " cards";
        EXPECT_EQ(g.dx, 0);
    }
    // The other directions take the room toward their own edge.
    EXPECT_EQ(ComputePileGeometry(Pile(113, 17, engine::kFanLeft, 11), layout, 240, 135).dx, -10);
    // The left edge, 127 - 13 = 114, leaves 240 - 26 - 114 = 100 pixels to the right, shared by
    // ten gaps.
    EXPECT_EQ(ComputePileGeometry(Pile(127, 17, engine::kFanRight, 11), layout, 240, 135).dx, 10);
    EXPECT_EQ(ComputePileGeometry(Pile(13, 117, engine::kFanUp, 11), layout, 240, 135).dy, -10);
    // A pile beyond the far edge steps backwards.
    EXPECT_EQ(ComputePileGeometry(Pile(13, 167, engine::kFanDown, 3), layout, 240, 135).dy, -25);
}

TEST(PileGeometry, ReachLimitsTheFan) {
    const FieldLayout layout = LargeCards(26, 35, 13);
    // This one pile is changed step by step, so each expectation depends on the assignments before
    // it.
    PileView pile = Pile(13, 17, engine::kFanDown, 11);
    EXPECT_EQ(PileReach(pile, layout, 240, 320), kUnlimitedReach);
    pile.reach = 50;
    EXPECT_EQ(PileReach(pile, layout, 240, 320), 50);
    // A reach of 50 over ten gaps gives 5; the screen alone would leave 285 pixels and the full
    // step.
    EXPECT_EQ(ComputePileGeometry(pile, layout, 240, 320).dy, 5);
    // Proportional: reach x S / 160 - card height; the pile is placed proportionally, so no
    // correction.
    pile.reachMode = engine::kPlaceProportional;
    pile.yMode = engine::kPlaceProportional;
    pile.y = 10;  // 20 pixels
    pile.reach = 80;
    EXPECT_EQ(PileReach(pile, layout, 240, 320), 160 - 35);
    // Placed absolutely: corrected only on a screen small in cards (S x 24 < 35 x 160).
    pile.yMode = engine::kPlaceFromStart;
    pile.y = 140;
    // 320 x 24 = 7680 is not below 35 x 160 = 5600, so nothing is corrected.
    EXPECT_EQ(PileReach(pile, layout, 240, 320), 160 - 35);
    pile.y = 280;
    // 200 x 24 = 4800 is 800 short of 5600, so another 280 x 800 / 5600 = 40 pixels come off,
    // leaving 25.
    EXPECT_EQ(PileReach(pile, layout, 240, 200), 100 - 35 - 280 * 800 / 5600);
    // Far edge: converted like a position.
    pile.reachMode = engine::kPlaceFromEnd;
    EXPECT_EQ(PileReach(pile, layout, 240, 320), 80 + 160);
    // Stacked piles keep the stored reach.
    pile.fanDirection = engine::kFanStacked;
    EXPECT_EQ(PileReach(pile, layout, 240, 320), 80);
}

TEST(PileGeometry, StackedPileShowsAThinEdge) {
    const FieldLayout layout = LargeCards();
    const PileView two = Pile(100, 20, engine::kFanStacked, 2);
    const PileGeometry g = ComputePileGeometry(two, layout, 240, 268);
    EXPECT_EQ(g.dx, 0);
    EXPECT_EQ(g.dy, 0);
    // The second card's one-pixel drop comes from CardPosition, since both steps in the geometry
    // are 0.
    EXPECT_EQ(CardPosition(two, g, 0).y, 3);
    EXPECT_EQ(CardPosition(two, g, 1).y, 4);
    const PileView one = Pile(100, 20, engine::kFanStacked, 1);
    EXPECT_EQ(CardPosition(one, ComputePileGeometry(one, layout, 240, 268), 0).y, 3);
}

// The first frame is the starting point and each later one is a fifth of the distance further on,
// so the fourth stands at 40 on the way from 10 to 60. The destination itself is not among the
// frames.
TEST(AnimationFrames, FourFifthsOfTheWayInFixedPoint) {
    const auto frames = AnimationFrames(POINT{10, 20}, POINT{60, -30});
    const int xs[] = {10, 20, 30, 40};
    const int ys[] = {20, 10, 0, -10};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[static_cast<std::size_t>(i)].x, xs[i]) << i;
        EXPECT_EQ(frames[static_cast<std::size_t>(i)].y, ys[i]) << i;
    }
    // -7 pixels: a step of -358/256 (truncated toward zero), positions shifted arithmetically.
    const auto back = AnimationFrames(POINT{10, 0}, POINT{3, 0});
    // In 1/256 pixels the x values are 2560 - 358 = 2202, then 1844 and 1486, which shift down to
    // 8, 7 and 5. A step in whole pixels, -7 / 5 = -1, would give 9, 8 and 7.
    EXPECT_EQ(back[1].x, 8);
    EXPECT_EQ(back[2].x, 7);
    EXPECT_EQ(back[3].x, 5);
    const auto still = AnimationFrames(POINT{5, 5}, POINT{5, 5});
    EXPECT_EQ(still[3].x, 5);
}

// Piles with equal keys keep their index order, and the pile with the higher key moves to the end.
TEST(PaintOrder, StableByKey) {
    std::vector<PileView> piles(4);
    piles[1].paintKey = 1;
    EXPECT_EQ(BuildPaintOrder(piles), (std::vector<std::uint16_t>{0, 2, 3, 1}));
}

// At 96 dpi the box is 60 x 20 pixels, ends 10 short of the right edge and rests on the bottom. At
// 192 dpi these lengths double: 480 - 20 - 120 = 340.
TEST(TimerBox, ScalesWithTheDensity) {
    const RECT client{0, 0, 240, 268};
    const RECT qvga = TimerBox(client, 96, 96);
    EXPECT_EQ(qvga.left, 170);
    EXPECT_EQ(qvga.right, 230);
    EXPECT_EQ(qvga.top, 248);
    EXPECT_EQ(qvga.bottom, 268);
    const RECT vga = TimerBox(RECT{0, 0, 480, 536}, 192, 192);
    EXPECT_EQ(vga.left, 340);
    EXPECT_EQ(vga.top, 496);
}

// The limit is in minutes and the elapsed time in seconds: 3 x 60 - 55 = 125 shows as 2:05. Past
// the limit the text stays at 0:00, where a plain unsigned subtraction would wrap. An untimed game
// ignores the limit, and minutes run past 59 without turning into hours.
TEST(ElapsedText, CountsUpOrDown) {
    struct Case {
        std::uint32_t elapsed;
        bool timed;
        std::uint32_t limit;
        std::u16string text;
    } cases[] = {
        {7, false, 3, u"0:07"},   {750, false, 3, u"12:30"}, {4500, false, 3, u"75:00"},
        {185, false, 3, u"3:05"}, {600, false, 3, u"10:00"}, {0, true, 3, u"3:00"},
        {55, true, 3, u"2:05"},   {180, true, 3, u"0:00"},   {500, true, 3, u"0:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElapsedText(c.elapsed, c.timed, c.limit), c.text) << c.elapsed;
    }
}

// The foundations of every game lie at design y = 14 in absolute mode: top edge 3, 4 and 5 for
// the three large card sizes, and the tableau follows the client width only.
TEST(LoadPileViews, FoundationTopsForTheThreeLargeCardSizes) {
    struct Case {
        engine::CardMetrics metrics;
        int top;
    } cases[] = {{engine::kQvgaCardMetrics, 3},
                 {engine::kQvgaIntermediateCardMetrics, 4},
                 {engine::kVgaCardMetrics, 5}};
    for (const Case& c : cases) {
        engine::SolitaireGame game;
        ASSERT_TRUE(game.LoadDefinition(BuiltinDefinition(0), c.metrics));
        game.NewGame(1);
        FieldLayout layout;
        LoadPileViews(game, layout);
        layout.cardWidth = c.metrics.largeCardWidth;
        layout.cardHeight = c.metrics.largeCardHeight;
        // Asserted, because the lines below index piles 0 and 8.
        ASSERT_EQ(layout.piles.size(), 12u);
        EXPECT_EQ(layout.sizeClass, 1u);
        EXPECT_EQ(ComputePileGeometry(layout.piles[8], layout, 240, 268).top, c.top);
        // Doubling only the width must leave the top edge where it was.
        EXPECT_EQ(ComputePileGeometry(layout.piles[8], layout, 480, 268).top, c.top);
        EXPECT_EQ(ComputePileGeometry(layout.piles[0], layout, 240, 268).left,
                  15 - c.metrics.largeCardWidth / 2);
    }
}

TEST(LoadPileViews, CopiesCardsInPositionOrder) {
    engine::SolitaireGame game;
    ASSERT_TRUE(game.LoadDefinition(BuiltinDefinition(0), engine::kQvgaCardMetrics));
    game.NewGame(7);
    FieldLayout layout;
    LoadPileViews(game, layout);
    for (std::size_t p = 0; p < layout.piles.size(); ++p) {
        const PileView& pile = layout.piles[p];
        EXPECT_EQ(pile.Count(), game.Pile(static_cast<std::uint16_t>(p)).count);
        for (int i = 0; i < pile.Count(); ++i) {
            const CardView& card = pile.cards[static_cast<std::size_t>(i)];
            const engine::CardState& state = game.Card(card.id);
            // Going back from the copied id to the engine's card proves both the pile and the
            // order within it.
            EXPECT_EQ(state.pile, p);
            EXPECT_EQ(state.position, i);
            // The definition counts suits and ranks from 1 and the copy from 0, so rank 13 becomes
            // 12.
            EXPECT_EQ(card.suit, game.Definition().cards[card.id].suit - 1);
            EXPECT_EQ(card.rank, game.Definition().cards[card.id].rank - 1);
            EXPECT_EQ(card.faceUp, state.faceUp != 0);
        }
    }
    EXPECT_EQ(layout.piles[8].cards[0].rank, 0);  // an Ace on each foundation
}

}  // namespace
}  // namespace field
