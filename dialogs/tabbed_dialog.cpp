/*
 * Runs a framed dialog whose content is a set of child dialogs, one per tab, with the tabs along
 * the bottom edge. OnInitDialog has the derived class create and fill its pages through
 * CreatePages and InitPages, then shows the first. SelectPage is the one place that switches
 * pages, whether called from code or through a tab notification. On OK the pages are validated
 * together, and only then does ApplyPages run.
 */
#include "dialogs/tabbed_dialog.h"

#include <algorithm>

#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/window.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/texts.h"
#include "dialogs/vertical_scroll.h"
#include "framework/display_metrics.h"
#include "resources/ids.h"
#include "util/device.h"

namespace dialogs {
namespace {

constexpr int kTabHeight = 20;
constexpr int kTabOverhang = 2;  // the tab control reaches past the left edge
constexpr WPARAM kTabControlVersion = 0x20E;

void RaiseWindow(HWND window) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

// ---- DialogPage

DialogPage::DialogPage(UINT templateId, TabbedDialog& host)
    : CeDialog(templateId), templateId_(templateId), host_(host) {}

// The host's window must exist by now, as it becomes the parent. The page starts hidden, and
// SelectPage shows it when its turn comes.
bool DialogPage::CreatePage() {
    if (!Create(MAKEINTRESOURCEW(static_cast<WORD>(templateId_)), host_.Hwnd(),
                util::InstanceHandle())) {
        return false;
    }
    ShowWindow(SW_HIDE);
    return true;
}

bool DialogPage::WantsScrolling() {
    return true;
}

bool DialogPage::Validate(bool) {
    return true;
}

void DialogPage::OnPageShown() {}

void DialogPage::OnPageHidden() {}

void DialogPage::OnPageHelp() {}

// The scrolling is laid out again after each change of size, because the visible height decides
// what has to scroll.
void DialogPage::OnSize(UINT type, int width, int height, bool& handled) {
    CeDialog::OnSize(type, width, height, handled);
    LayOutScrolling(hwnd_, WantsScrolling());
}

LRESULT DialogPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (message == WM_VSCROLL) {
        handled = true;
        // The cast to short keeps the sign of the 16-bit position.
        HandleVerticalScroll(hwnd_, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    }
    return CeDialog::OnMessage(message, wParam, lParam, handled);
}

// OK and Cancel inside a page are passed to the host, so they end the whole dialog and not just
// the page.
void DialogPage::OnOK() {
    host_.OnOK();
}

void DialogPage::OnCancel() {
    host_.OnCancel();
}

// ---- TabbedDialog

TabbedDialog::TabbedDialog(UINT titleStringId, UINT bitmapId, UINT menuBarId, UINT menuBarId2)
    : FramedDialog(resource_ids::IDD_TAB_HOST, titleStringId, bitmapId, menuBarId, menuBarId2) {}

TabbedDialog::~TabbedDialog() = default;

int TabbedDialog::TabHeight() {
    return ScaleY(kTabHeight) - (GetSystemMetrics(SM_CXSMICON) == 32 ? 1 : 0);
}

// The tab and the page are both appended, so a tab's index is also its page's index in pages_;
// SelectPage depends on that.
void TabbedDialog::AddPage(UINT titleStringId, std::unique_ptr<DialogPage> page) {
    std::u16string title = LoadText(titleStringId);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    const LRESULT count = ::SendMessageW(tab_, TCM_GETITEMCOUNT, 0, 0);
    ::SendMessageW(tab_, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                   reinterpret_cast<LPARAM>(&item));
    pages_.push_back(std::move(page));
}

BOOL TabbedDialog::OnInitDialog() {
    // Must be set before CreatePages, since AddPage sends its messages to this window.
    tab_ = GetDlgItem(resource_ids::IDC_TAB_CONTROL);
    RECT client{};
    GetClientRect(&client);
    ::MoveWindow(tab_, -ScaleX(kTabOverhang), client.bottom - ScaleY(kTabHeight),
                 GetSystemMetrics(SM_CXSCREEN) + ScaleX(kTabOverhang), ScaleY(kTabHeight), TRUE);
    ::SendMessageW(tab_, CCM_SETVERSION, kTabControlVersion, 0);
    CreatePages();
    InitPages();
    SelectPage(0);
    return FramedDialog::OnInitDialog();
}

void TabbedDialog::OnSize(UINT type, int width, int height, bool& handled) {
    // The tabs take the bottom strip and the pages the rest: with a height of 200 and tabs of 20,
    // the tabs start at 180 and each page is 180 high.
    const int tabHeight = TabHeight();
    ::MoveWindow(tab_, -ScaleX(kTabOverhang), height - tabHeight, width + ScaleX(kTabOverhang),
                 tabHeight, TRUE);
    for (auto& page : pages_) {
        page->MoveWindow(0, 0, width, height - tabHeight, TRUE);
    }
    FramedDialog::OnSize(type, width, height, handled);
}

void TabbedDialog::SelectPage(DialogPage* page) {
    const auto found = std::find_if(pages_.begin(), pages_.end(),
                                    [page](const auto& held) { return held.get() == page; });
    if (found != pages_.end()) {
        SelectPage(static_cast<int>(found - pages_.begin()));
    }
}

void TabbedDialog::SelectPage(int index) {
    if (index == current_) {
        return;
    }
    if (index >= 0 && index < PageCount()) {
        // A negative current_ means that no page has been shown yet, so there is none to hide.
        DialogPage* old =
            current_ >= 0 ? pages_[static_cast<std::size_t>(current_)].get() : nullptr;
        DialogPage& shown = Page(index);
        if (old) {
            old->OnPageHidden();
        }
        // The new page is shown and raised before the old one is hidden, so the host's bare
        // background does not appear in between.
        shown.OnPageShown();
        shown.ShowWindow(SW_SHOW);
        RaiseWindow(shown.Hwnd());
        if (old) {
            old->ShowWindow(SW_HIDE);
        }
        current_ = index;
    }
    ::SendMessageW(tab_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Raising the page put it above its siblings, so the tabs are raised last to stay on top.
    RaiseWindow(tab_);
}

void TabbedDialog::CreatePages() {}

void TabbedDialog::InitPages() {}

// Stops at the first page that refuses; later pages are then not asked.
bool TabbedDialog::ValidatePages(bool storing) {
    return std::all_of(pages_.begin(), pages_.end(),
                       [storing](const auto& page) { return page->Validate(storing); });
}

void TabbedDialog::ApplyPages() {}

LRESULT TabbedDialog::OnNotify(int controlId, NMHDR* header, bool& handled) {
    if (controlId == resource_ids::IDC_TAB_CONTROL && header && header->code == TCN_SELCHANGE) {
        handled = true;
        // TCN_SELCHANGE arrives once the selection has changed, so the control already answers
        // with the new tab. The TCM_SETCURSEL that SelectPage sends raises no such notification,
        // so this does not loop.
        SelectPage(static_cast<int>(::SendMessageW(tab_, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    return FramedDialog::OnNotify(controlId, header, handled);
}

void TabbedDialog::OnFrameOK(bool& proceed) {
    // If a page refuses, proceed becomes false and ApplyPages is skipped, so no page's values are
    // applied.
    proceed = ValidatePages(true);
    if (proceed) {
        ApplyPages();
    }
}

void TabbedDialog::OnFrameCancel(bool&) {}

void TabbedDialog::OnHelp() {
    if (current_ >= 0) {
        Page(current_).OnPageHelp();
    }
}

}  // namespace dialogs
