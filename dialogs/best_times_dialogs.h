// The best times of the game in play: the winner's name for a qualifying time, and the list with
// its Clear command.
#pragma once

#include <cstdint>

#include "dialogs/framed_dialog.h"
#include "records/best_times_table.h"
#include "records/preferences.h"

namespace dialogs {

// "Congratulations!": the time and the winner's name, prefilled with the last name entered. OK
// keeps the name in prefs.lastEnteredName (an empty name is accepted); Cancel changes nothing.
class QualifyDialog : public FramedDialog {
  public:
    QualifyDialog(records::Preferences& prefs, std::uint32_t seconds);

    BOOL OnInitDialog() override;
    void OnFrameOK(bool& proceed) override;
    bool WantsScrolling() override;

  private:
    records::Preferences& prefs_;
    std::uint32_t seconds_;
};

// "Best Times": ten lines of name and time ("---" for an empty entry). "Clear" asks first, then
// empties the table and closes.
class BestTimesDialog : public FramedDialog {
  public:
    // Reads the table now.
    explicit BestTimesDialog(const records::BestTimesStore& store);

    const records::BestTimesTable& Table() const { return table_; }

    BOOL OnInitDialog() override;
    int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnSize(UINT type, int width, int height, bool& handled) override;
    LRESULT OnNotify(int controlId, NMHDR* header, bool& handled) override;

  private:
    const records::BestTimesStore& store_;
    records::BestTimesTable table_;
};

}  // namespace dialogs
