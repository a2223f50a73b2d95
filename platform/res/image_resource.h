// Bitmaps (RT_BITMAP) and icon images (RT_ICON, RT_GROUP_ICON) as compiled into the table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ce::res {

struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row after row from the top
};

// A compiled bitmap or icon image; nullopt when the size disagrees with the dimensions.
std::optional<ImagePixels> ParseImage(std::span<const unsigned char> bytes);

struct IconGroupImage {
    int width;
    int height;
    std::uint16_t iconId;  // the RT_ICON resource holding it
};

std::optional<std::vector<IconGroupImage>> ParseIconGroup(std::span<const unsigned char> bytes);

// The image of a group that best fits cx × cy: the smallest at least that wide, else the
// largest. The group must not be empty.
const IconGroupImage& ChooseIconImage(const std::vector<IconGroupImage>& group, int cx, int cy);

}  // namespace ce::res
