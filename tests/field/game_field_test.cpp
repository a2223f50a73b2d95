// The field window on the headless device with the real skins: painting, highlight, the clock
// text, stylus play in both modes, replay, hints and the magnified pile view.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "device/headless.h"
#include "field/layout_loader.h"
#include "field_rig.h"
#include "game_fixtures.h"

namespace field {
namespace {

namespace headless = ce::headless;
using testing::FieldRig;
using testing::ScreenColor;

constexpr std::uint32_t kGreen = 0x008000;  // the default play area, as the screen shows it

std::vector<std::uint32_t> Region(const RECT& r) {
    std::vector<std::uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            pixels.push_back(headless::Pixel(x, y));
        }
    }
    return pixels;
}

std::vector<std::uint32_t> WholeScreen() {
    return headless::Screen().pixels;
}

void Drag(POINT from, POINT to) {
    headless::StylusDown(from.x, from.y);
    headless::StylusMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    headless::StylusMove(to.x, to.y);
    headless::StylusUp(to.x, to.y);
    headless::RunUntilIdle();
}

// The card ids of each pile, as the field holds them and as the game does.
std::vector<std::vector<std::uint16_t>> FieldPiles(const GameField& field) {
    std::vector<std::vector<std::uint16_t>> out;
    for (const PileView& pile : field.Layout().piles) {
        out.emplace_back();
        for (const CardView& card : pile.cards) {
            out.back().push_back(card.id);
        }
    }
    return out;
}
std::vector<std::vector<std::uint16_t>> GamePiles(const engine::SolitaireGame& game) {
    FieldLayout layout;
    LoadPileViews(game, layout);
    std::vector<std::vector<std::uint16_t>> out;
    for (const PileView& pile : layout.piles) {
        out.emplace_back();
        for (const CardView& card : pile.cards) {
            out.back().push_back(card.id);
        }
    }
    return out;
}

TEST(GameFieldPaint, FreshDealShowsEveryPileOnTheBackground) {
    for (const char* profile : {"qvga", "vga"}) {
        FieldRig rig(profile);
        rig.Deal(0, 1);
        const int scale = std::string(profile) == "vga" ? 2 : 1;
        EXPECT_EQ(headless::Pixel(1, 1), kGreen) << profile;
        // The foundations' top edges: 3 pixels at QVGA, 5 at VGA; the rows above are background.
        const POINT foundation = rig.TopPoint(8);
        const int top = rig.Field().Geometry(8).top;
        EXPECT_EQ(top, scale == 2 ? 5 : 3);
        EXPECT_EQ(headless::Pixel(foundation.x, top - 1), kGreen) << profile;
        EXPECT_NE(headless::Pixel(foundation.x, foundation.y), kGreen) << profile;
        EXPECT_NE(headless::Pixel(rig.TopPoint(0).x, rig.TopPoint(0).y), kGreen) << profile;
        EXPECT_EQ(rig.Field().Navigator().Spots().size(), 8u * 6u + 4u);
    }
}

TEST(GameFieldPaint, TimerTextOnlyWhenShown) {
    FieldRig rig;
    rig.elapsed = 185;
    rig.settings.timedGame = 0;
    rig.Deal(0, 1);
    const RECT box = TimerBox(rig.Field().ClientRect(), 96, 96);
    const auto shown = Region(box);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](auto p) { return p != kGreen; }));
    rig.settings.showTimer = 0;
    rig.Field().Redraw();
    const auto hidden = Region(box);
    EXPECT_TRUE(std::all_of(hidden.begin(), hidden.end(), [](auto p) { return p == kGreen; }));
}

TEST(GameFieldPaint, TheClockAndTheCursorStandOutOnDarkFelts) {
    struct Case {
        COLORREF felt;
        std::uint32_t clockInk;
        bool outlined;
    };
    for (const Case& c : {Case{0x008000, 0x000000, false}, Case{0x800000, 0xFFFFFF, true},
                          Case{0x000000, 0xFFFFFF, true}, Case{0xC0C0C0, 0x000000, false}}) {
        SCOPED_TRACE(c.felt);
        FieldRig rig;
        rig.elapsed = 185;
        rig.settings.timedGame = 0;
        rig.settings.bgColor = c.felt;
        rig.settings.playMode = records::kPlayArrowKeys;
        rig.settings.advPileView = 0;
        rig.Deal(0, 1);
        KeyboardNavigator& nav = rig.Field().Navigator();
        nav.Rebuild(false, false, true, NavigationAlgorithm::kPileWise);
        ASSERT_TRUE(nav.HasLines());
        nav.frozen = true;
        ASSERT_TRUE(nav.MoveRight());  // off the screen's left edge
        rig.Field().Redraw();
        nav.frozen = false;

        const std::uint32_t felt = ScreenColor(c.felt);
        const auto clock = Region(TimerBox(rig.Field().ClientRect(), 96, 96));
        std::set<std::uint32_t> inks(clock.begin(), clock.end());
        inks.erase(felt);
        ASSERT_FALSE(inks.empty());
        // Anti-aliased edges blend ink and felt; the solid strokes are the ink itself.
        EXPECT_TRUE(inks.contains(c.clockInk));
        EXPECT_FALSE(inks.contains(c.clockInk ^ 0xFFFFFFu));

        // Across the cursor's left edge: felt, (white,) blue, (white,) then the card.
        const RECT r = nav.VisiblePart(nav.CurrentIndex());
        const int y = (r.top + r.bottom) / 2;
        std::vector<std::uint32_t> across;
        for (int x = r.left - 3; x <= r.left + 2; ++x) {
            across.push_back(headless::Pixel(x, y));
        }
        EXPECT_EQ(across.front(), felt);
        EXPECT_EQ(std::count(across.begin(), across.end(), 0x0000FFu), 2);
        EXPECT_EQ(std::count(across.begin(), across.end(), 0xFFFFFFu) > 0, c.outlined);
    }
}

TEST(GameFieldPaint, HighlightedCardInNegativeColoursWithTheSameOutline) {
    FieldRig rig;
    rig.Deal(0, 1);
    // A foundation's single card, so that its corners show the background.
    const PileGeometry g = rig.Field().Geometry(8);
    const RECT card{g.left, g.top, g.left + 26, g.top + 35};
    const auto normal = Region(card);
    rig.Field().Select(8, 0);
    rig.Field().Redraw();
    const auto highlighted = Region(card);
    int inverted = 0;
    for (std::size_t i = 0; i < normal.size(); ++i) {
        if (normal[i] == kGreen) {
            EXPECT_EQ(highlighted[i], kGreen) << i;  // outside the outline: still background
        } else {
            EXPECT_EQ(highlighted[i], normal[i] ^ 0xFFFFFFu) << i;
            ++inverted;
        }
    }
    EXPECT_GT(inverted, 26 * 30);
    EXPECT_EQ(normal[0], kGreen);  // the rounded corner lets the background through
}

TEST(GameFieldPaint, EmptyPilesShowTheirMarks) {
    FieldRig rig;
    rig.Deal(1, 1);  // the foundations start empty with the mark of an Ace
    const PileView& foundation = rig.Field().Layout().piles[8];
    ASSERT_EQ(foundation.Count(), 0);
    ASSERT_EQ(foundation.markKind, engine::kMarkCard);
    EXPECT_EQ(foundation.markRank, 0);
    EXPECT_EQ(foundation.markSuit, -1);
    // The mark drawn is picture 53, exactly: draw it again and compare.
    const PileGeometry g = rig.Field().Geometry(8);
    const RECT place{g.left, g.top, g.left + 26, g.top + 35};
    const auto shown = Region(place);
    MemoryImage expected;
    ASSERT_TRUE(expected.Create(rig.Field().BackBuffer(), 26, 35));
    HBRUSH green = CreateSolidBrush(0x8000);
    const RECT all{0, 0, 26, 35};
    FillRect(expected.Dc(), &all, green);
    DeleteObject(green);
    rig.Field().CardImages()->DrawPileMarker(expected.Dc(), 0, 0, CardImageSet::kMarkCard, 0, -1,
                                             false);
    for (int y = 0; y < 35; ++y) {
        for (int x = 0; x < 26; ++x) {
            ASSERT_EQ(shown[static_cast<std::size_t>(y * 26 + x)],
                      ScreenColor(GetPixel(expected.Dc(), x, y)))
                << x << "," << y;
        }
    }
}

// Every mark kind of the game definition, on one empty foundation each, draws exactly the marker
// the card pictures give for that kind (the skin's own numbering of the kinds), and the kind that
// shows nothing leaves the felt and takes no tap. The default skins have no extra markers, so the
// indexed mark falls back to the plain one there.
TEST(GameFieldPaint, EveryMarkKindDrawsTheSkinsMarkerOfThatKind) {
    struct Case {
        std::uint8_t kind;   // as the definition stores it
        std::uint16_t mark;  // the definition's initial mark
        int skinKind;        // as the card pictures number it
        int rank;            // the marker's rank (or index) and suit as the pictures take them
        int suit;
    };
    const Case cases[] = {
        {engine::kMarkPlain, 0, CardImageSet::kMarkPlain, -1, -1},
        {engine::kMarkNone, 0, CardImageSet::kMarkNone, -1, -1},
        {engine::kMarkCard, 0x030C, CardImageSet::kMarkCard, 11, 2},  // the Queen of suit 3
        {engine::kMarkIndexed, 0, CardImageSet::kMarkIndexed, 0, -1},
    };
    soldbasm::SoldbImage tables = engine::testing::PenelopesWebTables();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        tables.piles[8 + i].markKind = cases[i].kind;
        tables.piles[8 + i].mark = cases[i].mark;
    }
    FieldRig rig;
    rig.Deal(tables, 1);
    const int w = rig.Field().Layout().cardWidth;
    const int h = rig.Field().Layout().cardHeight;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(static_cast<int>(c.kind));
        const auto pile = static_cast<std::uint16_t>(8 + i);
        const PileView& view = rig.Field().Layout().piles[pile];
        ASSERT_EQ(view.Count(), 0);
        EXPECT_EQ(static_cast<int>(view.markKind), static_cast<int>(c.kind));
        const PileGeometry g = rig.Field().Geometry(pile);
        const auto shown = Region(RECT{g.left, g.top, g.left + w, g.top + h});
        MemoryImage expected;
        ASSERT_TRUE(expected.Create(rig.Field().BackBuffer(), w, h));
        HBRUSH green = CreateSolidBrush(0x8000);
        const RECT all{0, 0, w, h};
        FillRect(expected.Dc(), &all, green);
        DeleteObject(green);
        const bool drawn = rig.Field().CardImages()->DrawPileMarker(expected.Dc(), 0, 0, c.skinKind,
                                                                    c.rank, c.suit, false);
        EXPECT_EQ(drawn, c.kind != engine::kMarkNone);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(shown[static_cast<std::size_t>(y * w + x)],
                          ScreenColor(GetPixel(expected.Dc(), x, y)))
                    << x << "," << y;
            }
        }
        const POINT centre{g.left + w / 2, g.top + h / 2};
        EXPECT_EQ(rig.Field().Navigator().HitTest(centre).has_value(), c.kind != engine::kMarkNone);
    }
}

TEST(GameFieldPaint, ASizeChangeRemakesTheBackBufferAtTheNextRender) {
    FieldRig rig;
    rig.settings.playMode = records::kPlayArrowKeys;
    rig.Deal(0, 1);
    rig.Field().Navigator().Rebuild(true, false, true, NavigationAlgorithm::kPileWise);
    rig.Field().Select(0, 5);
    MoveWindow(rig.Field(), 0, 0, 240, 200, FALSE);
    EXPECT_EQ(rig.Field().ClientRect().bottom, 320);  // noticed only when rendering
    rig.Field().Redraw();
    EXPECT_EQ(rig.Field().ClientRect().bottom, 200);
    EXPECT_EQ(rig.Field().Geometry(0).top, 44);
    EXPECT_EQ(TimerBox(rig.Field().ClientRect(), 96, 96).top, 180);
    // In keyboard play the selection goes and the lines are made again for the new layout.
    EXPECT_EQ(rig.Field().SelectedPile(), kNone);
    EXPECT_TRUE(rig.Field().Navigator().HasLines());
}

TEST(GameFieldPaint, CreationFailsWithoutAParent) {
    FieldRig rig;
    HWND gone = rig.Host();
    DestroyWindow(gone);
    EXPECT_EQ(GameField::Create(gone, rig), nullptr);
}

// --- Drag and drop ----------------------------------------------------------------------------

TEST(DragAndDrop, ThreePixelsDoNotStartADragFourDo) {
    FieldRig rig;
    rig.Deal(0, 1);
    const POINT p = rig.TopPoint(0);
    const auto before = WholeScreen();
    headless::StylusDown(p.x, p.y);
    headless::StylusMove(p.x + 3, p.y - 3);
    headless::RunUntilIdle();
    EXPECT_FALSE(rig.Field().IsDragging());
    headless::StylusMove(p.x + 4, p.y);
    headless::RunUntilIdle();
    EXPECT_TRUE(rig.Field().IsDragging());
    EXPECT_EQ(rig.Field().Layout().piles[0].Count(), 5);  // drawn without the lifted card
    EXPECT_NE(WholeScreen(), before);                     // the picture moved by 4 pixels
    headless::StylusUp(p.x + 4, p.y);
    headless::RunUntilIdle();
    EXPECT_FALSE(rig.Field().IsDragging());
    EXPECT_EQ(rig.Field().Layout().piles[0].Count(), 6);
    EXPECT_EQ(WholeScreen(), before);
    EXPECT_EQ(rig.checkGameEnds, 0);
}

TEST(DragAndDrop, LegalDropMovesTheCardsAndChecksForTheEnd) {
    FieldRig rig;
    rig.Deal(0, 1);
    engine::FoundMove move;
    ASSERT_TRUE(rig.Game().FindMove(0, false, move));
    const engine::CardState card = rig.Game().Card(move.source);
    ASSERT_NE(move.destination, engine::kAny);
    Drag(rig.CardPoint(card.pile, card.position), rig.TopPoint(move.destination));
    EXPECT_EQ(rig.Game().Card(move.source).pile, move.destination);
    EXPECT_EQ(FieldPiles(rig.Field()), GamePiles(rig.Game()));
    EXPECT_EQ(rig.checkGameEnds, 1);
    EXPECT_FALSE(rig.Field().IsDragging());
}

TEST(DragAndDrop, IllegalMissedAndSourceDropsDrawTheCardsBack) {
    FieldRig rig;
    rig.Deal(0, 1);
    const auto before = WholeScreen();
    const auto piles = GamePiles(rig.Game());
    const POINT from = rig.TopPoint(0);
    // Find a tableau pile the top card of pile 0 may not go to.
    const std::uint16_t id = rig.Field().Layout().piles[0].cards.back().id;
    std::uint16_t illegal = kNone;
    for (std::uint16_t p = 1; p < 12; ++p) {
        if (!rig.Game().CanDrop(id, p)) {
            illegal = p;
            break;
        }
    }
    ASSERT_NE(illegal, kNone);
    const POINT targets[] = {rig.TopPoint(illegal), POINT{from.x, 300},
                             POINT{from.x + 1, from.y + 8}};
    for (const POINT to : targets) {
        Drag(from, to);
        EXPECT_EQ(GamePiles(rig.Game()), piles) << to.x << "," << to.y;
        EXPECT_EQ(FieldPiles(rig.Field()), piles);
        EXPECT_EQ(WholeScreen(), before) << to.x << "," << to.y;
    }
    EXPECT_EQ(rig.checkGameEnds, 0);
}

TEST(DragAndDrop, TheBottomCardLiftsTheWholePileAtFullFanSteps) {
    // Sixteen cards on pile 0 (every card may be picked up and dropped anywhere), closed up.
    soldbasm::SoldbImage tables = engine::testing::SandboxTables(16, 3);
    for (std::size_t p = 0; p < 3; ++p) {
        tables.piles[p].x = static_cast<std::int16_t>(20 + 50 * p);
    }
    FieldRig rig("qvga", 200);
    rig.settings.advPileView = 0;
    rig.Deal(tables, 1);
    const PileGeometry g = rig.Field().Geometry(0);
    ASSERT_LT(g.dy, 13);
    const POINT press = rig.CardPoint(0, 0);
    const POINT moved{press.x + 60, press.y - 40};
    headless::StylusDown(press.x, press.y);
    headless::StylusMove(moved.x, moved.y);
    headless::RunUntilIdle();
    ASSERT_TRUE(rig.Field().IsDragging());
    EXPECT_EQ(rig.Field().Layout().piles[0].Count(), 0);
    // The image runs 35 + 15 x 13 pixels down from the lifted bottom card's place.
    const int x = g.left + 60 + 13;
    const int bottom = g.top - 40 + 35 + 15 * 13;
    ASSERT_LT(bottom + 2, 200);
    EXPECT_NE(headless::Pixel(x, bottom - 4), kGreen);
    EXPECT_EQ(headless::Pixel(x, bottom + 1), kGreen);
    const POINT to = rig.TopPoint(1);
    headless::StylusMove(to.x, to.y);
    headless::StylusUp(to.x, to.y);
    headless::RunUntilIdle();
    EXPECT_EQ(rig.Game().Pile(1).count, 16);
    EXPECT_EQ(FieldPiles(rig.Field()), GamePiles(rig.Game()));
}

// --- Hand-made games with tap events ----------------------------------------------------------

// Adds an event of the given kind with its changes; returns its id.
std::uint16_t AddEvent(soldbasm::SoldbImage& tables, std::uint8_t kind,
                       const std::vector<engine::ChangeRecord>& changes) {
    const auto event = static_cast<std::uint16_t>(tables.events.size());
    tables.events.push_back({kind});
    for (const engine::ChangeRecord& change : changes) {
        tables.eventChangeLinks.push_back(
            {event, static_cast<std::uint16_t>(tables.changes.size())});
        tables.changes.push_back(change);
    }
    return event;
}

engine::ChangeRecord MoveTop(std::uint16_t from, std::uint16_t to) {
    return {.kind = engine::kChangeMoveCards,
            .rangeMode = 1,
            .pile = from,
            .rangeCount = 1,
            .targetPile = to,
            .insertMode = 1};
}

engine::ChangeRecord SetPile(std::uint16_t pile, std::uint8_t property, std::uint16_t value) {
    return {
        .kind = engine::kChangePileProperty, .pile = pile, .property = property, .value = value};
}

// The classic game where tapping pile 0 moves its top card onto pile 1.
soldbasm::SoldbImage TapTables() {
    soldbasm::SoldbImage tables = engine::testing::FortalisTables();
    tables.piles[0].tapEvent = AddEvent(tables, engine::kEventOnDemand, {MoveTop(0, 1)});
    return tables;
}

TEST(DragAndDrop, ATapWithoutDragRunsTheTapEventOnlyOnTheSameCard) {
    FieldRig rig;
    rig.Deal(TapTables(), 1);
    const POINT top = rig.TopPoint(0);
    headless::StylusDown(top.x, top.y);
    headless::StylusUp(top.x + 20, top.y);  // released over another pile: no tap
    headless::RunUntilIdle();
    EXPECT_EQ(rig.Game().Pile(0).count, 6);
    headless::Tap(top.x, top.y);
    headless::RunUntilIdle();
    EXPECT_EQ(rig.Game().Pile(0).count, 5);
    EXPECT_EQ(rig.Game().Pile(1).count, 7);
    EXPECT_EQ(FieldPiles(rig.Field()), GamePiles(rig.Game()));
    EXPECT_EQ(rig.checkGameEnds, 1);
}

TEST(Tapping, SelectThenMoveOrDeselect) {
    FieldRig rig;
    rig.settings.playMode = records::kPlayTapping;
    rig.Deal(0, 1);
    engine::FoundMove move;
    ASSERT_TRUE(rig.Game().FindMove(0, false, move));
    const engine::CardState card = rig.Game().Card(move.source);
    const POINT from = rig.CardPoint(card.pile, card.position);
    headless::Tap(from.x, from.y);
    headless::RunUntilIdle();
    EXPECT_EQ(rig.Field().SelectedPile(), card.pile);
    EXPECT_EQ(rig.Field().SelectedCard(), static_cast<std::uint32_t>(card.position));
    const POINT to = rig.TopPoint(move.destination);
    headless::Tap(to.x, to.y);
    headless::RunUntilIdle();
    EXPECT_EQ(rig.Game().Card(move.source).pile, move.destination);
    EXPECT_EQ(FieldPiles(rig.Field()), GamePiles(rig.Game()));
    EXPECT_EQ(rig.Field().SelectedPile(), kNone);
    EXPECT_EQ(rig.checkGameEnds, 1);
    // Tapping the background clears a selection.
    const POINT other = rig.TopPoint(3);
    headless::Tap(other.x, other.y);
    headless::Tap(2, 300);
    headless::RunUntilIdle();
    EXPECT_EQ(rig.Field().SelectedPile(), kNone);
}

TEST(Tapping, ASecondTapWithinTwoSecondsRunsTheTapEvent) {
    struct Case {
        DWORD wait;
        int pileCount;
        std::uint32_t selected;
    } cases[] = {{1000, 5, kNone}, {1999, 5, kNone}, {2000, 6, kNone}};
    for (const Case& c : cases) {
        FieldRig rig;
        rig.settings.playMode = records::kPlayTapping;
        rig.Deal(TapTables(), 1);
        const POINT top = rig.TopPoint(0);
        headless::Tap(top.x, top.y);
        headless::RunUntilIdle();
        ASSERT_EQ(rig.Field().SelectedPile(), 0u);
        headless::Advance(c.wait);
        headless::Tap(top.x, top.y);
        headless::RunUntilIdle();
        EXPECT_EQ(rig.Game().Pile(0).count, c.pileCount) << c.wait;
        EXPECT_EQ(rig.Field().SelectedPile(), c.selected) << c.wait;
        EXPECT_EQ(FieldPiles(rig.Field()), GamePiles(rig.Game()));
    }
}

TEST(Tapping, AFailedMoveOntoACardSelectsThatCard) {
    FieldRig rig;
    rig.settings.playMode = records::kPlayTapping;
    rig.Deal(0, 1);
    const std::uint16_t id = rig.Field().Layout().piles[0].cards.back().id;
    std::uint16_t illegal = kNone;
    for (std::uint16_t p = 1; p < 8; ++p) {
        if (!rig.Game().CanDrop(id, p)) {
            illegal = p;
            break;
        }
    }
    ASSERT_NE(illegal, kNone);
    const POINT from = rig.TopPoint(0);
    headless::Tap(from.x, from.y);
    const POINT to = rig.TopPoint(illegal);
    headless::Tap(to.x, to.y);
    headless::RunUntilIdle();
    EXPECT_EQ(rig.Field().SelectedPile(), illegal);
    EXPECT_EQ(rig.Field().SelectedCard(), 5u);
}

// --- Replay -----------------------------------------------------------------------------------

// Tapping pile 0 fires one change of every kind the field shows.
soldbasm::SoldbImage EveryStepTables() {
    soldbasm::SoldbImage tables = engine::testing::FortalisTables();
    engine::ChangeRecord turn{.kind = engine::kChangeCardProperty,
                              .rangeMode = 2,
                              .pile = 2,
                              .rangeStart = 1,
                              .rangeCount = 3,
                              .property = engine::kCardFaceUp,
                              .value = 0};
    engine::ChangeRecord mark = SetPile(8, engine::kPileMark, 0x0203);
    tables.piles[8].markKind = engine::kMarkCard;
    tables.piles[0].tapEvent =
        AddEvent(tables, engine::kEventOnDemand,
                 {MoveTop(0, 1), SetPile(3, engine::kPileReverse, 0), turn,
                  SetPile(4, engine::kPileShuffle, 3), SetPile(5, engine::kPileActive, 0), mark});
    return tables;
}

TEST(Replay, EveryStepKindFollowsTheGameWithAnimationOnAndOff) {
    for (const std::uint8_t animation : {0, 1}) {
        FieldRig rig;
        rig.settings.animation = animation;
        rig.Deal(EveryStepTables(), 1);
        const DWORD start = headless::Now();
        const POINT top = rig.TopPoint(0);
        headless::Tap(top.x, top.y);
        headless::RunUntilIdle();
        ASSERT_EQ(rig.Game().Pile(0).count, 5);
        EXPECT_EQ(FieldPiles(rig.Field()), GamePiles(rig.Game()));
        FieldLayout expected;
        LoadPileViews(rig.Game(), expected);
        for (std::size_t p = 0; p < expected.piles.size(); ++p) {
            const PileView& shown = rig.Field().Layout().piles[p];
            EXPECT_EQ(shown.visible, expected.piles[p].visible) << p;
            for (std::size_t i = 0; i < shown.cards.size(); ++i) {
                EXPECT_EQ(shown.cards[i].faceUp, expected.piles[p].cards[i].faceUp) << p;
            }
        }
        EXPECT_EQ(rig.Field().Layout().piles[8].markRank, 2);
        EXPECT_EQ(rig.Field().Layout().piles[8].markSuit, 1);
        EXPECT_FALSE(rig.Field().Layout().piles[5].visible);
        // Only an animated move takes time: four paced frames.
        EXPECT_EQ(headless::Now() - start, animation ? 4 * GameField::kFramePauseMs : 0u);
        // The hidden pile is not drawn and cannot be hit.
        const PileGeometry g = rig.Field().Geometry(5);
        EXPECT_EQ(headless::Pixel(g.left + 13, g.top + 40), kGreen);
    }
}

TEST(Replay, MoveBetweenAShownAndAHiddenPileIsNotAnimated) {
    FieldRig rig;
    rig.Deal(0, 1);
    rig.Field().ReplayChanges({SetPile(5, engine::kPileActive, 0)});
    const DWORD start = headless::Now();
    rig.Field().AnimateMove(0, 5, 1, 5, 6);
    EXPECT_EQ(headless::Now(), start);
    EXPECT_EQ(rig.Field().Layout().piles[5].Count(), 7);
    rig.Field().AnimateMove(5, 6, 1, 0, 5);
    rig.Field().AnimateMove(0, 5, 1, 1, 6);  // both shown: four frames
    EXPECT_EQ(headless::Now() - start, 4 * GameField::kFramePauseMs);
    rig.Field().AnimateMove(0, 5, 0, 1, 6);  // nothing to move
    rig.Field().AnimateMove(0, 4, 2, 1, 7);  // beyond the source
    rig.Field().AnimateMove(0, 4, 1, 1, 9);  // beyond the destination
    EXPECT_EQ(rig.Field().Layout().piles[0].Count(), 5);
    EXPECT_EQ(rig.Field().Layout().piles[1].Count(), 7);
}

// Five steps of one kind on the classic deal: tableau piles 0-7 of six cards fanned down,
// foundations 8-11 stacked with an ace each.
std::vector<FieldStep> FiveSteps(int kind, std::uint16_t destination = 1) {
    std::vector<FieldStep> steps;
    for (std::uint16_t i = 0; i < 5; ++i) {
        FieldStep step;
        step.kind = kind;
        switch (kind) {
            case kStepMove:  // the top card of pile 0 onto the destination
                step.pile = 0;
                step.rangeMode = 1;
                step.rangeCount = 1;
                step.destinationOrFaceUp = destination;
                step.insertMode = 1;
                break;
            case kStepTurn:
                step.pile = 2;
                step.rangeMode = 2;
                step.rangeStart = i;
                step.rangeCount = 1;
                step.destinationOrFaceUp = 0;
                break;
            case kStepShow:
                step.pile = 5;
                step.value = i % 2;
                break;
            case kStepReverse:
                step.pile = 3;
                break;
            case kStepMark:
                step.pile = 8;
                step.markRank = i;
                step.markSuit = 1;
                step.markChanges = true;
                break;
            case kStepShuffle:
                step.pile = 4;
                step.value = static_cast<std::uint16_t>(i + 1);
                break;
        }
        steps.push_back(step);
    }
    return steps;
}

TEST(Replay, RepaintsOnceAtTheEndWithoutAnimationAndPerStepWithIt) {
    constexpr int kMovePresents = 1 + 4 + 1;  // the source without the block, frames, landing
    const DWORD frames = 4 * GameField::kFramePauseMs;
    struct Case {
        const char* name;
        std::vector<FieldStep> steps;
        bool hideDestination;
        int redrawsAnimated, presentsAnimated;
        DWORD msAnimated;
    } cases[] = {
        {"move", FiveSteps(kStepMove), false, 5, 5 * kMovePresents, 5 * frames},
        // Only the source is shown without the card; a hidden destination is not repainted.
        {"move to a hidden pile", FiveSteps(kStepMove, 5), true, 0, 5, 0},
        {"turn", FiveSteps(kStepTurn), false, 5, 5, 0},
        {"show", FiveSteps(kStepShow), false, 5, 5, 0},
        {"reverse", FiveSteps(kStepReverse), false, 5, 5, 0},
        {"mark", FiveSteps(kStepMark), false, 5, 5, 0},
        {"shuffle", FiveSteps(kStepShuffle), false, 5, 5, 0},
        {"no steps", {}, false, 0, 0, 0},
    };
    for (const std::uint8_t animation : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (animation ? ", animated" : ", not animated"));
            FieldRig rig;
            rig.settings.animation = animation;
            rig.Deal(0, 1);
            if (c.hideDestination) {
                rig.Field().ReplayChanges({SetPile(5, engine::kPileActive, 0)});
            }
            const int redraws = rig.Field().Redraws();
            const int presents = rig.Field().Presents();
            const DWORD start = headless::Now();
            std::vector<FieldStep> steps = c.steps;
            rig.Field().ReplaySteps(steps);
            EXPECT_TRUE(steps.empty());
            EXPECT_EQ(rig.Field().Redraws() - redraws, animation ? c.redrawsAnimated : 1);
            EXPECT_EQ(rig.Field().Presents() - presents, animation ? c.presentsAnimated : 1);
            EXPECT_EQ(headless::Now() - start, animation ? c.msAnimated : 0u);
            // The one repaint without animation comes after the last step: it shows them all.
            const std::vector<std::uint32_t> shown = WholeScreen();
            rig.Field().Redraw();
            EXPECT_EQ(WholeScreen(), shown);
        }
    }
}

// Where a pile shows card `index` (its empty place for -1), from the field's geometry.
POINT PlaceOf(const GameField& field, std::uint16_t pile, int index) {
    const PileGeometry g = field.Geometry(pile);
    if (index < 0) {
        return POINT{g.left, g.top};
    }
    return CardPosition(field.Layout().piles[pile], g, index);
}

std::vector<std::pair<int, int>> Points(const auto& points) {
    std::vector<std::pair<int, int>> out;
    for (const POINT& p : points) {
        out.emplace_back(p.x, p.y);
    }
    return out;
}

TEST(Replay, AFlightStartsOnTheCardBelowTheBlockAndHeadsForTheCardBelowItsPlace) {
    FieldRig rig;
    rig.Deal(0, 1);
    GameField& field = rig.Field();
    // One after the other on the classic deal (six cards on each tableau pile, an ace on each
    // foundation); each flight goes from the card the block lay on, as the source shows it
    // without the block, to the card it will lie on, or to an empty place.
    struct Case {
        std::uint16_t source;
        int start, n;
        std::uint16_t destination;
        int at;
    } cases[] = {
        {0, 5, 1, 1, 6},  // the top card from card 4 of a fanned pile to card 5 of another
        {0, 2, 3, 2, 6},  // three cards: from card 1 to the top card of pile 2
        {2, 4, 2, 1, 3},  // into the middle of a pile: to card 2
        {0, 0, 2, 3, 6},  // the rest of a pile: from its empty place
        {8, 0, 1, 0, 0},  // an ace from a foundation's empty place to the empty pile
        {4, 5, 1, 9, 1},  // onto a stacked foundation: to its ace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.source << "/" << c.start << " to " << c.destination << "/" << c.at);
        const POINT end = PlaceOf(field, c.destination, c.at - 1);
        field.AnimateMove(c.source, c.start, c.n, c.destination, c.at);
        const POINT start = PlaceOf(field, c.source, c.start - 1);
        // The first frame at the start point, the others 1/5, 2/5 and 3/5 of the way on.
        EXPECT_EQ(Points(field.LastFlight()), Points(AnimationFrames(start, end)));
    }
    field.ReplayChanges({SetPile(5, engine::kPileActive, 0)});
    field.AnimateMove(6, 5, 1, 5, 6);
    EXPECT_TRUE(field.LastFlight().empty());  // not animated
}

TEST(Replay, BlockImagesUseFullFanSteps) {
    FieldRig rig;
    rig.Deal(0, 1);
    struct Case {
        std::uint16_t pile;
        int start, n;
        int width, height;
    } cases[] = {{0, 3, 3, 26, 35 + 2 * 13}, {0, 5, 1, 26, 35}, {8, 0, 1, 26, 35}};
    for (const Case& c : cases) {
        POINT first{};
        auto image =
            rig.Field().MakeBlockImage(c.pile, c.start, c.n, rig.Field().BackBuffer(), first);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), c.width);
        EXPECT_EQ(image->Height(), c.height);
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(first.y, 0);
        EXPECT_EQ(GetPixel(image->Dc(), 0, 0), rig.Field().CardImages()->TransparentColor());
    }
}

// --- Hints ------------------------------------------------------------------------------------

TEST(FlashHint, BlinksTwiceEachOnTheVirtualClock) {
    FieldRig rig;
    rig.Deal(0, 1);
    struct Case {
        std::uint16_t first, destination;
        DWORD ms;
    } cases[] = {
        {rig.Field().Layout().piles[0].cards.back().id, 3, 1600},
        {0, kNone, 800},
        {999, 3, 1600},  // a card that is nowhere: 0.8 s of nothing, then the destination
    };
    for (const Case& c : cases) {
        const DWORD start = headless::Now();
        rig.Field().FlashHint(c.first, c.destination);
        EXPECT_EQ(headless::Now() - start, c.ms);
        EXPECT_EQ(rig.Field().SelectedPile(), kNone);
    }
}

TEST(FlashHint, RebuildsTheKeyboardLinesAfterwards) {
    FieldRig rig;
    rig.settings.playMode = records::kPlayArrowKeys;
    rig.Deal(0, 1);
    rig.Field().Navigator().ClearLines();
    rig.Field().FlashHint(8, kNone);
    EXPECT_TRUE(rig.Field().Navigator().HasLines());
    EXPECT_EQ(rig.Field().SelectedPile(), kNone);
}

// --- Advanced pile view -----------------------------------------------------------------------

// A host window short enough to close up the six-card tableau piles (step 12 < 13).
class Lens : public ::testing::Test {
  protected:
    Lens() : rig("qvga", 140) {}
    FieldRig rig;
};

TEST_F(Lens, PressOnAClosedUpPileExpandsItAndReleaseEndsIt) {
    rig.Deal(0, 1);
    ASSERT_EQ(rig.Field().Geometry(0).dy, 12);
    const POINT p = rig.CardPoint(0, 2);
    headless::StylusDown(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_TRUE(rig.Field().IsExpanded());
    EXPECT_EQ(rig.Field().ExpandedPile(), 0);
    EXPECT_EQ(rig.Field().LensFocus(), 2);
    headless::StylusUp(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_FALSE(rig.Field().IsExpanded());
}

TEST_F(Lens, ADragStartsBeyondTwiceTheScaledThreshold) {
    rig.Deal(0, 1);
    // The top card is focused: moving down more than 6 pixels lifts it; 6 only follows.
    const POINT p = rig.CardPoint(0, 5);
    headless::StylusDown(p.x, p.y);
    headless::StylusMove(p.x, p.y + 6);
    headless::RunUntilIdle();
    ASSERT_TRUE(rig.Field().IsExpanded());
    EXPECT_EQ(rig.Field().LensFocus(), 5);
    EXPECT_FALSE(rig.Field().IsDragging());
    headless::StylusMove(p.x, p.y + 7);
    headless::RunUntilIdle();
    EXPECT_TRUE(rig.Field().IsDragging());
    EXPECT_FALSE(rig.Field().IsExpanded());
    headless::StylusUp(p.x, p.y + 7);
    headless::RunUntilIdle();
}

TEST_F(Lens, FocusOnTheLastCardDrawsThePileAsClosedUp) {
    rig.Deal(0, 1);
    const auto closed = WholeScreen();
    const POINT p = rig.CardPoint(0, 5);
    headless::StylusDown(p.x, p.y);
    headless::RunUntilIdle();
    ASSERT_TRUE(rig.Field().IsExpanded());
    ASSERT_EQ(rig.Field().LensFocus(), 5);
    EXPECT_EQ(WholeScreen(), closed);
    headless::StylusUp(p.x, p.y);
    headless::RunUntilIdle();
}

TEST_F(Lens, StylusOffTheBandsCollapsesAndCancelsThePress) {
    rig.Deal(0, 1);
    const PileGeometry g = rig.Field().Geometry(0);
    const POINT p{g.left + 24, rig.CardPoint(0, 1).y};
    headless::StylusDown(p.x, p.y);
    headless::StylusMove(p.x + 4, p.y);  // beyond the card, within the 6-pixel threshold
    headless::RunUntilIdle();
    EXPECT_FALSE(rig.Field().IsExpanded());
    EXPECT_EQ(rig.Field().PressedPile(), kNone);
    EXPECT_FALSE(rig.Field().IsDragging());
    headless::StylusUp(p.x + 4, p.y);
    headless::RunUntilIdle();
    EXPECT_EQ(rig.checkGameEnds, 0);
}

TEST_F(Lens, FocusFollowsTheStylusAlongThePile) {
    rig.Deal(0, 1);
    const POINT p = rig.CardPoint(0, 1);
    headless::StylusDown(p.x, p.y);
    headless::RunUntilIdle();
    ASSERT_TRUE(rig.Field().IsExpanded());
    const int focus = rig.Field().LensFocus();
    headless::StylusMove(p.x, p.y + 26);
    headless::RunUntilIdle();
    EXPECT_TRUE(rig.Field().IsExpanded());
    EXPECT_GT(rig.Field().LensFocus(), focus);
    EXPECT_EQ(rig.Field().PressedCard(), rig.Field().LensFocus());
    headless::StylusUp(p.x, p.y + 26);
    headless::RunUntilIdle();
}

TEST_F(Lens, TappingSelectsTheFocusedCard) {
    rig.settings.playMode = records::kPlayTapping;
    rig.Deal(0, 1);
    const POINT p = rig.CardPoint(0, 5);
    headless::StylusDown(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_TRUE(rig.Field().IsExpanded());
    EXPECT_EQ(rig.Field().SelectedPile(), 0u);
    EXPECT_EQ(rig.Field().SelectedCard(), rig.Field().LensFocus());
    headless::StylusUp(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_FALSE(rig.Field().IsExpanded());
    EXPECT_EQ(rig.Field().SelectedCard(), 5u);  // the top card may be picked up: it stays
}

TEST_F(Lens, FollowsTheKeyboardCursor) {
    rig.settings.playMode = records::kPlayArrowKeys;
    rig.Deal(0, 1);
    KeyboardNavigator& nav = rig.Field().Navigator();
    nav.Rebuild(false, false, true, NavigationAlgorithm::kPileWise);
    ASSERT_TRUE(nav.HasLines());
    rig.Field().Redraw();
    EXPECT_TRUE(rig.Field().IsExpanded());
    EXPECT_EQ(rig.Field().ExpandedPile(), nav.CurrentSpot().first);
    const std::uint16_t first = nav.CurrentSpot().first;
    // Inside the pile: stays expanded, its spots move.
    nav.frozen = true;
    ASSERT_EQ(nav.CurrentSpot(), (std::pair<std::uint16_t, std::uint16_t>{0, 0}));
    ASSERT_TRUE(nav.MoveDown());
    rig.Field().Redraw();
    nav.frozen = false;
    EXPECT_EQ(rig.Field().ExpandedPile(), first);
    EXPECT_EQ(rig.Field().LensFocus(), nav.CurrentSpot().second);
    EXPECT_EQ(rig.Field().LensFocus(), 1);
    // To another pile: the first collapses and the second expands.
    nav.frozen = true;
    ASSERT_TRUE(nav.MoveRight());
    rig.Field().Redraw();
    nav.frozen = false;
    EXPECT_NE(rig.Field().ExpandedPile(), first);
    EXPECT_EQ(rig.Field().ExpandedPile(), nav.CurrentSpot().first);
    // The cursor is drawn in blue around its spot.
    const RECT r = nav.VisiblePart(nav.CurrentIndex());
    EXPECT_EQ(headless::Pixel(r.left, (r.top + r.bottom) / 2), 0x0000FFu);
}

}  // namespace
}  // namespace field
