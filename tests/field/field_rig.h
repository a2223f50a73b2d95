// A host window on the headless device playing the main window's part for the field: it owns
// the game, holds the settings, the clock and the skin in use, and counts UM_CHECKGAMEEND.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/solitaire_game.h"
#include "field/game_field.h"
#include "game_fixtures.h"

namespace field::testing {

class FieldRig : public FieldHost {
  public:
    // A fresh headless device of the profile with the default skin of its screen class installed,
    // and a host window of the screen's width and `height` (0: the whole screen).
    explicit FieldRig(std::string_view profile = "qvga", int height = 0);
    ~FieldRig() override;

    // Loads a built-in game or hand-made tables, deals `number` and lays the field out.
    void Deal(int gameType, std::uint32_t number);
    void Deal(const soldbasm::SoldbImage& tables, std::uint32_t number);
    // Lays the field out again from the game (after the test changed the game by hand).
    void Relayout();

    GameField& Field() { return *field_; }
    engine::SolitaireGame& Game() { return game_; }
    HWND Host() const { return host_; }
    int checkGameEnds = 0;
    records::Preferences settings;
    std::uint32_t elapsed = 0;

    // The centre of the drawn card, or of the strip that shows of it.
    POINT CardPoint(std::uint16_t pile, int card) const;
    // The centre of a pile's top card (or empty place).
    POINT TopPoint(std::uint16_t pile) const;

    const records::Preferences& Settings() const override { return settings; }
    std::uint32_t ElapsedSeconds() const override { return elapsed; }
    const engine::CardMetrics& CardMetrics() const override { return metrics_; }
    SkinChoice& Skin() override { return skin_; }
    const SkinLoaderShell& SkinShell() const override { return shell_; }

  private:
    void Start();

    engine::CardMetrics metrics_;
    SkinChoice skin_;
    SkinLoaderShell shell_;
    engine::SolitaireGame game_;
    HWND host_ = nullptr;
    std::unique_ptr<GameField> field_;
};

// 0x00RRGGBB of a COLORREF.
constexpr std::uint32_t ScreenColor(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace field::testing
