// Handheld paths ("\Program Files\X\a.skn") resolved to host paths inside the device's file
// system (ce::device::FileSystemRoot()). Each part is matched without regard to case against what
// exists; ".." never climbs above the root and no link leads out of it.
#pragma once

#include "ce/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce::files {

struct ResolvedPath {
    DWORD error = 0;      // 0, ERROR_INVALID_NAME, ERROR_PATH_NOT_FOUND or ERROR_ACCESS_DENIED
    bool exists = false;  // the last part names an existing entry
    std::filesystem::path entry;   // the entry in its (real) folder; to create when missing
    std::filesystem::path target;  // where the entry leads: itself, or a link's target inside
};

// The parts of a handheld path, with "." dropped and ".." taking back the part before it (never
// more). False for a part that is not a valid name.
bool SplitDevicePath(std::u16string_view path, std::vector<std::u16string>& parts);

// Resolves a handheld path; '\' and '/' both separate parts. An empty path is the root.
ResolvedPath ResolveDevicePath(std::u16string_view path);

// The real (link-free) path of the device's file system root, created when missing; empty when
// it cannot be created.
std::filesystem::path RealRoot();

// Whether a real (link-free) path is the root or lies below it.
bool IsInsideRoot(const std::filesystem::path& real, const std::filesystem::path& root);

// Whether a name may be used in a path: no control characters and none of <>:"|, nor * and ?
// unless they are wildcards of a search pattern.
bool IsValidName(std::u16string_view name, bool allowWildcards);

// The name in the host folder that matches name without case: the exact spelling first,
// otherwise the first matching name in byte order.
std::optional<std::string> FindEntry(const std::filesystem::path& folder, std::u16string_view name);

}  // namespace ce::files
