/*
 * Turns accelerator resources into tables of entries and hands them out as handles. A load finds
 * the resource, returns the handle made for it earlier if that table still lives, and otherwise
 * parses the bytes into a new table. The handle table owns the entries, while a map from resource
 * to handle number lets loads share them. FindAccelerators gives a borrowed pointer, valid until
 * the table is destroyed.
 */
#include "res/accelerators.h"

#include <map>
#include <memory>

#include "bytes/byte_io.h"
#include "ce/errors.h"
#include "ce/resources.h"
#include "core/handle_table.h"
#include "res/formats.h"
#include "res/resource_table.h"

namespace ce::res {
namespace {

using Entries = std::vector<AcceleratorEntry>;
using AcceleratorTable = core::HandleTable<Entries, core::HandleKind::Accelerator>;

AcceleratorTable& Tables() {
    static AcceleratorTable table;
    return table;
}

// A table loaded from a resource is shared by every load of it, as on the device.
std::map<const ResourceEntry*, std::uintptr_t>& Loaded() {
    static std::map<const ResourceEntry*, std::uintptr_t> loaded;
    return loaded;
}

}  // namespace

const std::vector<AcceleratorEntry>* FindAccelerators(HACCEL table) {
    return Tables().Find(table);
}

}  // namespace ce::res

using namespace ce::res;

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
    const ResourceEntry* entry = FindEntry(instance, name, RT_ACCELERATOR);
    if (!entry) {
        return nullptr;
    }
    // Destroying a table leaves its number in the map, so Find must confirm it is live; if not,
    // the resource is parsed again and the number replaced.
    if (auto it = Loaded().find(entry); it != Loaded().end() && Tables().Find(it->second)) {
        return ce::core::ToHandle<HACCEL>(it->second);
    }
    // Refuses empty data and a cut-off last entry before anything is parsed.
    if (entry->size == 0 || entry->size % ce::res::format::kAcceleratorEntryBytes != 0) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto entries = std::make_unique<std::vector<AcceleratorEntry>>();
    byte_io::ByteReader reader(EntryBytes(*entry));
    // The data's size ends the loop, not a flag in the entries. Each pass reads four 16-bit
    // fields, so 24 bytes give three entries.
    while (!reader.AtEnd() && reader.Ok()) {
        AcceleratorEntry accel{};
        accel.flags = static_cast<BYTE>(reader.U16());
        accel.key = reader.U16();
        accel.command = reader.U16();
        reader.U16();  // padding
        entries->push_back(accel);
    }
    const std::uintptr_t handle = Tables().Insert(std::move(entries));
    Loaded()[entry] = handle;
    return ce::core::ToHandle<HACCEL>(handle);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    if (!Tables().Erase(table)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
