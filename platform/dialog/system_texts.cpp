// FormatMessageW from the system: the device's text for each error code it reports.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

#include "ce/dialog.h"
#include "ce/errors.h"

namespace {

struct ErrorText {
    DWORD code;
    std::u16string_view text;
};

// Find scans from the top, so the order of entries matters only for a code listed twice, where the
// first would win. The views point at string literals, which live as long as the program, so a
// pointer returned by Find stays valid.
constexpr ErrorText kTexts[] = {
    {ERROR_SUCCESS, u"The operation completed."},
    {ERROR_INVALID_FUNCTION, u"The function is not valid here."},
    {ERROR_FILE_NOT_FOUND, u"The file cannot be found."},
    {ERROR_PATH_NOT_FOUND, u"The folder cannot be found."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is not valid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory to complete the operation."},
    {ERROR_OUTOFMEMORY, u"The device is out of memory."},
    {ERROR_NO_MORE_FILES, u"There are no more files."},
    {ERROR_WRITE_FAULT, u"The device could not write."},
    {ERROR_READ_FAULT, u"The device could not read."},
    {ERROR_SHARING_VIOLATION, u"The file is in use by another program."},
    {ERROR_HANDLE_EOF, u"The end of the file has been reached."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_FILE_EXISTS, u"The file already exists."},
    {ERROR_INVALID_PARAMETER, u"A parameter is not valid."},
    {ERROR_MR_MID_NOT_FOUND, u"There is no text for this message number."},
    {ERROR_INSUFFICIENT_BUFFER, u"The buffer is too small for the data."},
    {ERROR_INVALID_NAME, u"The file name or folder name is not valid."},
    {ERROR_MOD_NOT_FOUND, u"The module cannot be found."},
    {ERROR_PROC_NOT_FOUND, u"The procedure cannot be found in the module."},
    {ERROR_DIR_NOT_EMPTY, u"The folder is not empty."},
    {ERROR_ALREADY_EXISTS, u"The item already exists."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_NO_MORE_ITEMS, u"There are no more items."},
    {ERROR_CANTOPEN, u"The registry key cannot be opened."},
    {ERROR_CANTREAD, u"The registry key cannot be read."},
    {ERROR_CANTWRITE, u"The registry key cannot be written."},
    {ERROR_REGISTRY_CORRUPT, u"The registry is damaged."},
    {ERROR_KEY_DELETED, u"The registry key has been deleted."},
    {ERROR_INVALID_WINDOW_HANDLE, u"The window handle is not valid."},
    {ERROR_INVALID_MENU_HANDLE, u"The menu handle is not valid."},
    {ERROR_CLASS_ALREADY_EXISTS, u"The window class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, u"The window class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, u"The window class still has windows."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, u"The resource data cannot be found."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, u"The resource type cannot be found."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, u"The resource name cannot be found."},
};

// A code in the platform's result form (0x8007xxxx) has the text of its error code.
DWORD ErrorCodeOf(DWORD code) {
    // 0x80070005 becomes 5, the code of ERROR_ACCESS_DENIED. A code with any other upper half is
    // looked up unchanged.
    return (code & 0xFFFF0000u) == 0x80070000u ? (code & 0xFFFFu) : code;
}

const std::u16string_view* Find(DWORD code) {
    code = ErrorCodeOf(code);
    for (const ErrorText& t : kTexts) {
        if (t.code == code) {
            return &t.text;
        }
    }
    return nullptr;
}

// Blocks handed out by FormatMessageW; LocalFree takes only these.
std::set<void*>& Blocks() {
    // FormatMessageW adds a block here and LocalFree removes it, so a pointer from elsewhere is
    // recognised without being read.
    static std::set<void*> blocks;
    return blocks;
}

}  // namespace

// Returns the length without the terminating zero, or 0 with the last error set. The source,
// language and argument parameters are ignored, so the text is copied as it stands in the table.
DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                     void*) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string_view* text = Find(messageId);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    const auto length = static_cast<DWORD>(text->size());
    // With this flag `buffer` is really the address of the caller's pointer, and `size` is a
    // minimum for the block rather than a limit. The caller owns the block and returns it through
    // LocalFree.
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // "Access is denied." has 17 units, so a size of 0 gives 18 units and a size of 64 gives
        // 64.
        const std::size_t units = std::max<std::size_t>(length + 1, size);
        auto* block = static_cast<WCHAR*>(std::calloc(units, sizeof(WCHAR)));
        if (!block) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // No terminator is written here because calloc has already zeroed the unit after the text.
        text->copy(block, length);
        Blocks().insert(block);
        *reinterpret_cast<LPWSTR*>(buffer) = block;
        return length;
    }
    // The terminator must fit too: a text of 17 units needs a size of 18. Nothing is copied when
    // it does not fit.
    if (size < length + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text->copy(buffer, length);
    buffer[length] = 0;
    return length;
}

// Null means success and the handle itself means failure, so freeing null succeeds without doing
// anything.
HLOCAL LocalFree(HLOCAL memory) {
    if (!memory) {
        return nullptr;
    }
    // The entry goes before the memory does, so freeing the block again finds no entry and fails
    // instead of reaching std::free.
    if (Blocks().erase(memory) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    std::free(memory);
    return nullptr;
}
