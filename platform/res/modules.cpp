/*
 * Answers the library calls from a list of built-in modules instead of files on disk.
 * RegisterBuiltinModule fills the list, and a module must be in it before LoadLibraryW can
 * succeed. Loading puts a counted entry in the handle table, which GetModuleHandleW finds and
 * FreeLibrary counts down. GetProcAddressW goes from the handle through the file name back to the
 * registered exports. The program itself has an entry too, but stays outside the counting.
 */
#include "res/modules.h"

#include <memory>
#include <string_view>

#include "ce/errors.h"
#include "core/handle_table.h"
#include "res/text_compare.h"

namespace ce::res {
namespace {

struct BuiltinModule {
    std::u16string fileName;
    std::vector<ModuleExport> exports;
};

// Holds the built-in's name rather than a pointer to it, because a later registration can move the
// elements of that vector.
struct LoadedModule {
    bool program = false;
    std::u16string fileName;  // the built-in's key in the registry of built-ins
    // One for each successful LoadLibraryW not yet matched by FreeLibrary.
    int references = 0;
};

using ModuleTable = core::HandleTable<LoadedModule, core::HandleKind::Module>;

ModuleTable& Modules() {
    static ModuleTable table;
    return table;
}

std::vector<BuiltinModule>& Builtins() {
    static std::vector<BuiltinModule> builtins;
    return builtins;
}

BuiltinModule* FindBuiltin(std::u16string_view fileName) {
    for (BuiltinModule& module : Builtins()) {
        if (EqualsNoCase(module.fileName, fileName)) {
            return &module;
        }
    }
    return nullptr;
}

// The file name a caller means: the last path component, with ".dll" when it has no extension.
std::u16string LibraryFileName(std::u16string_view path) {
    // Either slash ends a directory, so "\Windows\sample" becomes "sample.dll" while "sample.cpl"
    // keeps its extension.
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string name(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
    if (name.find(u'.') == std::u16string::npos) {
        name += u".dll";
    }
    return name;
}

// The handle of a built-in that is loaded now, or 0.
std::uintptr_t FindLoaded(std::u16string_view fileName) {
    std::uintptr_t found = 0;
    Modules().ForEach([&](std::uintptr_t handle, const LoadedModule& module) {
        // The program's entry has no file name and is passed over. LoadLibraryW reuses a loaded
        // entry, so at most one can match.
        if (!module.program && EqualsNoCase(module.fileName, fileName)) {
            found = handle;
        }
    });
    return found;
}

LoadedModule* FindModule(HMODULE module) {
    return Modules().Find(module);
}

}  // namespace

void RegisterBuiltinModule(std::u16string fileName, std::vector<ModuleExport> exports) {
    if (BuiltinModule* existing = FindBuiltin(fileName)) {
        // Registering a name again, in whatever case, replaces its exports. Handles already loaded
        // see the new list, since they reach it by name.
        existing->exports = std::move(exports);
        return;
    }
    Builtins().push_back({std::move(fileName), std::move(exports)});
}

HMODULE ProgramModule() {
    // The initialiser runs at the first call only, so the program keeps one handle for the whole
    // run.
    static const std::uintptr_t handle = [] {
        auto program = std::make_unique<LoadedModule>();
        program->program = true;
        return Modules().Insert(std::move(program));
    }();
    return core::ToHandle<HMODULE>(handle);
}

ModuleKind KindOf(HMODULE module) {
    // Null stands for the program, as it does in GetModuleHandleW.
    if (module == nullptr || module == ProgramModule()) {
        return ModuleKind::Program;
    }
    return FindModule(module) ? ModuleKind::Builtin : ModuleKind::None;
}

}  // namespace ce::res

using namespace ce::res;

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    if (moduleName == nullptr) {
        return ProgramModule();
    }
    // No reference is added here, so the caller owes no FreeLibrary for this handle.
    if (const std::uintptr_t handle = FindLoaded(LibraryFileName(moduleName))) {
        return ce::core::ToHandle<HMODULE>(handle);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
    if (fileName == nullptr || *fileName == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::u16string name = LibraryFileName(fileName);
    BuiltinModule* builtin = FindBuiltin(name);
    if (!builtin) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // A second load of the same built-in gets the same handle and only raises the count.
    std::uintptr_t handle = FindLoaded(builtin->fileName);
    if (!handle) {
        auto module = std::make_unique<LoadedModule>();
        module->fileName = builtin->fileName;
        handle = Modules().Insert(std::move(module));
    }
    // A new entry starts at 0, so this brings its first load to 1.
    ++Modules().Find(handle)->references;
    return ce::core::ToHandle<HMODULE>(handle);
}

BOOL FreeLibrary(HMODULE module) {
    LoadedModule* loaded = FindModule(module);
    // The program's handle is refused, which keeps its entry in the table for good.
    if (!loaded || loaded->program) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // After two loads the first call leaves the count at 1 and the handle valid; the second
    // removes the entry.
    if (--loaded->references == 0) {
        Modules().Erase(module);
    }
    return TRUE;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
    LoadedModule* loaded = FindModule(module);
    if (!loaded || procName == nullptr) {
        // When both arguments are bad, the handle's error is the one reported.
        SetLastError(loaded ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The program lists no exports, so any lookup in it ends in ERROR_PROC_NOT_FOUND.
    const BuiltinModule* builtin = loaded->program ? nullptr : FindBuiltin(loaded->fileName);
    if (builtin) {
        // An ordinal arrives as a small number in place of the pointer and must not be read as
        // text, so the choice is made before names are compared.
        const bool byOrdinal = IS_INTRESOURCE(procName);
        const WORD ordinal = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(procName));
        for (const ModuleExport& entry : builtin->exports) {
            // Ordinal 0 marks an export without one, which can be found by name only.
            const bool match = byOrdinal ? (entry.ordinal != 0 && entry.ordinal == ordinal)
                                         : EqualsAscii(procName, entry.name);
            if (match) {
                return entry.proc;
            }
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}
