// Runs the real program from its entry point on a headless device of its own, and plays it as a
// user would: stylus, keys and the answers to its message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "engine/solitaire_game.h"
#include "registry_fixture.h"
#include "temp_folder.h"

namespace app::testing {

using Step = std::function<void()>;

inline const std::u16string kPrefs = std::u16string(records::testing::kBase) + u"\\prefs";

// A registry value of the device, or nothing when it is missing.
std::optional<std::vector<std::uint8_t>> Value(std::u16string_view path, std::u16string_view name);
void SetValue(std::u16string_view path, std::u16string_view name, DWORD type,
              const std::vector<std::uint8_t>& bytes);
// Settings stored before the program starts, as a previous clean run leaves them.
void StorePreferences(
    std::initializer_list<std::pair<std::u16string_view, std::vector<std::uint8_t>>> values);
std::u16string WindowText(HWND window);
// A command sent to the main window as its menus send theirs.
void Command(int id);
// A control anywhere inside `root` (the pages of a tabbed dialog sit inside its content).
HWND FindControl(HWND root, int id);

class ProgramTest : public ::testing::Test {
  protected:
    // A fresh device of the profile with the program installed.
    void StartDevice(std::string_view profile = "qvga");
    void TearDown() override;

    // Runs the QVGA build (or the VGA build) to the end of its steps, then closes it.
    static int Run(std::vector<Step> steps, bool vgaBuild = false);

    static MainWindow& Main();
    static engine::SolitaireGame& Game();
    // The message box on the screen and its caption; nullptr / empty when there is none.
    static HWND TheBox();
    static std::u16string BoxCaption();
    // The framed dialog on top (the active window when it is not the main window), its title
    // ("" when there is none) and a command sent to it as its softkeys send theirs.
    static HWND TheFrame();
    static std::u16string FrameTitle();
    static void FrameCommand(UINT id);

    // The screen position of the middle of a card's visible part (card kNone: the pile's empty
    // place, or its top card).
    static POINT SpotOnScreen(std::uint16_t pile, std::uint16_t card);
    // Drags the card of the move onto its destination pile.
    static void DragMove(const engine::FoundMove& move);
    static engine::FoundMove FirstMove();
    // The history and the card places, enough to tell two games apart.
    static std::vector<std::uint8_t> GameRecord();

    test_support::TempFolder root_{"ui"};
};

}  // namespace app::testing
