/*
 * Fills the controls of the About content when its window is created: a bold product name, a few
 * fixed lines and the logo. The font and the logo bitmap are kept in members because the controls
 * only borrow them, so they must last as long as the window.
 */
#include "dialogs/about_dialog.h"

#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/gdi.h"
#include "ce/resources.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/texts.h"
#include "framework/display_metrics.h"
#include "framework/font.h"
#include "resources/ids.h"
#include "util/device.h"

namespace dialogs {
AboutDialog::AboutDialog()
    : FramedDialog(resource_ids::IDD_ABOUT, resource_ids::IDS_ABOUT_TITLE, FrameBitmapId(),
                   resource_ids::IDR_CLOSE_BAR, resource_ids::IDR_CLOSE_BAR) {}

// Neither WM_SETFONT nor STM_SETIMAGE hands over ownership, so both handles are released here, and
// only those that were obtained.
AboutDialog::~AboutDialog() {
    if (logo_) {
        DeleteObject(logo_);
    }
    if (nameFont_) {
        DeleteObject(nameFont_);
    }
}

BOOL AboutDialog::OnInitDialog() {
    nameFont_ = GetFont(700, -11, u"Tahoma");
    SendDlgItemMessageW(resource_ids::IDC_ABOUT_NAME, WM_SETFONT,
                        reinterpret_cast<WPARAM>(nameFont_), TRUE);
    SetDlgItemTextW(hwnd_, resource_ids::IDC_ABOUT_NAME,
                    LoadText(resource_ids::IDS_EDITION_NAME).c_str());
    SetDlgItemTextW(hwnd_, resource_ids::IDC_ABOUT_VERSION, u"v.2.01");
    SetDlgItemTextW(hwnd_, resource_ids::IDC_ABOUT_NOTICE,
                    u"Copyright \u00A9 2026. All rights reserved.");
    SetDlgItemTextW(hwnd_, resource_ids::IDC_ABOUT_MAKER, u"Velmora Software");
    // The screen class picks the bitmap. If loading fails, the static gets no picture and the
    // dialog still opens.
    logo_ = LoadBitmapW(
        util::InstanceHandle(),
        MAKEINTRESOURCEW(g_bIsVGA ? resource_ids::IDB_LOGO_VGA : resource_ids::IDB_LOGO));
    if (logo_) {
        SendDlgItemMessageW(resource_ids::IDC_ABOUT_LOGO, STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(logo_));
    }
    return FramedDialog::OnInitDialog();
}

bool AboutDialog::WantsScrolling() {
    return true;
}

}  // namespace dialogs
