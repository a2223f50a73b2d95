// A Cairo drawing surface for one card picture, and its conversion to a colour-keyed picture.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "skins/picture.h"

namespace skingen {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

constexpr Rgb Rgb8(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void SetColor(Rgb c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

    // Every pixel at least half covered becomes opaque in its own colour, every other pixel the
    // key: anti-aliasing stays inside the shape and no edge pixel mixes with the key. A drawn
    // pixel that happens to equal the key or its inverse is moved off it by one step of red.
    skins::Picture ToPicture(std::uint32_t keyPixel);

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Paths, added to the current path of `cr`.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// Draws `text` in bold condensed type so that its ink fills a box of height `height` (narrowed
// when wider than `maxWidth`) with its ink's top at `top`. `align` places the ink across:
// 0 puts its left edge at `x`, 0.5 its centre, 1 its right edge.
void DrawFittedText(cairo_t* cr, const char* text, double x, double align, double top,
                    double maxWidth, double height);
// The same text added to the current path, for the caller to fill or stroke.
void DrawFittedTextPath(cairo_t* cr, const char* text, double x, double align, double top,
                        double maxWidth, double height);

}  // namespace skingen
