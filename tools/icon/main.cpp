// Draws the program icon for the desktop into an icon theme folder: a PNG at each size the
// desktop asks for and one SVG that scales to any other.
//   desktop_icon <folder> <name>   (writes <folder>/<size>x<size>/apps/<name>.png and
//                                   <folder>/scalable/apps/<name>.svg)
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "program_art.h"

namespace {

constexpr int kPngSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kSvgSize = 256;

// Draws the icon s × s on `surface` (an image for a PNG, else an SVG) and writes it out.
bool Draw(cairo_surface_t* surface, int s, const std::filesystem::path& path) {
    cairo_t* cr = cairo_create(surface);
    art::ProgramIcon(cr, s);
    cairo_destroy(cr);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        status = cairo_surface_write_to_png(surface, path.c_str());
    } else {
        cairo_surface_finish(surface);  // the SVG is written out here
        status = cairo_surface_status(surface);
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "desktop_icon: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

std::filesystem::path Folder(const std::filesystem::path& theme, const std::string& size) {
    const std::filesystem::path folder = theme / size / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: desktop_icon <folder> <name>\n", stderr);
        return 2;
    }
    const std::filesystem::path theme = argv[1];
    const std::string name = argv[2];
    bool ok = true;
    for (int s : kPngSizes) {
        const std::string size = std::to_string(s) + "x" + std::to_string(s);
        ok &= Draw(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s, s), s,
                   Folder(theme, size) / (name + ".png"));
    }
    const std::filesystem::path svg = Folder(theme, "scalable") / (name + ".svg");
    ok &= Draw(cairo_svg_surface_create(svg.c_str(), kSvgSize, kSvgSize), kSvgSize, svg);
    return ok ? 0 : 1;
}
