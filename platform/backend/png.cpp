// Screens and surfaces as PNG files, for tests and their stored expectations.
#include <png.h>

#include "backend/host_file.h"
#include "device/headless.h"

namespace ce::headless {

// Writes the surface as an 8-bit RGB file without alpha, one row at a time. An empty surface is
// refused before the file is opened, so a file already there stays as it was.
bool SavePng(const gdi::Surface& surface, const std::filesystem::path& file) {
    if (surface.width <= 0 || surface.height <= 0) {
        return false;
    }
    const backend::HostFile f = backend::OpenHostFile(file, "wb");
    if (!f) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // png_destroy_write_struct does nothing with a null png, so one branch serves both failed
    // allocations.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
    // libpng reports errors from the calls below by jumping back here. The row buffer is made
    // before this point, so the return still frees it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width),
                 static_cast<png_uint_32>(surface.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height; ++y) {
        const std::uint32_t* src = surface.Row(y);
        for (int x = 0; x < surface.width; ++x) {
            // A pixel 0x00123456 is stored as the bytes 0x12, 0x34, 0x56; the top byte is dropped.
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool LoadPng(const std::filesystem::path& file, gdi::Surface& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return false;
    }
    // Set before the size is taken: it makes libpng convert to three bytes per pixel, and
    // PNG_IMAGE_SIZE counts by it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Reached only after a full decode, so a failed load leaves `out` untouched.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        out.pixels[i] = (std::uint32_t{bytes[3 * i]} << 16) |
                        (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    }
    return true;
}

}  // namespace ce::headless
