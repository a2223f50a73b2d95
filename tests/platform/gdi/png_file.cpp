/*
 * Converts between PNG files and surfaces of 0x00RRGGBB pixels through libpng's simplified API.
 * Both directions pass through a buffer of packed three-byte RGB rows, so the byte order in the
 * two loops has to stay the same. Failure is reported by returning false, and the reader touches
 * the surface only after the whole file has been decoded.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace gdi_test {

bool ReadPng(const std::filesystem::path& path, ce::gdi::Surface& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // Belongs between the two read calls: the first takes the size from the header, and both
    // PNG_IMAGE_SIZE and the second call depend on the format chosen here.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rows(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const png_byte* p = &rows[i * 3];
        picture.pixels[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    return true;
}

bool WritePng(const std::filesystem::path& path, const ce::gdi::Surface& picture) {
    std::vector<png_byte> rows(picture.pixels.size() * 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        rows[i * 3] = static_cast<png_byte>(picture.pixels[i] >> 16);
        rows[i * 3 + 1] = static_cast<png_byte>(picture.pixels[i] >> 8);
        rows[i * 3 + 2] = static_cast<png_byte>(picture.pixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr) != 0;
}

}  // namespace gdi_test
