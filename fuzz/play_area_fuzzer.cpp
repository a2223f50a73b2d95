// A restored game through the real play area on the headless device: the field window lays it
// out, paints it and is played with the stylus (taps, drags), the magnified pile view, the
// selection and the hint flash. After every action the field's piles must show the game's.
// Input: game type (U8), play settings (U8), the saved-game record (chunk), then actions of one
// byte each followed by their arguments.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "ce/window.h"
#include "device/headless.h"
#include "engine/solitaire_game.h"
#include "field/game_field.h"
#include "games/builtin_definitions.h"
#include "support/device.h"
#include "support/fuzz_input.h"

namespace {

constexpr int kMaxActions = 60;

// Answers the field's questions with fixed values, apart from the preferences. One instance serves
// all inputs.
class Host final : public field::FieldHost {
  public:
    // Puts the skin file into the device's own folder, where the program sees it as \Skins.
    // copy_file throws when the source file is missing.
    Host() {
        const std::filesystem::path skins = ce::headless::Root() / "fs" / "Skins";
        std::filesystem::create_directories(skins);
        const std::string file = "VelmoraKVskn_classic_240.skn";
        std::filesystem::copy_file(std::filesystem::path(PATIORA_SKIN_DIR) / "240" / file,
                                   skins / file, std::filesystem::copy_options::overwrite_existing);
        skin_.folder = u"\\Skins";
        skin_.fileName = std::u16string(file.begin(), file.end());
        std::u16string name;
        ReadSkinHeader(skin_.folder + u"\\" + skin_.fileName, skin_.uniqueId, name);
        shell_.findSharedFolder = [](std::u16string& folder) {
            folder = u"\\";
            return true;
        };
        // The callbacks return at once: no message waits for an answer, and a request to end the
        // program leaves the process running.
        shell_.loadString = [](UINT) { return std::u16string(); };
        shell_.showMessage = [](const std::u16string&, const std::u16string&) {};
        shell_.endProgram = [] {};
    }

    const records::Preferences& Settings() const override { return settings; }
    std::uint32_t ElapsedSeconds() const override { return 0; }
    const engine::CardMetrics& CardMetrics() const override { return engine::kQvgaCardMetrics; }
    SkinChoice& Skin() override { return skin_; }
    const SkinLoaderShell& SkinShell() const override { return shell_; }

    // Public so that each input can rewrite it; Settings() returns a reference to this same
    // object.
    records::Preferences settings;

  private:
    SkinChoice skin_;
    SkinLoaderShell shell_;
};

Host* g_host = nullptr;
HWND g_window = nullptr;

// Compares the layout with the game from the outside in: number of piles, cards in each pile, then
// each card. The card shown at index 2 of pile 5 must be one the game itself places in pile 5 at
// position 2, so a swapped or doubled card fails even when the counts agree.
void CheckField(const field::GameField& field, const engine::SolitaireGame& game) {
    const field::FieldLayout& layout = field.Layout();
    if (layout.piles.size() != game.PileCount()) {
        fuzz::Fail("the field shows another number of piles than the game has");
    }
    for (std::size_t p = 0; p < layout.piles.size(); ++p) {
        const auto& cards = layout.piles[p].cards;
        if (cards.size() !=
            static_cast<std::size_t>(game.Pile(static_cast<std::uint16_t>(p)).count)) {
            fuzz::Fail("a pile of the field holds another number of cards than the game's");
        }
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const engine::CardState& card = game.Card(cards[i].id);
            if (card.pile != p || card.position != static_cast<int>(i)) {
                fuzz::Fail("the field shows a card where the game does not have it");
            }
        }
    }
}

// The pile count is the divisor, so the game must have at least one pile.
std::uint16_t AnyPile(const engine::SolitaireGame& game, byte_io::ByteReader& in) {
    return static_cast<std::uint16_t>(in.U8() % game.PileCount());
}

// Braces evaluate left to right, so the x byte is read before the y byte. Bytes 240 to 255 wrap to
// x 0 to 15; y is scaled instead, so 128 gives 160 and 255 gives 318, the lowest row reached.
POINT AnyPoint(byte_io::ByteReader& in) {
    return POINT{in.U8() % 240, in.U8() * 320 / 256};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartDevice();
    // Constructed here and not before main, because its constructor writes into the folder of the
    // device started above.
    static Host host;
    g_host = &host;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"FuzzFieldHost";
    RegisterClassW(&windowClass);
    g_window = CreateWindowExW(0, u"FuzzFieldHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                               nullptr, nullptr, nullptr, nullptr);
    return 0;
}

// Sets up a game and its preferences, builds a field over them in the lasting host window, then
// alternates one action with one CheckField. Game, preferences and field are set afresh for each
// input; the host and the window stay.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    byte_io::ByteReader in({data, size});
    engine::SolitaireGame game;
    game.LoadDefinition(BuiltinDefinition(in.U8() % kBuiltinDefinitionCount),
                        engine::kQvgaCardMetrics);
    // One byte sets all five preferences. 0xA8 turns animation on (bit 3), the pile view off (bit
    // 4) and keyboardNavAlg on (bit 5), and gives card back 2 (top two bits). The play mode is the
    // whole byte modulo the number of modes, so it shares bits with the others.
    const std::uint8_t settings = in.U8();
    records::Preferences& prefs = g_host->settings;
    prefs.playMode = settings % (records::Preferences::kLastPlayMode + 1);
    prefs.animation = (settings >> 3) & 1;
    prefs.advPileView = (settings >> 4) & 1;
    prefs.keyboardNavAlg = (settings >> 5) & 1;
    prefs.cardBack = settings >> 6;
    std::uint32_t elapsed = 0;
    // The deal number is read only when the record is refused, so the actions start four bytes
    // later in that case.
    if (!game.RestoreRecord(fuzz::Chunk(in), elapsed)) {
        game.NewGame(in.U32());
    }

    std::unique_ptr<field::GameField> field = field::GameField::Create(g_window, *g_host);
    if (!field) {
        fuzz::Fail("the field window cannot be made");
    }
    // The field works on this very game, not on a copy given per call, so the game has to outlive
    // it. Declaring the field after the game ensures that on every way out.
    field->SetGame(&game);
    field->ApplyPlaySettings();
    field->LoadLayout();
    if (!field->LoadCardImages()) {
        fuzz::Fail("the default skin does not load");
    }
    field->Redraw();
    fuzz::Settle();
    // Checks the starting layout, so that a later failure can be put down to an action.
    CheckField(*field, game);

    bool hinted = false;
    for (int action = 0; action < kMaxActions && in.Remaining() > 0; ++action) {
        // Taps take half of the action bytes: they are what the field mostly gets, and cheap.
        switch (in.U8() % 16) {
            // Values 0 and 8 to 15 arrive here.
            default: {
                const POINT at = AnyPoint(in);
                ce::headless::Tap(at.x, at.y);
                break;
            }
            case 1: {
                const POINT from = AnyPoint(in);
                const POINT to = AnyPoint(in);
                ce::headless::Drag(from.x, from.y, to.x, to.y, 1 + in.U8() % 8);
                break;
            }
            case 2:
                field->ExpandPile(AnyPile(game, in));
                break;
            case 3:
                field->CollapseExpandedPile();
                break;
            case 4: {
                // A card of the field, or the pile's empty place, as the keyboard selects.
                const std::uint16_t pile = AnyPile(game, in);
                const int count = field->Layout().piles[pile].Count();
                // The extra value stands for the empty place: a pile of five gives 0 to 5, where 5
                // selects kNone. An empty pile gives 0, which equals its count and so selects
                // kNone too.
                const int card = in.U8() % (count + 1);
                field->Select(pile, card == count ? field::kNone : card);
                break;
            }
            case 5: {
                // The hint blinks the whole field several times: once per input is enough.
                engine::FoundMove move;
                // Once a hint has flashed, the test stops at hinted, and the byte for FindMove is
                // not read either. A search that finds nothing leaves hinted false, so a later
                // action may try again.
                if (!hinted && game.FindMove(in.U8() % 8, true, move)) {
                    field->FlashHint(move.source, move.destination);
                    hinted = true;
                }
                break;
            }
            case 6:
                // As the main window undoes: the engine steps back, the field lays out afresh.
                if (game.UndoStep()) {
                    field->LoadLayout();
                    field->Redraw();
                }
                break;
            case 7:
                field->RebuildNavigator(true, false);
                field->Navigator().MoveRight();
                field->Navigator().MoveDown();
                break;
        }
        // Every action ends with this byte, which sets the argument from 0 to 1020 in steps of 4.
        // The check follows it, so it sees the field after the action's messages have been given
        // time.
        fuzz::Settle(in.U8() * 4u);
        CheckField(*field, game);
    }
    // Destroyed by hand ahead of the last Settle, so that what its end leaves pending is handled
    // within this input and while the game still exists.
    field.reset();
    fuzz::Settle();
    return 0;
}
