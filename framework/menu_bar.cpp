/*
 * Creates the shell's menu bar and keeps its handle, which is null whenever there is no bar.
 * Build() does the work for both the constructor and SetSoftkeyMode(), choosing the resource and
 * pictures from the current form. In the softkey form it also looks up the second button's command
 * and popup menu.
 */
#include "framework/menu_bar.h"

#include "ce/dialog.h"
#include "ce/errors.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "ce/window.h"
#include "util/error_text.h"

namespace {

// SHMENUBARINFO as the handheld lays it out.
constexpr DWORD kMenuBarInfoSize = 36;
// A menu-bar resource: menu id and button count (16 bits each), then seven 16-bit words per
// button, the second of which is its command id. The second button's command is at byte 20.
constexpr DWORD kSecondCommandOffset = 20;

}  // namespace

CMenuBar::CMenuBar(HWND parent, HINSTANCE instance, UINT iconBarId, UINT softkeyBarId,
                   bool softkeyForm, int bitmapId, int imageCount, DWORD flags)
    : parent_(parent),
      flags_(flags),
      instance_(instance),
      iconBarId_(iconBarId),
      softkeyBarId_(softkeyBarId),
      bitmapId_(bitmapId),
      imageCount_(imageCount),
      softkeyForm_(softkeyForm) {
    Build();
}

CMenuBar::~CMenuBar() {
    if (bar_) {
        DestroyWindow(bar_);
    }
}

void CMenuBar::Build() {
    // Build() also runs on a change of form, so values from the old bar must go before any early
    // return.
    bar_ = nullptr;
    secondCommand_ = 0;
    secondMenu_ = nullptr;
    // Id 0 means that no softkey bar is wanted, so no message is shown.
    if (softkeyForm_ && softkeyBarId_ == 0) {
        return;
    }
    if (!parent_ || !instance_) {
        MessageBoxW(nullptr, u"Window was empty.", nullptr, MB_OK);
        return;
    }
    SHMENUBARINFO info{};
    info.cbSize = kMenuBarInfoSize;
    info.hwndParent = parent_;
    info.dwFlags = flags_;
    info.nToolBarId = softkeyForm_ ? softkeyBarId_ : iconBarId_;
    info.hInstRes = instance_;
    info.nBmpId = softkeyForm_ ? 0 : bitmapId_;
    info.cBmpImages = softkeyForm_ ? 0 : imageCount_;
    if (!SHCreateMenuBar(&info)) {
        // The error code is read first, before another platform call can replace it.
        const util::SharedStringW text = util::ErrorText(GetLastError());
        MessageBoxW(nullptr, text.Text(), nullptr, MB_TOPMOST | MB_ICONERROR);
        return;
    }
    bar_ = info.hwndMB;
    ShowWindow(bar_, SW_SHOW);
    if (softkeyForm_) {
        secondCommand_ = ReadSecondCommand();
        // The bar finds the popup by command id, so the id has to be read from the resource first.
        secondMenu_ = reinterpret_cast<HMENU>(
            SendMessageW(bar_, SHCMBM_GETSUBMENU, 0, static_cast<LPARAM>(secondCommand_)));
    }
}

// Byte 20 is the 4-byte header, the 14 bytes of the first button and the 2-byte first word of the
// second.
UINT CMenuBar::ReadSecondCommand() const {
    HRSRC resource =
        FindResourceW(instance_, MAKEINTRESOURCEW(static_cast<WORD>(softkeyBarId_)), RT_RCDATA);
    HGLOBAL data = resource ? LoadResource(instance_, resource) : nullptr;
    const auto* bytes = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
    // Both bytes of the id must lie within the resource, so it needs at least 22 bytes.
    if (!bytes || SizeofResource(instance_, resource) < kSecondCommandOffset + 2) {
        return 0;
    }
    // Low byte first: 0x41 then 0x9C gives 0x9C41, or 40001.
    return bytes[kSecondCommandOffset] | (bytes[kSecondCommandOffset + 1] << 8);
}

bool CMenuBar::SetSoftkeyMode(bool softkeyForm) {
    if (softkeyForm == softkeyForm_) {
        return false;
    }
    // The shell call needs a live window, so it comes before the bar is destroyed.
    if (bar_) {
        SHFullScreen(bar_, SHFS_HIDETASKBAR);
        DestroyWindow(bar_);
        bar_ = nullptr;
    }
    // Build() reads the form from this member, so it is set first.
    softkeyForm_ = softkeyForm;
    Build();
    if (bar_) {
        SHFullScreen(bar_, SHFS_SHOWTASKBAR);
    }
    // Reports that the form changed, even if no new bar could be made.
    return true;
}

void CMenuBar::ShowMenuBar(bool show) {
    if (bar_) {
        ShowWindow(bar_, show ? SW_SHOW : SW_HIDE);
    }
}
