// Reading and writing 24-bit PNG files of 0x00RRGGBB pictures, for comparing renderings with
// stored ones.
#pragma once

#include <cstdint>
#include <filesystem>

#include "gdi/surface.h"

namespace gdi_test {

bool ReadPng(const std::filesystem::path& path, ce::gdi::Surface& picture);
bool WritePng(const std::filesystem::path& path, const ce::gdi::Surface& picture);

}  // namespace gdi_test
