// Reads PNG files into straight 8-bit RGBA pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rescomp {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes per pixel, row after row from the top
};

bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error);

}  // namespace rescomp
