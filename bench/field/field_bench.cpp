// The field's painting on the VGA screen: a full render and present of a game in the middle of
// play, which the clock repeats every second and every step of a replay does, and one step of a
// drag, which follows every stylus move. Both must take well under a 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "device/device.h"
#include "device/headless.h"
#include "engine/solitaire_game.h"
#include "field/game_field.h"
#include "games/builtin_definitions.h"
#include "records/preferences.h"

namespace {

// The main window's part: it owns the game and the settings.
class Host : public field::FieldHost {
  public:
    Host() {
        ce::headless::Start("vga");
        const std::filesystem::path skins = ce::headless::Root() / "fs" / "Skins";
        std::filesystem::create_directories(skins);
        const std::string file = "VelmoraKVskn_classic_480.skn";
        std::filesystem::copy_file(std::filesystem::path(PATIORA_SKIN_DIR) / "480" / file,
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
        shell_.showMessage = [](const std::u16string&, const std::u16string&) {};
        shell_.endProgram = [] {};

        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = u"FieldBenchHost";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, u"FieldBenchHost", u"", WS_POPUP | WS_VISIBLE, 0, 52, 480, 536,
                                  nullptr, nullptr, nullptr, nullptr);
        field_ = field::GameField::Create(window_, *this);

        // A game in the middle of play: the first twenty moves the hint finds.
        game_.LoadDefinition(BuiltinDefinition(0), engine::kVgaCardMetrics);
        game_.NewGame(1);
        std::vector<engine::ChangeRecord> changes;
        for (int i = 0; i < 20; ++i) {
            engine::FoundMove move;
            if (!game_.FindMove(0, false, move) || move.destination == engine::kAny ||
                !game_.TryMove(move.source, move.destination, changes)) {
                break;
            }
            game_.RunAutomaticEvents(changes);
        }
        field_->SetGame(&game_);
        field_->ApplyPlaySettings();
        field_->LoadLayout();
        field_->LoadCardImages();
        field_->Redraw();
        ce::headless::RunUntilIdle();
    }

    field::GameField& Field() { return *field_; }

    const app::Preferences& Settings() const override { return settings_; }
    std::uint32_t ElapsedSeconds() const override { return 75; }
    const engine::CardMetrics& CardMetrics() const override { return engine::kVgaCardMetrics; }
    SkinChoice& Skin() override { return skin_; }
    const SkinLoaderShell& SkinShell() const override { return shell_; }

  private:
    app::Preferences settings_;
    SkinChoice skin_;
    SkinLoaderShell shell_;
    engine::SolitaireGame game_;
    HWND window_ = nullptr;
    std::unique_ptr<field::GameField> field_;
};

void RenderAndPresent(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        host.Field().Redraw();
    }
}
BENCHMARK(RenderAndPresent)->Unit(benchmark::kMicrosecond);

void DragStep(benchmark::State& state) {
    Host host;
    field::GameField& field = host.Field();
    // Press on the top card of the first tableau pile and move far enough to lift it.
    const field::PileGeometry g = field.Geometry(0);
    const int n = field.Layout().piles[0].Count();
    const int x = g.left + 20;
    const int y = g.top + (n - 1) * g.dy + 30;
    SendMessageW(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 10, y + 10));
    if (!field.IsDragging()) {
        state.SkipWithError("no drag started");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        const WORD dx = static_cast<WORD>(x + 10 + step % 100);
        const WORD dy = static_cast<WORD>(y + 10 + step % 50);
        SendMessageW(field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(dx, dy));
    }
    SendMessageW(field, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
