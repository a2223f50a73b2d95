// "Statistics" of the game in play: games played and won, the win rate, the total and the
// average time. "Clear" asks first, then zeroes the record and closes.
#pragma once

#include <cstdint>

#include "dialogs/framed_dialog.h"
#include "records/game_statistics.h"

namespace dialogs {

class StatisticsDialog : public FramedDialog {
  public:
    // `playedAndWon`: played in the low 16 bits, won in the high 16 bits.
    StatisticsDialog(std::uint32_t playedAndWon, std::uint32_t totalSeconds,
                     const records::StatisticsStore& store);

    BOOL OnInitDialog() override;
    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool WantsScrolling() override;

  private:
    std::uint32_t playedAndWon_;
    std::uint32_t totalSeconds_;
    const records::StatisticsStore& store_;
};

}  // namespace dialogs
