/*
 * Draws the cards, suit shapes and icon as Cairo paths, with coordinates scaled from the size
 * asked for. RoundedRect only lays down a path, while the suits and Card also paint it; the suits
 * use whatever colour is current.
 */
#include "program_art.h"

#include <algorithm>

namespace art {

void Colour(cairo_t* cr, const double* rgb, double alpha) {
    cairo_set_source_rgba(cr, rgb[0], rgb[1], rgb[2], alpha);
}

// Goes clockwise from the top right corner. Cairo joins each arc to the last with a straight line,
// which gives the sides, and the new sub-path keeps the first arc from being joined to an earlier
// point.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Runs from the tip down the right side, across the foot and up the left side with mirrored
// numbers; a change on one side needs the same on the other.
void Spade(cairo_t* cr, double cx, double cy, double s) {
    const double h = s / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - h);
    cairo_curve_to(cr, cx + h * 0.2, cy - h * 0.55, cx + h * 1.0, cy - h * 0.2, cx + h * 0.85,
                   cy + h * 0.3);
    cairo_curve_to(cr, cx + h * 0.72, cy + h * 0.62, cx + h * 0.28, cy + h * 0.62, cx + h * 0.08,
                   cy + h * 0.32);
    cairo_line_to(cr, cx + h * 0.3, cy + h);
    cairo_line_to(cr, cx - h * 0.3, cy + h);
    cairo_line_to(cr, cx - h * 0.08, cy + h * 0.32);
    cairo_curve_to(cr, cx - h * 0.28, cy + h * 0.62, cx - h * 0.72, cy + h * 0.62, cx - h * 0.85,
                   cy + h * 0.3);
    cairo_curve_to(cr, cx - h * 1.0, cy - h * 0.2, cx - h * 0.2, cy - h * 0.55, cx, cy - h);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Starts at the bottom point; the notch between the lobes lies a quarter of s above the centre.
void Heart(cairo_t* cr, double cx, double cy, double s) {
    const double h = s / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + h);
    cairo_curve_to(cr, cx - h * 0.4, cy + h * 0.45, cx - h * 1.05, cy + h * 0.05, cx - h * 0.95,
                   cy - h * 0.45);
    cairo_curve_to(cr, cx - h * 0.85, cy - h * 1.0, cx - h * 0.15, cy - h * 1.05, cx, cy - h * 0.5);
    cairo_curve_to(cr, cx + h * 0.15, cy - h * 1.05, cx + h * 0.85, cy - h * 1.0, cx + h * 0.95,
                   cy - h * 0.45);
    cairo_curve_to(cr, cx + h * 1.05, cy + h * 0.05, cx + h * 0.4, cy + h * 0.45, cx, cy + h);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Card(cairo_t* cr, double x, double y, double w, double h, double line) {
    RoundedRect(cr, x, y, w, h, w * 0.14);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Keeps the path for the outline, which is centred on the edge, so half of its width falls
    // outside w × h.
    cairo_fill_preserve(cr);
    Colour(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void ProgramIcon(cairo_t* cr, double s) {
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, -0.12);
    // At s = 100 the card is 66 × 90 with a line of 5; below 20 the line stays at 1 so that it
    // does not fade.
    Card(cr, -s * 0.33, -s * 0.45, s * 0.66, s * 0.9, std::max(1.0, s / 20));
    Colour(cr, kInk);
    Spade(cr, 0, 0, s * 0.42);
    cairo_restore(cr);
}

}  // namespace art
