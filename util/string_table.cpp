#include "util/string_table.h"

#include "ce/resources.h"

namespace util {

int LoadFromStringTable(SharedStringW& text, HINSTANCE instance, UINT id) {
    // A zero-sized buffer receives a pointer to the table's own (unterminated) text.
    const WCHAR* chars = nullptr;
    const int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&chars), 0);
    if (length <= 0 || !chars) {
        text.Release();
        return 0;
    }
    text = SharedStringW(chars, static_cast<std::size_t>(length));
    return length;
}

}  // namespace util
