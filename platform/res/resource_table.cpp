/*
 * Looks up the program's compiled resources by type and name and hands them out through the Win32
 * resource calls. A generated table registers itself once, and FindEntry walks it in order, so the
 * first match wins. FindResourceW turns the entry into a handle that holds its index, and
 * LoadResource and SizeofResource turn that handle back into the entry. No bytes are copied on the
 * way: the pointer a caller receives points into the table itself.
 */
#include "res/resource_table.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ce/errors.h"
#include "ce/resources.h"
#include "core/handle_table.h"
#include "res/modules.h"
#include "res/text_compare.h"

namespace ce::res {
namespace {

// Constant-initialised, so a table registering from its static initialiser always finds it.
const ResourceTable* registeredTable = nullptr;

// A type or name as the caller gave it: an integer, or a text ("#123" counts as 123).
struct Key {
    // Set when the key is an integer; Matches then ignores the text.
    std::optional<WORD> id;
    std::u16string_view text;
};

// Six characters is the longest integer form, a # and five digits. "#123" gives id 123, while
// "#70000" exceeds 0xFFFF and "#12a" has a non-digit, so both stay texts. A text key is a view
// into the caller's string and must not outlive it.
Key KeyOf(LPCWSTR value) {
    if (IS_INTRESOURCE(value)) {
        return {static_cast<WORD>(reinterpret_cast<std::uintptr_t>(value)), {}};
    }
    std::u16string_view text(value);
    if (text.size() > 1 && text.size() <= 6 && text[0] == u'#') {
        unsigned number = 0;
        bool digits = true;
        for (char16_t c : text.substr(1)) {
            digits = digits && c >= u'0' && c <= u'9';
            number = number * 10 + static_cast<unsigned>(c - u'0');
        }
        if (digits && number <= 0xFFFF) {
            return {static_cast<WORD>(number), {}};
        }
    }
    return {std::nullopt, text};
}

// An integer key matches only entries without a text, so the unused id field of a text entry
// cannot match by accident.
bool Matches(const Key& key, WORD id, const char16_t* text) {
    if (key.id) {
        return text == nullptr && id == *key.id;
    }
    return text != nullptr && EqualsNoCase(key.text, text);
}

// Each entry's HRSRC, made on first use; the handle holds the entry's index.
struct ResourceRef {
    std::size_t index;
};
using ResourceRefTable = core::HandleTable<ResourceRef, core::HandleKind::Resource>;

ResourceRefTable& Refs() {
    static ResourceRefTable table;
    return table;
}
// The handle made for each entry, at the entry's index; 0 means none has been made yet.
std::vector<std::uintptr_t>& RefOfEntry() {
    static std::vector<std::uintptr_t> refs;
    return refs;
}

// The entry must point into the registered table, because its index is its distance from the first
// entry. Finding the same entry again gives the same handle.
HRSRC RefFor(const ResourceEntry* entry) {
    const std::size_t index = static_cast<std::size_t>(entry - ProgramResources().data());
    std::vector<std::uintptr_t>& refs = RefOfEntry();
    if (refs.size() <= index) {
        refs.resize(ProgramResources().size(), 0);
    }
    if (refs[index] == 0) {
        refs[index] = Refs().Insert(std::make_unique<ResourceRef>(ResourceRef{index}));
    }
    return core::ToHandle<HRSRC>(refs[index]);
}

// Null for an unknown handle or a module other than the program; a null module passes, since
// KindOf counts it as the program.
const ResourceEntry* EntryOf(HMODULE module, HRSRC resource) {
    const ResourceRef* ref = Refs().Find(resource);
    if (!ref || KindOf(module) != ModuleKind::Program) {
        return nullptr;
    }
    return &ProgramResources()[ref->index];
}

}  // namespace

// Keeps only the address, so the table must outlive every lookup.
bool RegisterResourceTable(const ResourceTable& table) {
    if (registeredTable != nullptr) {
        std::fputs("patiora: a second resource table was linked and is ignored\n", stderr);
        return false;
    }
    registeredTable = &table;
    return true;
}

std::span<const ResourceEntry> ProgramResources() {
    if (registeredTable == nullptr) {
        return {};
    }
    return {registeredTable->entries, registeredTable->count};
}

const ResourceEntry* FindEntry(HMODULE module, LPCWSTR name, LPCWSTR type) {
    switch (KindOf(module)) {
        case ModuleKind::None:
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        case ModuleKind::Builtin:
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return nullptr;
        case ModuleKind::Program:
            break;
    }
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const Key typeKey = KeyOf(type);
    const Key nameKey = KeyOf(name);
    // Tells a missing type from a missing name within a known type when the last error is chosen.
    bool typeSeen = false;
    for (const ResourceEntry& entry : ProgramResources()) {
        if (!Matches(typeKey, entry.typeId, entry.typeText)) {
            continue;
        }
        typeSeen = true;
        if (Matches(nameKey, entry.nameId, entry.nameText)) {
            return &entry;
        }
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

}  // namespace ce::res

using namespace ce::res;

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    const ResourceEntry* entry = FindEntry(module, name, type);
    return entry ? RefFor(entry) : nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const ResourceEntry* entry = EntryOf(module, resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The table is read-only; callers only read through LockResource's pointer.
    return const_cast<void*>(entry->data);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const ResourceEntry* entry = EntryOf(module, resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(entry->size);
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

// LoadResource allocates nothing, so there is nothing to give back.
BOOL FreeResource(HGLOBAL) {
    return TRUE;
}
