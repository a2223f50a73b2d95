// Draws the program's user-interface pictures (menu icon strips, About logo, program icon) as
// PNG files at each screen class's size. Run by hand when the artwork changes:
//   ui_art <folder>        (writes into resources/ui/art)
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "program_art.h"

namespace {

using namespace art;

// A question mark whose dot sits at (cx, bottom); s is its height.
void QuestionMark(cairo_t* cr, double cx, double top, double s, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double r = s * 0.24;
    cairo_new_path(cr);
    cairo_arc(cr, cx, top + r, r, kPi * 1.05, kPi * 2.3);
    cairo_line_to(cr, cx, top + s * 0.68);
    cairo_stroke(cr);
    cairo_arc(cr, cx, top + s * 0.92, width * 0.62, 0, 2 * kPi);
    cairo_fill(cr);
}

// The four menu icons, each u × u, side by side: undo, next move, help, menu.
void MenuIcons(cairo_t* cr, double u) {
    const double line = u / 8;
    // 0: a curved arrow turning back to the left.
    cairo_save(cr);
    Colour(cr, kBlue);
    cairo_set_line_width(cr, line * 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_arc(cr, u * 0.55, u * 0.58, u * 0.28, -kPi / 2, kPi * 0.75);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, u * 0.12, u * 0.30);
    cairo_line_to(cr, u * 0.56, u * 0.06);
    cairo_line_to(cr, u * 0.56, u * 0.54);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);

    // 1: a card with a question mark.
    cairo_save(cr);
    cairo_translate(cr, u, 0);
    Card(cr, u * 0.16, u * 0.06, u * 0.68, u * 0.88, line * 0.8);
    Colour(cr, kBlue);
    QuestionMark(cr, u * 0.5, u * 0.2, u * 0.6, line * 1.1);
    cairo_restore(cr);

    // 2: a question mark in a circle.
    cairo_save(cr);
    cairo_translate(cr, 2 * u, 0);
    Colour(cr, kBlue);
    cairo_arc(cr, u / 2, u / 2, u * 0.46, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    QuestionMark(cr, u * 0.5, u * 0.2, u * 0.6, line * 1.1);
    cairo_restore(cr);

    // 3: an upward triangle.
    cairo_save(cr);
    cairo_translate(cr, 3 * u, 0);
    Colour(cr, kInk);
    cairo_new_path(cr);
    cairo_move_to(cr, u * 0.5, u * 0.22);
    cairo_line_to(cr, u * 0.9, u * 0.78);
    cairo_line_to(cr, u * 0.1, u * 0.78);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The About logo: three fanned cards on a green baize disc, s × s.
void Logo(cairo_t* cr, double s) {
    Colour(cr, kGreen);
    cairo_arc(cr, s / 2, s / 2, s * 0.48, 0, 2 * kPi);
    cairo_fill(cr);
    const double w = s * 0.34, h = s * 0.48, line = s / 48;
    const double angles[] = {-0.42, 0.0, 0.42};
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, s / 2, s * 0.78);
        cairo_rotate(cr, angles[i]);
        const double top = -h - s * 0.08;
        Card(cr, -w / 2, top, w, h, line);
        // The fan leaves each card's top-left corner in view: the suit sits there, and the
        // front card shows a large one in its middle too.
        const bool red = i == 1;
        Colour(cr, red ? kRed : kInk);
        auto pip = red ? Heart : Spade;
        pip(cr, -w * 0.27, top + h * 0.17, w * 0.26);
        if (i == 2) {
            pip(cr, 0, top + h / 2, w * 0.55);
        }
        cairo_restore(cr);
    }
}

template <class Draw>
bool Write(const std::string& path, int width, int height, Draw draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) {
        std::fprintf(stderr, "ui_art: cannot write %s\n", path.c_str());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ui_art <folder>\n", stderr);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = true;
    for (int u : {16, 32}) {
        ok &= Write(dir + "menu_icons_" + std::to_string(u) + ".png", 4 * u, u,
                    [u](cairo_t* cr) { MenuIcons(cr, u); });
    }
    for (int s : {64, 128}) {
        ok &= Write(dir + "logo_" + std::to_string(s) + ".png", s, s,
                    [s](cairo_t* cr) { Logo(cr, s); });
    }
    for (int s : {16, 32, 64}) {
        ok &= Write(dir + "icon_" + std::to_string(s) + ".png", s, s,
                    [s](cairo_t* cr) { ProgramIcon(cr, s); });
    }
    return ok ? 0 : 1;
}
