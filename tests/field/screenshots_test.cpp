// Pictures of the field on the headless device, for looking at: a fresh deal of every game on
// both screen classes, a drag in progress, a selected card, a hint blink, the frames of a card
// flight, the keyboard cursor and a magnified pile. Each picture is also checked for the one thing
// it is meant to show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/headless.h"
#include "field_rig.h"
#include "game_fixtures.h"

namespace field {
namespace {

namespace headless = ce::headless;
using testing::FieldRig;

// The main window's client area: the screen less the taskbar and the menu bar.
int ClientHeight(const std::string& profile) {
    return profile == "vga" ? 640 - 104 : 320 - 52;
}

void Save(const std::string& name) {
    const std::filesystem::path dir(PATIORA_SCREEN_DIR);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(headless::SavePng(dir / (name + ".png"))) << name;
}

class Screens : public ::testing::TestWithParam<const char*> {
  protected:
    std::string profile = GetParam();
};

TEST_P(Screens, FreshDealOfEachGame) {
    const char* names[] = {"fortalis", "penelopes_web", "selective_castle", "streets_and_alleys",
                           "stronghold"};
    for (int game = 0; game < 5; ++game) {
        FieldRig rig(profile, ClientHeight(profile));
        rig.elapsed = 42;
        rig.Deal(game, 1);
        Save(profile + "_deal_" + names[game]);
        for (std::size_t p = 0; p < rig.Field().Layout().piles.size(); ++p) {
            const PileGeometry g = rig.Field().Geometry(static_cast<std::uint16_t>(p));
            EXPECT_GE(g.left, 0) << names[game];
            EXPECT_LE(g.left + rig.Field().Layout().cardWidth, rig.Field().ClientRect().right)
                << names[game];
        }
    }
}

TEST_P(Screens, DragInProgress) {
    FieldRig rig(profile, ClientHeight(profile));
    rig.Deal(0, 1);
    const POINT p = rig.TopPoint(2);
    const int step = profile == "vga" ? 2 : 1;
    headless::StylusDown(p.x, p.y);
    headless::StylusMove(p.x + 20 * step, p.y + 40 * step);
    headless::RunUntilIdle();
    EXPECT_TRUE(rig.Field().IsDragging());
    Save(profile + "_drag");
    headless::StylusUp(p.x + 20 * step, p.y + 40 * step);
    headless::RunUntilIdle();
}

TEST_P(Screens, SelectedCardAndHintBlink) {
    FieldRig rig(profile, ClientHeight(profile));
    rig.settings.playMode = records::kPlayTapping;
    rig.Deal(0, 1);
    const POINT p = rig.TopPoint(3);
    headless::Tap(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_EQ(rig.Field().SelectedPile(), 3u);
    Save(profile + "_selected");
    // A blink shows its target as the selection; the round drawn first is this one.
    rig.Field().Select(8, 0);
    rig.Field().Redraw();
    Save(profile + "_hint");
}

TEST_P(Screens, CardsInFlight) {
    FieldRig rig(profile, ClientHeight(profile));
    rig.Deal(0, 1);
    GameField& field = rig.Field();
    // Three cards from the first tableau pile onto the last one.
    field.AnimateMove(0, 3, 3, 7, 6);
    ASSERT_EQ(field.LastFlight().size(), 4u);
    // The frames leave the screen when the cards land; the picture puts all four back over the
    // field the cards landed on, to show the way they went.
    POINT first{};
    const auto block = field.MakeBlockImage(7, 6, 3, field.BackBuffer(), first);
    ASSERT_NE(block, nullptr);
    for (const POINT& frame : field.LastFlight()) {
        block->Draw(field.BackBuffer(), frame.x, frame.y, field.CardImages()->TransparentColor(),
                    false);
    }
    HDC dc = GetDC(field.Hwnd());
    field.Present(dc);
    ReleaseDC(field.Hwnd(), dc);
    Save(profile + "_flight");
    const POINT from = field.LastFlight().front();
    const POINT to = field.LastFlight().back();
    EXPECT_EQ(from.x, field.Geometry(0).left);
    EXPECT_GT(to.x, from.x);
    EXPECT_LT(to.x, field.Geometry(7).left);
    field.Redraw();
}

TEST_P(Screens, KeyboardCursor) {
    FieldRig rig(profile, ClientHeight(profile));
    rig.settings.playMode = records::kPlayArrowKeys;
    rig.Deal(0, 1);
    rig.Field().Navigator().Rebuild(true, false, true, NavigationAlgorithm::kPileWise);
    ASSERT_TRUE(rig.Field().Navigator().HasLines());
    rig.Field().Navigator().MoveRight();
    rig.Field().Redraw();
    Save(profile + "_cursor");
}

TEST_P(Screens, ExpandedPile) {
    FieldRig rig(profile, ClientHeight(profile));
    rig.Deal(0, 1);
    // Twenty cards on the first pile: it closes up, and the stylus opens it around one card.
    std::vector<std::vector<std::uint16_t>> piles(12);
    for (std::uint16_t id = 0; id < 4; ++id) {
        piles[8 + id].push_back(id);
    }
    for (std::uint16_t id = 4; id < 52; ++id) {
        piles[id < 24 ? 0 : 1 + (id - 24) % 7].push_back(id);
    }
    engine::testing::Arrange(rig.Game(), piles);
    rig.Relayout();
    Save(profile + "_long_pile");
    const POINT p = rig.CardPoint(0, 8);
    headless::StylusDown(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_TRUE(rig.Field().IsExpanded());
    Save(profile + "_expanded");
    headless::StylusUp(p.x, p.y);
    headless::RunUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(Profiles, Screens, ::testing::Values("qvga", "vga"));

}  // namespace
}  // namespace field
