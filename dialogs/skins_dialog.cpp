/*
 * Lists the skin files of a folder and records the chosen one in the preferences. Each list entry
 * carries the skin's identifier as item data, which ties the display name to the file: it marks
 * the skin in use when the dialog opens and finds the file again on OK. The outcome travels
 * through refreshNeeded, which OnFrameOK sets and TakeSkinChoice reads and clears.
 */
#include "dialogs/skins_dialog.h"

#include <cstdint>
#include <string>

#include "ce/controls.h"
#include "ce/files.h"
#include "dialogs/dialog_ids.h"
#include "framework/display_metrics.h"
#include "resources/ids.h"
#include "skins/skin_loader.h"

namespace dialogs {
SkinsDialog::SkinsDialog(records::Preferences& prefs)
    : FramedDialog(resource_ids::IDD_SKINS, resource_ids::IDS_SKINS_TITLE, 0,
                   resource_ids::IDR_OK_CANCEL_BAR, resource_ids::IDR_OK_CANCEL_BAR),
      prefs_(prefs) {}

BOOL SkinsDialog::OnInitDialog() {
    HWND list = GetDlgItem(resource_ids::IDC_SKINS_LIST);
    const std::u16string pattern = prefs_.skinFolder + u"\\*.skn";
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::uint32_t id = 0;
            std::u16string name;
            // A file whose header can't be read is left out. In a do-while loop, continue jumps to
            // the condition, so the search still moves on to the next file.
            if (!ReadSkinHeader(prefs_.skinFolder + u"\\" + found.cFileName, id, name)) {
                continue;
            }
            const LRESULT item =
                ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            // LB_ADDSTRING answers the position the entry got, which in a sorted list need not be
            // the last. Negative answers are errors and have no entry to attach the identifier to.
            if (item >= 0) {
                ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(item),
                               static_cast<LPARAM>(id));
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    // Selecting waits until the list is complete, because later insertions could shift positions.
    const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
        const auto id = static_cast<std::uint32_t>(
            ::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
        if (id == prefs_.skinUniqueID) {
            ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
            break;
        }
    }
    return FramedDialog::OnInitDialog();
}

void SkinsDialog::OnSize(UINT type, int width, int height, bool& handled) {
    FramedDialog::OnSize(type, width, height, handled);
    if (HWND list = GetDlgItem(resource_ids::IDC_SKINS_LIST)) {
        ::MoveWindow(list, ScaleX(5), ScaleY(5), width - ScaleX(10), height - ScaleY(10), TRUE);
    }
}

void SkinsDialog::OnFrameOK(bool&) {
    HWND list = GetDlgItem(resource_ids::IDC_SKINS_LIST);
    const LRESULT item = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    // Without a selection the preferences stay untouched, and so does refreshNeeded.
    if (item == LB_ERR) {
        return;
    }
    // The file is looked up again by its identifier: it may have gone meanwhile.
    std::uint32_t id = static_cast<std::uint32_t>(
        ::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
    std::u16string fileName;
    if (FindSkin(prefs_.skinFolder, id, fileName, false)) {
        prefs_.skinFilename = fileName;
        prefs_.skinUniqueID = id;
        prefs_.refreshNeeded = true;
    }
}

int SkinsDialog::OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) {
    if (LOWORD(wParam) == resource_ids::IDC_SKINS_LIST && HIWORD(wParam) == LBN_DBLCLK) {
        handled = true;
        OnOK();
        return 0;
    }
    return FramedDialog::OnCommand(wParam, lParam, handled);
}

// refreshNeeded serves as the answer and is used up here, so a second call without a new choice
// returns false and keeps cardBack.
bool TakeSkinChoice(records::Preferences& prefs) {
    if (!prefs.refreshNeeded) {
        return false;
    }
    prefs.refreshNeeded = false;
    prefs.cardBack = 0;
    return true;
}

}  // namespace dialogs
