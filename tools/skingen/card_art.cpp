/*
 * Draws card faces, card backs and the marks for card places with Cairo. Each public function
 * makes its own Canvas, paints it in layers from the bottom up and ends with ToPicture, which
 * turns pixels less than half covered into the key colour. LayoutFor derives margins and corner
 * radius from the card size, so faces, backs and marks share one outline. Faces and the card mark
 * go through PaintFace, which picks ace, pips or court by rank. Drawing settings live in the
 * Canvas's context, so they carry over from one helper to the next within a picture.
 */
#include "card_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "suits.h"

namespace skingen {

namespace {

constexpr Rgb kWhite = Rgb8(255, 255, 255);
constexpr Rgb kCourtPanel = Rgb8(250, 230, 150);
constexpr Rgb kCardEdge = Rgb8(72, 72, 72);
constexpr Rgb kPlaceLight = Rgb8(226, 232, 226);
constexpr Rgb kPlaceDark = Rgb8(36, 44, 36);

// Indexed by rank, which runs from 0 for the ace to 12 for the king; a pip card therefore shows
// rank + 1 symbols.
const char* const kRankText[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K"};

// Where the parts of a face go, from the card size and the visible part of a fanned card.
struct FaceLayout {
    double radius;
    double pad;  // left and right margin of the corner index
    double top;  // top margin of the corner index
    double indexHeight;
    double left, right, upper, lower;  // the middle area for pips or the court panel
};

// The lower limits of 2 keep margins on very small cards. A 71 by 96 card with fanDown 18 gets
// radius 8, pad 6, top 4 and indexHeight 12, and a middle area from 7 to 64 across and 21 to 90
// down. fanDown must exceed top + 2, or the index has no height.
FaceLayout LayoutFor(const CardGeometry& g) {
    FaceLayout l{};
    l.radius = std::max(2.0, std::round(g.width * 0.11));
    l.pad = std::max(2.0, std::round(g.width * 0.08));
    l.top = std::max(2.0, std::round(g.height * 0.045));
    // The index shows whole in the strip a card fanned down leaves visible.
    l.indexHeight = g.fanDown - l.top - 2;
    l.left = l.pad + 1;
    l.right = g.width - l.pad - 1;
    l.upper = l.top + l.indexHeight + std::max(2.0, std::round(g.height * 0.05));
    l.lower = g.height - std::max(2.0, std::round(g.height * 0.06));
    return l;
}

// The card's shape: a dark rim one pixel wide around a white face.
void CardBlank(Canvas& c, double radius, Rgb face) {
    cairo_t* cr = c.cr();
    c.SetColor(kCardEdge);
    RoundedRect(cr, 0, 0, c.Width(), c.Height(), radius);
    cairo_fill(cr);
    c.SetColor(face);
    // Moving in by 1 and taking 1 off the radius keeps the corner arcs on the same centres, so the
    // rim stays one pixel wide round the corners.
    RoundedRect(cr, 1, 1, c.Width() - 2, c.Height() - 2, radius - 1);
    cairo_fill(cr);
}

void CornerIndex(Canvas& c, const FaceLayout& l, Rgb ink, int suit, int rank) {
    const double h = l.indexHeight;
    // The symbol takes a square of side h at the right margin, and the text may use what remains
    // less one pixel. With width 71, pad 6 and h 12, the symbol starts at 53 and the text gets 46;
    // a wider text is narrowed.
    const double suitLeft = c.Width() - l.pad - h;
    c.SetColor(ink);
    DrawFittedText(c.cr(), kRankText[rank], l.pad, 0.0, l.top, suitLeft - l.pad - 1, h);
    FillSuit(c.cr(), suit, suitLeft + h / 2, l.top + h / 2, h);
}

// Pip positions in the middle area, as fractions across (0 left, 0.5 middle, 1 right) and down.
const std::vector<std::pair<double, double>>& PipPlaces(int count) {
    // The count is the index, with an empty row for 0, so it must lie between 0 and 10. The table
    // is built on the first call and kept, which keeps the returned reference valid.
    static const std::array<std::vector<std::pair<double, double>>, 11> places = {{
        {},
        {{0.5, 0.5}},
        {{0.5, 0}, {0.5, 1}},
        {{0.5, 0}, {0.5, 0.5}, {0.5, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}},
        {{0, 0}, {0.5, 0}, {1, 0}, {0, 0.5}, {0.5, 0.5}, {1, 0.5}, {0, 1}, {0.5, 1}, {1, 1}},
        {{0, 0},
         {1, 0},
         {0.5, 1.0 / 6},
         {0, 1.0 / 3},
         {1, 1.0 / 3},
         {0, 2.0 / 3},
         {1, 2.0 / 3},
         {0.5, 5.0 / 6},
         {0, 1},
         {1, 1}},
    }};
    return places[static_cast<std::size_t>(count)];
}

void Pips(Canvas& c, const FaceLayout& l, Rgb ink, int suit, int count) {
    const double w = l.right - l.left;
    const double h = l.lower - l.upper;
    double size = std::min(w / 3.0, h / 3.2);
    if (count == 10) {
        // Four rows; the symbols keep their own margins inside their squares.
        size = std::min(w / 3.1, h / 4);
    }
    c.SetColor(ink);
    for (const auto& [fx, fy] : PipPlaces(count)) {
        // The fractions spread the centres over the area less one symbol, so 0 and 1 put a symbol
        // flush with an edge. With left 7, w 57 and size 19, the centres run from 16.5 to 54.5.
        const double cx = l.left + size / 2 + fx * (w - size);
        const double cy = l.upper + size / 2 + fy * (h - size);
        FillSuit(c.cr(), suit, cx, cy, size);
    }
}

void Ace(Canvas& c, const FaceLayout& l, Rgb ink, int suit) {
    const double size = std::min(l.right - l.left, l.lower - l.upper) * 0.92;
    c.SetColor(ink);
    FillSuit(c.cr(), suit, (l.left + l.right) / 2, (l.upper + l.lower) / 2, size);
}

// Jack, Queen and King: the letter on a tinted panel framed in the suit's ink.
void Court(Canvas& c, const FaceLayout& l, Rgb ink, int rank) {
    cairo_t* cr = c.cr();
    // Rounding outwards to whole pixels gives the panel sharp edges.
    const double x = std::floor(l.left);
    const double y = std::floor(l.upper);
    const double w = std::ceil(l.right) - x;
    const double h = std::ceil(l.lower) - y;
    c.SetColor(kCourtPanel);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    c.SetColor(ink);
    cairo_set_line_width(cr, 1);
    // A line one pixel wide covers exactly one row or column when its centre is at a half
    // coordinate; on whole coordinates it would spread faintly over two.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    // The shares 0.16 above and 0.68 for the letter leave 0.16 below, which centres it.
    DrawFittedText(cr, kRankText[rank], x + w / 2, 0.5, y + h * 0.16, w - 4, h * 0.68);
}

// A ring two pixels wide along the card's outline, light outside and dark inside, so the place
// shows on any table colour; the inside stays transparent.
void PlaceRing(Canvas& c, double radius) {
    cairo_t* cr = c.cr();
    // Both outlines run the same way round, so the default winding rule would fill the inside as
    // well; even-odd fills only the band between them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    c.SetColor(kPlaceLight);
    RoundedRect(cr, 0, 0, c.Width(), c.Height(), radius);
    RoundedRect(cr, 1, 1, c.Width() - 2, c.Height() - 2, radius - 1);
    cairo_fill(cr);
    c.SetColor(kPlaceDark);
    RoundedRect(cr, 1, 1, c.Width() - 2, c.Height() - 2, radius - 1);
    RoundedRect(cr, 2, 2, c.Width() - 4, c.Height() - 4, radius - 2);
    cairo_fill(cr);
    // Back to Cairo's default, because the rank or suit symbol is drawn next on the same context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Fills the current path light with a dark edge, for symbols on a transparent place.
void OutlinedFill(Canvas& c, double edge) {
    cairo_t* cr = c.cr();
    c.SetColor(kPlaceDark);
    cairo_set_line_width(cr, edge);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke lies half inside and half outside the path. Filling afterwards covers the inner
    // half, so a dark edge of edge / 2 remains visible.
    cairo_stroke_preserve(cr);
    c.SetColor(kPlaceLight);
    cairo_fill(cr);
}

void PaintFace(Canvas& c, const FaceLayout& l, Rgb ink, int suit, int rank) {
    CardBlank(c, l.radius, kWhite);
    CornerIndex(c, l, ink, suit, rank);
    if (rank == 0) {
        Ace(c, l, ink, suit);
    } else if (rank <= 9) {
        Pips(c, l, ink, suit, rank + 1);
    } else {
        Court(c, l, ink, rank);
    }
}

void Lattice(cairo_t* cr, double w, double h, double step, Rgb line) {
    cairo_set_source_rgb(cr, line.r, line.g, line.b);
    cairo_set_line_width(cr, 1);
    // Starting at -h catches the diagonals that begin left of the panel and enter it lower down.
    // Lines run past the panel on both sides, so the caller must have set a clip, and step must be
    // positive for the loop to end.
    for (double d = -h; d < w + h; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d + h, 0);
        cairo_line_to(cr, d, h);
    }
    cairo_stroke(cr);
}

// Only adds the path, alternating outer and inner corners; the caller fills it. Five points give
// ten corners 36 degrees apart, and the start at -M_PI / 2 points up because y grows downwards.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / points;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

}  // namespace

skins::Picture DrawFace(const DeckStyle& deck, const CardGeometry& g, int suit, int rank,
                        std::uint32_t key) {
    const FaceLayout l = LayoutFor(g);
    const Rgb ink = deck.suitInk[suit];
    Canvas c(g.width, g.height);
    PaintFace(c, l, ink, suit, rank);
    return c.ToPicture(key);
}

skins::Picture DrawBack(int design, const CardGeometry& g, std::uint32_t key) {
    const FaceLayout l = LayoutFor(g);
    Canvas c(g.width, g.height);
    cairo_t* cr = c.cr();
    CardBlank(c, l.radius, kWhite);
    // Whole-pixel margins leave a white border round the pattern. A card 71 by 96 gets m 6, a
    // panel of 59 by 84 and a unit of about 2.73.
    const double m = std::max(2.0, std::round(g.width * 0.08));
    const double pw = g.width - 2 * m;
    const double ph = g.height - 2 * m;
    const double unit = g.width / 26.0;
    RoundedRect(cr, m, m, pw, ph, std::max(1.0, l.radius - m + 1));
    // The clip holds for the rest of the picture, so cairo_paint and overlong lines stay within
    // the rounded panel. After the translation the designs count from the panel's corner, 0 to pw
    // and 0 to ph.
    cairo_clip(cr);
    cairo_translate(cr, m, m);
    switch (design) {
        case 0: {  // blue lattice
            c.SetColor(Rgb8(30, 62, 158));
            cairo_paint(cr);
            Lattice(cr, pw, ph, std::max(4.0, std::round(4 * unit)), Rgb8(118, 156, 232));
            break;
        }
        case 1: {  // red with fine stripes and a light frame
            c.SetColor(Rgb8(168, 26, 38));
            cairo_paint(cr);
            c.SetColor(Rgb8(214, 92, 96));
            cairo_set_line_width(cr, 1);
            const double step = std::max(3.0, std::round(3 * unit));
            for (double d = -ph; d < pw + ph; d += step) {
                cairo_move_to(cr, d, 0);
                cairo_line_to(cr, d + ph, ph);
            }
            cairo_stroke(cr);
            c.SetColor(Rgb8(250, 220, 200));
            // The extra half puts the one-pixel frame on pixel centres: width 71 gives 5.5.
            const double inset = std::round(2 * unit) + 0.5;
            cairo_rectangle(cr, inset, inset, pw - 2 * inset, ph - 2 * inset);
            cairo_stroke(cr);
            break;
        }
        case 2: {  // green with rows of light dots
            c.SetColor(Rgb8(18, 110, 64));
            cairo_paint(cr);
            c.SetColor(Rgb8(150, 220, 160));
            const double step = std::max(4.0, std::round(4 * unit));
            int row = 0;
            // Rows lie half a step apart and odd rows shift by half a step, so the dots form a
            // diagonal grid. Both loops run past the panel so that dots cut by its edge are drawn
            // too.
            for (double y = step / 2; y < ph + step; y += step / 2, ++row) {
                for (double x = (row % 2) * step / 2; x < pw + step; x += step) {
                    // Without a new sub-path, Cairo would join each dot to the previous one with a
                    // line.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, std::max(0.9, unit), 0, 2 * M_PI);
                }
            }
            cairo_fill(cr);
            break;
        }
        // Takes design 3 and also any number without a case of its own.
        default: {  // night blue with a gold star in a gold frame
            c.SetColor(Rgb8(24, 30, 74));
            cairo_paint(cr);
            const Rgb gold = Rgb8(236, 196, 72);
            c.SetColor(gold);
            cairo_set_line_width(cr, 1);
            const double inset = std::round(2 * unit) + 0.5;
            cairo_rectangle(cr, inset, inset, pw - 2 * inset, ph - 2 * inset);
            cairo_stroke(cr);
            const double outer = std::min(pw, ph) * 0.36;
            Star(cr, pw / 2, ph / 2, outer, outer * 0.45, 5);
            cairo_fill(cr);
            break;
        }
    }
    return c.ToPicture(key);
}

skins::Picture DrawPlainMark(const CardGeometry& g, std::uint32_t key) {
    Canvas c(g.width, g.height);
    PlaceRing(c, LayoutFor(g).radius);
    return c.ToPicture(key);
}

skins::Picture DrawCardMark(const DeckStyle& deck, const CardGeometry& g, int suit, int rank,
                            std::uint32_t key) {
    // The face itself, washed out towards grey: plainly a place, plainly for this card.
    const FaceLayout l = LayoutFor(g);
    const Rgb ink = deck.suitInk[suit];
    Canvas c(g.width, g.height);
    PaintFace(c, l, ink, suit, rank);
    cairo_t* cr = c.cr();
    // ATOP tints only what is already painted. With the default operator the wash would also cover
    // the transparent corners, and its alpha of 0.58 is over half, so ToPicture would make them
    // solid.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0.62, 0.64, 0.62, 0.58);
    cairo_paint(cr);
    return c.ToPicture(key);
}

skins::Picture DrawRankMark(const CardGeometry& g, int rank, std::uint32_t key) {
    const FaceLayout l = LayoutFor(g);
    Canvas c(g.width, g.height);
    PlaceRing(c, l.radius);
    const double h = std::round(g.height * 0.42);
    DrawFittedTextPath(c.cr(), kRankText[rank], g.width / 2.0, 0.5, (g.height - h) / 2,
                       g.width * 0.7, h);
    // Width 71 gives a stroke of 5, of which 2.5 shows outside the letter.
    OutlinedFill(c, std::max(2.0, std::round(g.width / 13.0)));
    return c.ToPicture(key);
}

skins::Picture DrawSuitMark(const CardGeometry& g, int suit, std::uint32_t key) {
    const FaceLayout l = LayoutFor(g);
    Canvas c(g.width, g.height);
    PlaceRing(c, l.radius);
    // The symbol is drawn once dark and slightly larger, then light: a dark edge all round.
    const double size = g.width * 0.62;
    const double edge = std::max(2.0, std::round(g.width / 13.0));
    c.SetColor(kPlaceDark);
    // The dark symbol must come first, as the light one covers its middle. With width 71 the sizes
    // are about 49 and 41.5, both on the same centre.
    FillSuit(c.cr(), suit, g.width / 2.0, g.height / 2.0, size + edge);
    c.SetColor(kPlaceLight);
    FillSuit(c.cr(), suit, g.width / 2.0, g.height / 2.0, size - edge / 2);
    return c.ToPicture(key);
}

}  // namespace skingen
