/*
 * Wraps each end-of-game dialog in one blocking call over the main window, so that callers see
 * only a plain result. The message dialogs share one helper and differ in their texts, their bar
 * and the commands they accept. The dialog objects live on the stack, so results are read before
 * the function returns.
 */
#include "dialogs/game_end_dialogs.h"

#include <array>

#include "ce/dialog.h"
#include "dialogs/best_times_dialogs.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/message_dialog.h"
#include "resources/ids.h"

namespace dialogs {
namespace {

// The answer is the chosen command, not the result of RunModal. `commands` is only a view: the
// temporary arrays of the callers live until this call returns, which covers the whole modal run.
UINT ShowMessage(UINT title, UINT text, UINT menuBar, std::span<const UINT> commands) {
    MessageDialog dialog(title, text, menuBar, menuBar, commands);
    dialog.RunModal(FramedDialog::MainWindow());
    return dialog.ChosenCommand();
}

}  // namespace

bool AskWinnerName(records::Preferences& prefs, std::uint32_t seconds) {
    QualifyDialog dialog(prefs, seconds);
    // On IDOK the dialog has already stored the name in `prefs`.
    return dialog.RunModal(FramedDialog::MainWindow()) == IDOK;
}

void ShowBestTimes(const records::BestTimesStore& store) {
    BestTimesDialog dialog(store);
    dialog.RunModal(FramedDialog::MainWindow());
}

// The answer is dropped, since New Game is the only command offered.
void ShowWin() {
    ShowMessage(resource_ids::IDS_WIN_CAPTION, resource_ids::IDS_WIN_TEXT,
                resource_ids::IDR_NEW_GAME_BAR, std::array<UINT, 1>{resource_ids::IDM_NEW_GAME});
}

UINT ShowLoss() {
    return ShowMessage(resource_ids::IDS_LOSS_CAPTION, resource_ids::IDS_LOSS_TEXT,
                       resource_ids::IDR_LOSS_BAR,
                       std::array<UINT, 3>{resource_ids::IDM_NEW_GAME, resource_ids::IDM_RESTART,
                                           resource_ids::IDM_UNDO});
}

UINT ShowTimeUp() {
    return ShowMessage(resource_ids::IDS_TIME_UP_CAPTION, resource_ids::IDS_TIME_UP_TEXT,
                       resource_ids::IDR_TIME_UP_BAR,
                       std::array<UINT, 2>{resource_ids::IDM_NEW_GAME, resource_ids::IDM_RESTART});
}

UINT ShowLostDeal() {
    return ShowMessage(resource_ids::IDS_DEAL_LOST_CAPTION, resource_ids::IDS_DEAL_LOST_TEXT,
                       resource_ids::IDR_LOST_DEAL_BAR,
                       std::array<UINT, 1>{resource_ids::IDM_UNDO});
}

}  // namespace dialogs
