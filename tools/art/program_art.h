// The program's artwork drawn with Cairo, shared by the tools that make its pictures: the
// palette, the shapes the pictures are built from and the program icon.
#pragma once

#include <cairo.h>

namespace art {

constexpr double kPi = 3.14159265358979323846;

// The palette: ink for outlines, a blue for the controls, card white and suit colours.
constexpr double kInk[] = {0.13, 0.16, 0.22};
constexpr double kBlue[] = {0.10, 0.36, 0.72};
constexpr double kRed[] = {0.80, 0.10, 0.12};
constexpr double kGreen[] = {0.05, 0.45, 0.22};

void Colour(cairo_t* cr, const double* rgb, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A spade or a heart centred at (cx, cy), about s high.
void Spade(cairo_t* cr, double cx, double cy, double s);
void Heart(cairo_t* cr, double cx, double cy, double s);
// A playing card with a white face and an ink outline.
void Card(cairo_t* cr, double x, double y, double w, double h, double line);

// The program icon: a card with a spade, tilted a little, s × s.
void ProgramIcon(cairo_t* cr, double s);

}  // namespace art
