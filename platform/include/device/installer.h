// The device's installer, played by the launcher on a device that has no install record.
#pragma once

#include <filesystem>
#include <vector>

#include "device/program.h"

namespace ce::backend {

// The handheld folder the default skins go to: beside the installation folder, in
// "Shared Data\Skins" (so "\Program Files\X" gives "\Program Files\Shared Data\Skins").
std::u16string SharedSkinsFolder(std::u16string_view installDir);

// When the registry has no install record for the program, writes it and copies the default
// skins of the device's screen class (files "*_<screen width>.skn") from the first of
// `skinSources` that exists. Answers false, with a line on standard error, when that fails.
bool InstallIfNeeded(const device::ProgramInfo& program,
                     const std::vector<std::filesystem::path>& skinSources);

// Where the build or the installed tree keeps the default skins, seen from the executable.
std::vector<std::filesystem::path> DefaultSkinSources(const std::filesystem::path& executable);

}  // namespace ce::backend
