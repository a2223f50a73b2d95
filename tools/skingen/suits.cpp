/*
 * Draws the suit symbols as filled cairo paths. FillSuit maps a unit square onto the wanted place
 * and size, picks a shape by suit number and restores the context afterwards. The shape functions
 * know only that unit square, with y running down, and fill with whatever source the caller has
 * set.
 */
#include "suits.h"

#include <cmath>

namespace skingen {

namespace {

// Every shape is drawn in a unit square; each part is filled on its own so that overlapping
// parts need no common winding.
void Circle(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path, cairo_arc would draw a line from the current point to the start of
    // the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Triangle(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Heart(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.98);
    cairo_curve_to(cr, 0.38, 0.8, 0.0, 0.6, 0.0, 0.32);
    cairo_curve_to(cr, 0.0, 0.12, 0.13, 0.02, 0.27, 0.02);
    cairo_curve_to(cr, 0.39, 0.02, 0.47, 0.1, 0.5, 0.2);
    cairo_curve_to(cr, 0.53, 0.1, 0.61, 0.02, 0.73, 0.02);
    cairo_curve_to(cr, 0.87, 0.02, 1.0, 0.12, 1.0, 0.32);
    cairo_curve_to(cr, 1.0, 0.6, 0.62, 0.8, 0.5, 0.98);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Diamond(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.0);
    cairo_curve_to(cr, 0.62, 0.2, 0.75, 0.35, 0.9, 0.5);
    cairo_curve_to(cr, 0.75, 0.65, 0.62, 0.8, 0.5, 1.0);
    cairo_curve_to(cr, 0.38, 0.8, 0.25, 0.65, 0.1, 0.5);
    cairo_curve_to(cr, 0.25, 0.35, 0.38, 0.2, 0.5, 0.0);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Spade(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.0);
    cairo_curve_to(cr, 0.62, 0.2, 1.0, 0.38, 1.0, 0.6);
    cairo_curve_to(cr, 1.0, 0.76, 0.88, 0.84, 0.75, 0.84);
    cairo_curve_to(cr, 0.64, 0.84, 0.56, 0.78, 0.5, 0.7);
    cairo_curve_to(cr, 0.44, 0.78, 0.36, 0.84, 0.25, 0.84);
    cairo_curve_to(cr, 0.12, 0.84, 0.0, 0.76, 0.0, 0.6);
    cairo_curve_to(cr, 0.0, 0.38, 0.38, 0.2, 0.5, 0.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The tip of the stem at 0.62 lies above the notch at 0.7, so no gap shows between them.
    Triangle(cr, 0.5, 0.62, 0.7, 1.0, 0.3, 1.0);
}

void Club(cairo_t* cr) {
    Circle(cr, 0.5, 0.26, 0.235);
    Circle(cr, 0.245, 0.6, 0.235);
    Circle(cr, 0.755, 0.6, 0.235);
    // Covers the hole left between the three leaves.
    Circle(cr, 0.5, 0.52, 0.14);
    Triangle(cr, 0.5, 0.5, 0.7, 1.0, 0.3, 1.0);
}

}  // namespace

void FillSuit(cairo_t* cr, int suit, double cx, double cy, double size) {
    cairo_save(cr);
    // Moved first and scaled second, so the offset counts in the caller's units: size 10 at (20,
    // 20) covers 15 to 25 both ways. A size of 0 would put the cairo context into an error state.
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size, size);
    switch (suit) {
        case kClubs:
            Club(cr);
            break;
        case kDiamonds:
            Diamond(cr);
            break;
        case kHearts:
            Heart(cr);
            break;
        // Takes kSpades and any number outside 0 to 2.
        default:
            Spade(cr);
            break;
    }
    cairo_restore(cr);
}

}  // namespace skingen
