// Modules: the program itself and the built-in libraries the device provides, which
// LoadLibraryW finds by file name.
#pragma once

#include <string>
#include <vector>

#include "ce/resources.h"

namespace ce::res {

struct ModuleExport {
    WORD ordinal;      // 0: exported by name only
    std::string name;  // empty: exported by ordinal only
    FARPROC proc;
};

// Makes a library available to LoadLibraryW under `fileName` (e.g. u"Htmlview.dll", matched
// without case and without a folder). Registering a name again replaces its exports.
void RegisterBuiltinModule(std::u16string fileName, std::vector<ModuleExport> exports);

// The program's own module handle (what GetModuleHandleW(nullptr) answers).
HMODULE ProgramModule();

enum class ModuleKind { None, Program, Builtin };
// What `module` is; a null handle counts as the program.
ModuleKind KindOf(HMODULE module);

}  // namespace ce::res
