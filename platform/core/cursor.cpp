// The system cursors a program can ask for; only the busy one changes what the host shows.
#include "ce/errors.h"
#include "ce/window.h"
#include "core/backend.h"

namespace {

// Null until the first SetCursor, and again whenever a program sets a null cursor.
HCURSOR current = nullptr;

HCURSOR SystemCursor(LPCWSTR name) {
    if (name == IDC_ARROW || name == IDC_WAIT) {
        // The handle is the resource id itself, so nothing is allocated and comparing handles
        // compares ids.
        return reinterpret_cast<HCURSOR>(const_cast<WCHAR*>(name));
    }
    return nullptr;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    HCURSOR cursor = IS_INTRESOURCE(name) ? SystemCursor(name) : nullptr;
    if (!cursor) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    return cursor;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = current;
    if (cursor && cursor != SystemCursor(IDC_ARROW) && cursor != SystemCursor(IDC_WAIT)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return previous;
    }
    current = cursor;
    // The host is told just when the busy state flips; going from the arrow to null, or from busy
    // to busy, makes no call.
    if ((previous == SystemCursor(IDC_WAIT)) != (cursor == SystemCursor(IDC_WAIT))) {
        ce::core::CurrentBackend().ShowBusy(cursor == SystemCursor(IDC_WAIT));
    }
    return previous;
}
