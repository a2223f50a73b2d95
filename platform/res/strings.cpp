// LoadStringW over the string bundles of the resource table.
#include <algorithm>
#include <string_view>

#include "ce/errors.h"
#include "ce/resources.h"
#include "res/formats.h"
#include "res/resource_table.h"

namespace {

// Points `text` at string `id` in the table (NUL-terminated there); false when the bundle or
// the slot is missing or damaged.
bool FindString(HINSTANCE instance, UINT id, std::u16string_view& text) {
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    const ce::res::ResourceEntry* bundle = ce::res::FindEntry(
        instance, MAKEINTRESOURCEW(ce::res::format::StringBundleId(id)), RT_STRING);
    if (!bundle) {
        return false;
    }
    // Bundles are stored as char16_t units; each slot is length, units, terminator.
    const auto* units = static_cast<const char16_t*>(bundle->data);
    const std::size_t count = bundle->size / sizeof(char16_t);
    std::size_t pos = 0;
    for (UINT slot = 0; slot < (id % ce::res::format::kStringsPerBundle); ++slot) {
        if (pos >= count) {
            break;
        }
        pos += 2 + units[pos];
    }
    if (pos + 1 >= count || units[pos] > count - pos - 2 || units[pos] == 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    text = std::u16string_view(units + pos + 1, units[pos]);
    return true;
}

}  // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string_view text;
    const bool found = FindString(instance, id, text);
    if (bufferMax == 0) {
        // The caller gets a read-only pointer into the table (null when there is no string).
        *reinterpret_cast<LPCWSTR*>(buffer) = found ? text.data() : nullptr;
        return static_cast<int>(text.size());
    }
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(bufferMax - 1));
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
