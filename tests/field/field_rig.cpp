/*
 * Builds a playable field for tests: it starts the headless device, installs a skin, creates a
 * host window and puts a GameField in it. Dealing loads a definition, applies the settings and
 * lays the field out, after which pixels can be read and the stylus used. The point helpers turn a
 * pile and card into screen coordinates through the navigator's hot spots.
 */
#include "field_rig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "device/device.h"
#include "device/headless.h"
#include "games/builtin_definitions.h"

namespace field::testing {

namespace {

// Lets the window procedure, a plain function, reach the rig. There is one slot, so only one rig
// may be alive at a time.
FieldRig* g_rig = nullptr;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_CHECKGAMEEND && g_rig) {
        ++g_rig->checkGameEnds;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// The order matters: the device must run before windows are made, and metrics_, skin_ and shell_
// must be filled before GameField::Create receives the rig as its host.
FieldRig::FieldRig(std::string_view profile, int height) {
    ce::headless::Start(profile);
    g_rig = this;
    const bool vga = profile == "vga";
    metrics_ = vga ? engine::kVgaCardMetrics : engine::kQvgaCardMetrics;
    const std::string screenClass = vga ? "480" : "240";
    const std::string file = "VelmoraKVskn_classic_" + screenClass + ".skn";
    const std::filesystem::path skins = ce::headless::Root() / "fs" / "Skins";
    std::filesystem::create_directories(skins);
    // Overwriting lets a rig start even if the skin file is already there.
    std::filesystem::copy_file(std::filesystem::path(PATIORA_SKIN_DIR) / screenClass / file,
                               skins / file, std::filesystem::copy_options::overwrite_existing);
    skin_.folder = u"\\Skins";
    skin_.fileName = std::u16string(file.begin(), file.end());
    std::u16string name;
    ReadSkinHeader(skin_.folder + u"\\" + skin_.fileName, skin_.uniqueId, name);
    shell_.findSharedFolder = [](std::u16string& folder) {
        folder.assign(1, u'\\');
        return true;
    };
    shell_.loadString = [](UINT) { return std::u16string(); };
    // A message from the skin loader counts as a test failure, while endProgram does nothing, so
    // the test process keeps running.
    shell_.showMessage = [](const std::u16string&, const std::u16string&) {
        ADD_FAILURE() << "the skin loader gave up";
    };
    shell_.endProgram = [] {};

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HostProc;
    windowClass.lpszClassName = u"FieldTestHost";
    RegisterClassW(&windowClass);
    const ce::device::Profile& screen = ce::device::CurrentProfile();
    host_ =
        CreateWindowExW(0, u"FieldTestHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.width,
                        height > 0 ? height : screen.height, nullptr, nullptr, nullptr, nullptr);
    field_ = GameField::Create(host_, *this);
    EXPECT_NE(field_, nullptr);
    field_->SetGame(&game_);
    ce::headless::RunUntilIdle();
}

// The field goes first, as it uses the host window and game_. The window is checked because a test
// may have destroyed it already, and g_rig is cleared last because HostProc can still be called
// during DestroyWindow.
FieldRig::~FieldRig() {
    field_.reset();
    if (IsWindow(host_)) {
        DestroyWindow(host_);
    }
    g_rig = nullptr;
}

// Reads the settings at this point, so tests change them before calling Deal.
void FieldRig::Start() {
    field_->ApplyPlaySettings();
    Relayout();
}

void FieldRig::Relayout() {
    field_->LoadLayout();
    ASSERT_TRUE(field_->LoadCardImages());
    field_->Redraw();
    // Handles the pending messages so that tests see a settled screen.
    ce::headless::RunUntilIdle();
}

void FieldRig::Deal(int gameType, std::uint32_t number) {
    ASSERT_TRUE(game_.LoadDefinition(BuiltinDefinition(gameType), metrics_));
    game_.NewGame(number);
    Start();
}

// Hand-made tables are serialized first and so pass through the same loader as a built-in game.
void FieldRig::Deal(const soldbasm::SoldbImage& tables, std::uint32_t number) {
    ASSERT_TRUE(game_.LoadDefinition(tables.Serialize(), metrics_));
    game_.NewGame(number);
    Start();
}

POINT FieldRig::CardPoint(std::uint16_t pile, int card) const {
    for (const HotSpot& spot : field_->Navigator().Spots()) {
        if (spot.pile == pile && spot.card == static_cast<std::uint16_t>(card)) {
            const PileView& view = field_->Layout().piles[pile];
            const bool top = card + 1 >= view.Count();
            const PileGeometry g = field_->Geometry(pile);
            // A covered card shows only a strip as high as the fan step: with a step of 13 the
            // point is 6 pixels below its top, while a top card 35 high gives 17. The minimum of 1
            // covers stacked piles.
            const int shown = top ? field_->Layout().cardHeight : std::max(g.dy, 1);
            return POINT{(spot.rect.left + spot.rect.right) / 2, spot.rect.top + shown / 2};
        }
    }
    ADD_FAILURE() << "no spot for pile " << pile << " card " << card;
    return POINT{0, 0};
}

POINT FieldRig::TopPoint(std::uint16_t pile) const {
    const int n = field_->Layout().piles[pile].Count();
    // An empty pile has a spot for its place, found under the card number kNone.
    return CardPoint(pile, n > 0 ? n - 1 : kNone);
}

}  // namespace field::testing
