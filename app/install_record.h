// The installation record both builds ask the device's installer for: the registry key whose
// value "InstallDir" names the installed folder, and that folder on the handheld.
#pragma once

#include <string_view>

#include "records/registry_paths.h"

namespace app {

inline constexpr char16_t kInstallRecordKey[] =
    u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis\\InstallDir";
inline constexpr char16_t kInstallFolder[] = u"\\Program Files\\Fortalis";

// The preferences find the shared skins folder through this record under the program's own key.
static_assert(std::u16string_view(kInstallRecordKey).starts_with(records::kRegistryRoot));

}  // namespace app
