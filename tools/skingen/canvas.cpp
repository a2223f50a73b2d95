#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace skingen {

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

skins::Picture Canvas::ToPicture(std::uint32_t keyPixel) {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    skins::Picture picture(width_, height_, keyPixel);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t alpha = argb >> 24;
            if (alpha < 128) {
                continue;
            }
            // Undo Cairo's premultiplication: a half-covered edge pixel takes its full colour.
            auto channel = [&](int shift) {
                const std::uint32_t c = (argb >> shift) & 0xFF;
                return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha);
            };
            std::uint32_t pixel = (channel(16) << 16) | (channel(8) << 8) | channel(0);
            // Neither the key nor its inverse (a highlighted card is drawn inverted with the
            // inverted key) may be part of the artwork.
            if (pixel == keyPixel || pixel == (keyPixel ^ 0xFFFFFF)) {
                pixel ^= 0x010000;
            }
            picture.At(x, y) = pixel;
        }
    }
    return picture;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void DrawFittedText(cairo_t* cr, const char* text, double x, double align, double top,
                    double maxWidth, double height) {
    DrawFittedTextPath(cr, text, x, align, top, maxWidth, height);
    if (height < 12) {
        // Strokes of a pixel or less fade to grey; a thin outline keeps small text dark.
        cairo_set_line_width(cr, 0.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void DrawFittedTextPath(cairo_t* cr, const char* text, double x, double align, double top,
                        double maxWidth, double height) {
    cairo_save(cr);
    // The sans J hooks far below the line, which a card's corner has no room for; the
    // monospaced one sits on it.
    const bool j = std::strcmp(text, "J") == 0;
    cairo_select_font_face(cr, j ? "DejaVu Sans Mono" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 100);
    // Texts are sized and placed by the capitals: the box holds a capital's height, and a Q's
    // tail or a J's hook reaches a little below it.
    cairo_text_extents_t caps;
    cairo_text_extents(cr, "H", &caps);
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text, &ink);
    if (caps.height <= 0 || ink.width <= 0) {
        cairo_restore(cr);
        return;
    }
    const double sy = height / caps.height;
    const double sx = std::min(sy, maxWidth / ink.width);
    // Whole-pixel placement keeps the ink's edges on pixel edges where the glyph allows.
    cairo_translate(cr, std::round(x - (ink.x_bearing + ink.width * align) * sx),
                    std::round(top - caps.y_bearing * sy));
    cairo_scale(cr, sx, sy);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text);
    cairo_restore(cr);
}

}  // namespace skingen
