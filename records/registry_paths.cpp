/*
 * Builds registry paths and key names as plain UTF-16 strings without touching the registry. The
 * edition name completes the base path, and a game's record path is built on top of that.
 */
#include "records/registry_paths.h"

#include "resources/ids.h"
#include "util/string_table.h"

namespace records {

std::u16string RegistryBasePath(std::u16string_view editionName) {
    std::u16string path(kRegistryRoot);
    // The root already ends in a backslash, so none is added here.
    path += editionName;
    return path;
}

std::u16string LoadRegistryBasePath(HINSTANCE instance) {
    util::SharedStringW edition;
    util::LoadFromStringTable(edition, instance, resource_ids::IDS_EDITION_NAME);
    return RegistryBasePath(edition.View());
}

std::u16string GameKeyName(std::string_view definitionName) {
    std::u16string name;
    name.reserve(definitionName.size());
    for (const char ch : definitionName) {
        // Byte 0xE9 loses its top bit and becomes 0x69, the letter i, so different names can give
        // the same key.
        name += static_cast<char16_t>(static_cast<unsigned char>(ch) & 0x7F);
    }
    return name;
}

std::u16string GameRecordPath(std::u16string_view basePath, std::u16string_view group,
                              std::u16string_view gameName) {
    std::u16string path(basePath);
    path += u'\\';
    path += group;
    path += u'\\';
    path += gameName;
    return path;
}

}  // namespace records
