/*
 * Fetches strings from the string table or a dialog control and returns each as an owned
 * std::u16string.
 */
#include "dialogs/texts.h"

#include <vector>

#include "ce/dialog.h"
#include "ce/window.h"
#include "util/device.h"
#include "util/shared_string.h"
#include "util/string_table.h"

namespace dialogs {

std::u16string LoadText(UINT id) {
    util::SharedStringW text;
    util::LoadFromStringTable(text, util::InstanceHandle(), id);
    return std::u16string(text.View());
}

std::u16string ControlText(HWND dialog, int id, int limit) {
    // One unit beyond the limit holds the terminating null, which the returned length leaves out.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(limit) + 1, 0);
    const auto length = GetDlgItemTextW(dialog, id, buffer.data(), limit + 1);
    return std::u16string(buffer.data(), length);
}

}  // namespace dialogs
