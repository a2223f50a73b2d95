/*
 * Shows the figures of one game as texts made by DescribeStatistics and offers to clear the stored
 * record. The figures are handed over as values when the dialog is built, while the store is used
 * only for clearing. The dialog holds a reference to the store, which must therefore outlive it.
 */
#include "dialogs/statistics_dialog.h"

#include "ce/dialog.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/texts.h"
#include "resources/ids.h"

namespace dialogs {
StatisticsDialog::StatisticsDialog(std::uint32_t playedAndWon, std::uint32_t totalSeconds,
                                   const records::StatisticsStore& store)
    : FramedDialog(resource_ids::IDD_STATISTICS, resource_ids::IDS_STATISTICS_TITLE,
                   FrameBitmapId(), resource_ids::IDR_CLOSE_CLEAR_BAR,
                   resource_ids::IDR_CLOSE_CLEAR_BAR),
      playedAndWon_(playedAndWon),
      totalSeconds_(totalSeconds),
      store_(store) {}

BOOL StatisticsDialog::OnInitDialog() {
    const records::StatisticsTexts texts =
        records::DescribeStatistics(playedAndWon_, totalSeconds_);
    SetDlgItemTextW(hwnd_, resource_ids::IDC_STATISTICS_PLAYED, texts.played.c_str());
    SetDlgItemTextW(hwnd_, resource_ids::IDC_STATISTICS_WON, texts.won.c_str());
    SetDlgItemTextW(hwnd_, resource_ids::IDC_STATISTICS_WIN_RATE, texts.winRate.c_str());
    SetDlgItemTextW(hwnd_, resource_ids::IDC_STATISTICS_TOTAL_TIME, texts.totalTime.c_str());
    SetDlgItemTextW(hwnd_, resource_ids::IDC_STATISTICS_AVERAGE_TIME, texts.averageTime.c_str());
    return FramedDialog::OnInitDialog();
}

int StatisticsDialog::OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) {
    if (LOWORD(wParam) != resource_ids::IDM_CLEAR) {
        return FramedDialog::OnCommand(wParam, lParam, handled);
    }
    // Set before the question is asked, so the command counts as handled even when the answer is
    // No; the dialog then stays open with nothing changed.
    handled = true;
    const std::u16string caption = LoadText(resource_ids::IDS_CONFIRM_CAPTION);
    const std::u16string text = LoadText(resource_ids::IDS_CLEAR_STATISTICS_TEXT);
    if (MessageBoxW(hwnd_, text.c_str(), caption.c_str(), MB_YESNO) == IDYES) {
        store_.Clear();
        // The texts were set once in OnInitDialog and would still show the old figures, so the
        // dialog closes after clearing.
        EndFrame(0);
    }
    return 0;
}

bool StatisticsDialog::WantsScrolling() {
    return true;
}

}  // namespace dialogs
