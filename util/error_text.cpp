/*
 * Asks the system for a code's message and falls back to the bare number when none comes back.
 */
#include "util/error_text.h"

#include <iterator>

#include "ce/dialog.h"

namespace util {

SharedStringW ErrorText(DWORD code) {
    WCHAR text[512];
    // Inserts stay unexpanded because no arguments are passed for them.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       text, static_cast<DWORD>(std::size(text)), nullptr);
    if (length == 0) {
        return Format(u"Error %d occured", static_cast<int>(code));
    }
    return SharedStringW(text);
}

}  // namespace util
