/*
 * Lets the player type a deal number and accepts it only if it is a valid one. The dialog shows
 * and preselects the current number, and on OK runs the typed text through the parser, which
 * either yields a number or keeps the frame open. AskGameNumber wraps this into one call that
 * tells a chosen number from a cancelled dialog.
 */
#include "dialogs/game_number_dialog.h"

#include <limits>
#include <string>

#include "ce/controls.h"
#include "ce/dialog.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/texts.h"
#include "resources/ids.h"

namespace dialogs {
namespace {

constexpr int kMaxDigits = 10;  // 4294967295

// std::to_string yields plain ASCII digits, so each char can be widened as it is.
std::u16string Decimal(std::uint32_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// Sums up in 64 bits and checks the range after each digit, so the sum cannot overflow however
// long the text is. Leading zeros are accepted: "007" gives 7. "0", "4294967296", signs and spaces
// give nothing.
std::optional<std::uint32_t> ParseDealNumber(std::u16string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::uint64_t>(unit - u'0');
        if (number > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    if (number == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

GameNumberDialog::GameNumberDialog(std::uint32_t current)
    : FramedDialog(resource_ids::IDD_GAME_NUMBER, resource_ids::IDS_GAME_NUMBER_TITLE,
                   FrameBitmapId(), resource_ids::IDR_OK_CANCEL_BAR,
                   resource_ids::IDR_OK_CANCEL_BAR),
      current_(current) {}

BOOL GameNumberDialog::OnInitDialog() {
    const std::u16string number = Decimal(current_);
    const std::u16string text = LoadText(resource_ids::IDS_GAME_NUMBER_BEFORE) + number +
                                LoadText(resource_ids::IDS_GAME_NUMBER_AFTER);
    SetDlgItemTextW(hwnd_, resource_ids::IDC_GAME_NUMBER_TEXT, text.c_str());
    SendDlgItemMessageW(resource_ids::IDC_GAME_NUMBER_EDIT, EM_LIMITTEXT, kMaxDigits, 0);
    SetDlgItemTextW(hwnd_, resource_ids::IDC_GAME_NUMBER_EDIT, number.c_str());
    HWND edit = GetDlgItem(resource_ids::IDC_GAME_NUMBER_EDIT);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    // FALSE leaves the focus on the edit set just above.
    return FALSE;
}

void GameNumberDialog::OnFrameOK(bool& proceed) {
    // Room for ten digits and the terminating null, with one unit to spare.
    WCHAR text[kMaxDigits + 2] = {};
    SendDlgItemMessageW(resource_ids::IDC_GAME_NUMBER_EDIT, WM_GETTEXT, kMaxDigits + 2,
                        reinterpret_cast<LPARAM>(text));
    const std::optional<std::uint32_t> number = ParseDealNumber(text);
    if (!number) {
        // Vetoes the closing, so the frame stays open, and puts the user back in the edit; chosen_
        // keeps its earlier value.
        proceed = false;
        MessageBeep(MB_OK);
        ::SetFocus(GetDlgItem(resource_ids::IDC_GAME_NUMBER_EDIT));
        return;
    }
    chosen_ = *number;
}

std::optional<std::uint32_t> AskGameNumber(std::uint32_t current) {
    GameNumberDialog dialog(current);
    // Chosen() means something only after IDOK; until then it is 0.
    if (dialog.RunModal(FramedDialog::MainWindow()) != IDOK) {
        return std::nullopt;
    }
    return dialog.Chosen();
}

}  // namespace dialogs
