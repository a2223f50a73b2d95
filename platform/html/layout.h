// Laying a document out in lines: word wrap at the page width, line heights, paragraph gaps
// and list indents.
#pragma once

#include <string>
#include <vector>

#include "html/fonts.h"
#include "html/markup.h"

namespace ce::html {

// A run of text in one style at a horizontal position of its line.
struct Fragment {
    int x = 0;
    int width = 0;
    TextStyle style;
    std::u16string text;
};

struct Line {
    int top = 0;
    int height = 0;
    int ascent = 0;  // from the top of the line to the baseline
    std::vector<Fragment> fragments;
    bool bullet = false;  // a list item starts here: its bullet sits at bulletX
    int bulletX = 0;
};

struct PageLayout {
    std::vector<Line> lines;
    int height = 0;  // of all lines and gaps, the margins included
};

struct PageMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Lines no wider than `width` minus the margins: text breaks at spaces, and a word longer than
// a whole line breaks between characters.
PageLayout LayOut(const std::vector<Piece>& document, int width, const PageMargins& margins,
                  TextMeasure& measure);

}  // namespace ce::html
