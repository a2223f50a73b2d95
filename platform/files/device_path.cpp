/*
 * Turns a handheld path into a host path that stays under the device's root. SplitDevicePath first
 * reduces the text to plain names, and ResolveDevicePath then walks them down from RealRoot,
 * asking FindEntry for the host spelling of each. When an entry is a link, the walk continues from
 * its canonical target, and only if IsInsideRoot accepts that target. The folder in hand is
 * therefore link-free at each step, which the component-wise root test depends on. No state is
 * kept between calls, so each resolution sees the disk as it is at that moment.
 */
#include "files/device_path.h"

#include "ce/errors.h"
#include "core/utf8.h"
#include "device/device.h"
#include "files/case_fold.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace ce::files {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char16_t u) {
    return u == u'\\' || u == u'/';
}

}  // namespace

// Works on the text alone, before links are looked at, so "link\.." is the folder holding the
// link. Parts are appended without clearing the vector, so pass an empty one; after a false return
// it still holds the parts read so far. "\A\.\B\..\c" gives A, c.
bool SplitDevicePath(std::u16string_view path, std::vector<std::u16string>& parts) {
    std::size_t start = 0;
    // An end equal to the size still yields a last part; start then becomes size + 1 and the loop
    // stops.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        const std::u16string_view part = path.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != u".") {
            if (!IsValidName(part, false)) {
                return false;
            }
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return true;
}

bool IsInsideRoot(const fs::path& real, const fs::path& root) {
    // Compares whole components, not characters: /data/dev2 is not inside /data/dev. A path
    // shorter than the root fails too, because the root's components are not used up.
    return std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first == root.end();
}

fs::path RealRoot() {
    const fs::path root = device::FileSystemRoot();
    std::error_code ec;
    fs::create_directories(root, ec);
    // Overwrites the error of the creation step, so only a root that cannot be resolved gives an
    // empty path.
    fs::path real = fs::canonical(root, ec);
    return ec ? fs::path() : real;
}

// Accepts an empty name and does not look for separators; callers split the path first.
bool IsValidName(std::u16string_view name, bool allowWildcards) {
    for (char16_t u : name) {
        if (u < 0x20 || u == 0x7F) {
            return false;
        }
        switch (u) {
            case u'<':
            case u'>':
            case u':':
            case u'"':
            case u'|':
                return false;
            case u'*':
            case u'?':
                if (!allowWildcards) {
                    return false;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

std::optional<std::string> FindEntry(const fs::path& folder, std::u16string_view name) {
    std::string utf8;
    if (!core::ToUtf8Exact(name, utf8)) {
        return std::nullopt;
    }
    std::error_code ec;
    // Tests the entry itself without following it, so a link whose target is gone is still found
    // here and judged by ResolveDevicePath.
    if (fs::exists(fs::symlink_status(folder / utf8, ec))) {
        return utf8;
    }
    std::optional<std::string> best;
    std::u16string candidate;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entryName = it->path().filename().string();
        // Folder order is unspecified, so the smallest spelling is kept to give a stable answer:
        // for "readme", "README" wins over "Readme".
        if (core::FromUtf8Exact(entryName, candidate) && text::EqualIgnoringCase(candidate, name) &&
            (!best || entryName < *best)) {
            best = std::move(entryName);
        }
    }
    return best;
}

ResolvedPath ResolveDevicePath(std::u16string_view path) {
    ResolvedPath resolved;
    std::vector<std::u16string> parts;
    if (!SplitDevicePath(path, parts)) {
        resolved.error = ERROR_INVALID_NAME;
        return resolved;
    }
    const fs::path root = RealRoot();
    if (root.empty()) {
        resolved.error = ERROR_PATH_NOT_FOUND;
        return resolved;
    }
    fs::path folder = root;  // always real: the root, or a checked link target
    // Set before the walk so that a path without parts answers with the root. It stays true on the
    // error returns, so callers must test error first.
    resolved.exists = true;
    resolved.entry = resolved.target = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const std::optional<std::string> name = FindEntry(folder, parts[i]);
        if (!name) {
            std::string utf8;
            // FindEntry gives the same empty answer for an absent name and one with no UTF-8 form;
            // converting again tells them apart.
            if (!core::ToUtf8Exact(parts[i], utf8)) {
                resolved.error = ERROR_INVALID_NAME;
            } else if (!last) {
                resolved.error = ERROR_PATH_NOT_FOUND;
            } else {
                resolved.exists = false;
                resolved.entry = resolved.target = folder / utf8;
            }
            return resolved;
        }
        const fs::path entry = folder / *name;
        fs::path target = entry;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(entry, ec))) {
            target = fs::canonical(entry, ec);
            if (ec || !IsInsideRoot(target, root)) {
                // A link out of the device, or to nothing: the device cannot use it.
                resolved.error = ERROR_ACCESS_DENIED;
                return resolved;
            }
        }
        if (!last) {
            if (!fs::is_directory(target, ec)) {
                resolved.error = ERROR_PATH_NOT_FOUND;
                return resolved;
            }
            // Descending into the target rather than the link keeps folder link-free for the next
            // part.
            folder = target;
        } else {
            resolved.entry = entry;
            resolved.target = target;
        }
    }
    return resolved;
}

}  // namespace ce::files
