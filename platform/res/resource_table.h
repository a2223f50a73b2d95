// The resource table compiled into the program, and the lookup behind FindResourceW.
// Generated tables (tools/rescomp) include this header and register themselves.
#pragma once

#include <cstddef>
#include <span>

#include "ce/types.h"

namespace ce::res {

// One resource. A type or name is either a small integer (`...Id`, text null) or a text
// (`...Text`, compared without case).
struct ResourceEntry {
    WORD typeId;
    const char16_t* typeText;
    WORD nameId;
    const char16_t* nameText;
    const void* data;
    std::size_t size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
};

// Makes `table` the program's resources. An executable links exactly one table; a second
// registration is refused with a line on standard error. Answers whether it was taken.
bool RegisterResourceTable(const ResourceTable& table);

// The registered table's entries (empty when none is linked).
std::span<const ResourceEntry> ProgramResources();

// The entry for (name, type) in `module`'s resources, or nullptr with the last error set:
// ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_DATA_NOT_FOUND
// (a module without resources) or ERROR_INVALID_HANDLE (no module).
const ResourceEntry* FindEntry(HMODULE module, LPCWSTR name, LPCWSTR type);

// The bytes of an entry.
inline std::span<const unsigned char> EntryBytes(const ResourceEntry& entry) {
    return {static_cast<const unsigned char*>(entry.data), entry.size};
}

}  // namespace ce::res
