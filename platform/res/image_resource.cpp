/*
 * Decodes compiled images and icon groups, and picks the group member for a wanted size. Both
 * parsers read the header, compare the bytes left with the size it implies, and only then read the
 * rest.
 */
#include "res/image_resource.h"

#include "bytes/byte_io.h"
#include "res/formats.h"

namespace ce::res {
namespace {
// Larger images are refused: nothing the program shows comes near it.
constexpr std::uint32_t kMaxSide = 4096;
}  // namespace

std::optional<ImagePixels> ParseImage(std::span<const unsigned char> bytes) {
    byte_io::ByteReader reader(bytes);
    const std::uint32_t width = reader.U32();
    const std::uint32_t height = reader.U32();
    // Limiting the sides first keeps the product small, at most 4096 × 4096 × 4 = 67108864. A 2 ×
    // 3 image must leave exactly 24 bytes.
    if (!reader.Ok() || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        reader.Remaining() != static_cast<std::size_t>(width) * height * 4) {
        return std::nullopt;
    }
    ImagePixels image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : image.pixels) {
        pixel = reader.U32();
    }
    return image;
}

std::optional<std::vector<IconGroupImage>> ParseIconGroup(std::span<const unsigned char> bytes) {
    byte_io::ByteReader reader(bytes);
    const std::size_t count = reader.U16();
    // Each member takes three 16-bit words. Refusing an empty group here meets the precondition of
    // ChooseIconImage.
    if (!reader.Ok() || count == 0 || reader.Remaining() != count * 6) {
        return std::nullopt;
    }
    std::vector<IconGroupImage> group;
    for (std::size_t i = 0; i < count; ++i) {
        IconGroupImage image{};
        image.width = reader.U16();
        image.height = reader.U16();
        image.iconId = reader.U16();
        group.push_back(image);
    }
    return group;
}

// The result refers into `group` and is valid only while that vector stays alive and unchanged.
const IconGroupImage& ChooseIconImage(const std::vector<IconGroupImage>& group, int cx, int cy) {
    const IconGroupImage* best = nullptr;
    for (const IconGroupImage& image : group) {
        // Both sides must be large enough, but only the width ranks. Square sizes 16, 32 and 48
        // asked for 20 × 20 give 32.
        if (image.width >= cx && image.height >= cy && (!best || image.width < best->width)) {
            best = &image;
        }
    }
    if (best) {
        return *best;
    }
    best = &group.front();
    for (const IconGroupImage& image : group) {
        if (image.width > best->width) {
            best = &image;
        }
    }
    return *best;
}

}  // namespace ce::res
