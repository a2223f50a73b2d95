/*
 * Asks for the winner's name and shows the stored best times, as two contents hosted by the common
 * frame. The first prefills an edit from the shared preferences and writes back to them only on
 * OK. The second takes its table from the store on construction, fills a two-column list from it,
 * and refits the list and its name column on each size change. Clearing goes through the store,
 * which is given that same table, and then closes the dialog.
 */
#include "dialogs/best_times_dialogs.h"

#include <string>

#include "ce/controls.h"
#include "ce/dialog.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/texts.h"
#include "framework/display_metrics.h"
#include "resources/ids.h"

namespace dialogs {
namespace {

// A notification of the list that has no use here.
constexpr UINT kIgnoredListNotification = static_cast<UINT>(-50);

// The list takes a mutable text pointer, hence the local copy of the title. It may go out of scope
// on return because the list view keeps its own copy of the text.
void InsertColumn(HWND list, int index, const char16_t* title, int width) {
    std::u16string text = title;
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_CENTER;
    column.cx = width;
    column.pszText = text.data();
    column.iSubItem = index;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&column));
}

// Each row is inserted at index 0 and pushes the earlier ones down, so callers add the rows last
// to first. The time is then set as subitem 1 of the row whose index the insertion returned.
void InsertRow(HWND list, const records::BestTimeRow& row) {
    std::u16string name = row.name;
    std::u16string time = row.time;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    item.pszText = name.data();
    const auto index = ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    LVITEMW sub{};
    sub.iSubItem = 1;
    sub.pszText = time.data();
    ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&sub));
}

}  // namespace

// ---- QualifyDialog

QualifyDialog::QualifyDialog(records::Preferences& prefs, std::uint32_t seconds)
    : FramedDialog(resource_ids::IDD_QUALIFY, resource_ids::IDS_QUALIFY_TITLE, FrameBitmapId(),
                   resource_ids::IDR_OK_CANCEL_BAR, resource_ids::IDR_OK_CANCEL_BAR),
      prefs_(prefs),
      seconds_(seconds) {}

BOOL QualifyDialog::OnInitDialog() {
    SetDlgItemTextW(hwnd_, resource_ids::IDC_QUALIFY_TEXT, records::QualifyText(seconds_).c_str());
    // The limit holds for what the user types; an edit control does not cut text set by the
    // program.
    SendDlgItemMessageW(resource_ids::IDC_QUALIFY_NAME, EM_LIMITTEXT,
                        records::BestTimesTable::kMaxNameLength, 0);
    SetDlgItemTextW(hwnd_, resource_ids::IDC_QUALIFY_NAME, prefs_.lastEnteredName.c_str());
    // The name is ready to be typed over.
    HWND edit = GetDlgItem(resource_ids::IDC_QUALIFY_NAME);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    // FALSE keeps the focus on the edit; after TRUE the dialog manager would set the focus itself.
    return FALSE;
}

// `proceed` is left true, so any name closes the dialog. WM_GETTEXT counts the terminating null in
// its size, so a longer text is cut to fit the buffer.
void QualifyDialog::OnFrameOK(bool&) {
    WCHAR name[records::BestTimesTable::kNameUnits] = {};
    SendDlgItemMessageW(resource_ids::IDC_QUALIFY_NAME, WM_GETTEXT,
                        records::BestTimesTable::kNameUnits, reinterpret_cast<LPARAM>(name));
    prefs_.lastEnteredName = name;
}

bool QualifyDialog::WantsScrolling() {
    return true;
}

// ---- BestTimesDialog

BestTimesDialog::BestTimesDialog(const records::BestTimesStore& store)
    : FramedDialog(resource_ids::IDD_BEST_TIMES, resource_ids::IDS_BEST_TIMES_TITLE,
                   FrameBitmapId(), resource_ids::IDR_CLOSE_CLEAR_BAR,
                   resource_ids::IDR_CLOSE_CLEAR_BAR),
      store_(store),
      table_(store.Read()) {}

BOOL BestTimesDialog::OnInitDialog() {
    HWND list = GetDlgItem(resource_ids::IDC_BEST_TIMES_LIST);
    InsertColumn(list, 0, u"Name", ScaleX(140));
    InsertColumn(list, 1, u"Time", ScaleX(40));
    // Runs backwards so that entry 0 ends up on top. The test comes before the decrement takes
    // effect, so with ten entries the unsigned index goes from 9 to 0 and stops without wrapping.
    for (std::size_t i = records::BestTimesTable::kEntries; i-- > 0;) {
        InsertRow(list, records::DescribeBestTime(table_.Entries()[i]));
    }
    return FramedDialog::OnInitDialog();
}

int BestTimesDialog::OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) {
    if (LOWORD(wParam) != resource_ids::IDM_CLEAR) {
        return FramedDialog::OnCommand(wParam, lParam, handled);
    }
    handled = true;
    const std::u16string caption = LoadText(resource_ids::IDS_CONFIRM_CAPTION);
    const std::u16string text = LoadText(resource_ids::IDS_CLEAR_BEST_TIMES_TEXT);
    // Any answer but Yes leaves the table and the dialog as they were. After Yes the frame ends
    // with 0, so RunModal answers neither IDOK nor IDCANCEL.
    if (MessageBoxW(hwnd_, text.c_str(), caption.c_str(), MB_YESNO) == IDYES) {
        store_.Clear(table_);
        EndFrame(0);
    }
    return 0;
}

// Leaves the name column whatever width the time column does not use. When the rows do not all
// fit, 25 units are held back instead of 13, which leaves room for a vertical scroll bar:
// unscaled, a width of 240 with a time column of 40 gives 175 instead of 187.
void BestTimesDialog::OnSize(UINT type, int width, int height, bool& handled) {
    FramedDialog::OnSize(type, width, height, handled);
    HWND list = GetDlgItem(resource_ids::IDC_BEST_TIMES_LIST);
    if (!list) {
        return;
    }
    // The list is as high as its ten lines when there is room, else as the window allows.
    const int fullHeight = g_bIsVGA ? 312 : 161;
    // This scale uses plain pixel values for the top and the height instead of scaled ones.
    const bool intermediate = IsIntermediateScale();
    const int top = intermediate ? 5 : ScaleY(5);
    const int timeWidth = static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    int listHeight = intermediate ? height - 10 : height - ScaleY(10);
    int nameWidth = width - timeWidth - ScaleX(25);
    if (height >= ScaleY(10) + fullHeight) {
        if (!intermediate) {
            listHeight = fullHeight;
            nameWidth = width - timeWidth - ScaleX(13);
        } else if (height > 216) {
            listHeight = 207;
            nameWidth = width - timeWidth - ScaleX(13) + 1;
        }
    }
    ::MoveWindow(list, ScaleX(5), top, width - ScaleX(10), listHeight, TRUE);
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, nameWidth);
}

LRESULT BestTimesDialog::OnNotify(int controlId, NMHDR* header, bool& handled) {
    if (controlId == resource_ids::IDC_BEST_TIMES_LIST && header &&
        header->code == kIgnoredListNotification) {
        handled = true;
        return 0;
    }
    return FramedDialog::OnNotify(controlId, header, handled);
}

}  // namespace dialogs
