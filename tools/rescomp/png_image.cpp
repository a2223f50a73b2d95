/*
 * Decodes a PNG with libpng's simplified API: the first call reads the header, whose size fixes
 * the buffer, and the second fills it.
 */
#include "png_image.h"

#include <png.h>

#include <cstring>

namespace rescomp {

bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        error = file.string() + ": " + png.message;
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE, which counts its channels: RGBA gives width
    // * height * 4 bytes.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = file.string() + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace rescomp
