// "Game Number": names the deal in play and takes the number of a deal to play instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dialogs/framed_dialog.h"

namespace dialogs {

// A deal number as typed: digits only, 1 to 4294967295.
std::optional<std::uint32_t> ParseDealNumber(std::u16string_view text);

class GameNumberDialog : public FramedDialog {
  public:
    explicit GameNumberDialog(std::uint32_t current);

    // The number OK was pressed with.
    std::uint32_t Chosen() const { return chosen_; }

    BOOL OnInitDialog() override;
    // A number that is no deal number keeps the dialog open, with the text as typed.
    void OnFrameOK(bool& proceed) override;

  private:
    std::uint32_t current_;
    std::uint32_t chosen_ = 0;
};

// The dialog over the main window; the number to deal, or nothing after Cancel.
std::optional<std::uint32_t> AskGameNumber(std::uint32_t current);

}  // namespace dialogs
