// The dialogs that end a game, as the main window offers them: the winner's name and the best
// times, and the messages of a win, a loss and a time-up with the commands they end on.
#pragma once

#include <cstdint>

#include "ce/types.h"
#include "records/best_times_table.h"
#include "records/preferences.h"

namespace dialogs {

// The name for a qualifying time; true when the player confirmed one (it is then in
// prefs.lastEnteredName).
bool AskWinnerName(records::Preferences& prefs, std::uint32_t seconds);
// The best-times list of the game in play, as now stored.
void ShowBestTimes(const records::BestTimesStore& store);
// "Congratulations!" for a win that does not make the list; ends on "New Game".
void ShowWin();
// "Sorry…" for a game without moves: answers 40005 New Game, 40006 Restart, 40002 Undo, or 0.
UINT ShowLoss();
// "Sorry…" for a timed game out of time: answers 40005 New Game, 40006 Restart, or 0.
UINT ShowTimeUp();
// "This deal can no longer be won.": answers 40002 Undo, or 0 for "Continue".
UINT ShowLostDeal();

}  // namespace dialogs
