// The vertical scroll bar the list controls draw inside their own client area, at the right
// edge: an arrow box at each end and a thumb sized to the visible share of the rows.
#pragma once

#include "ce/types.h"

namespace ce::controls {

class ScrollBar {
  public:
    enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

    static int Width();

    // The bar's rectangle within `client`.
    static RECT Area(const RECT& client);

    // `total` rows, `visible` of them shown from row `top`.
    void Set(int total, int visible, int top) {
        total_ = total;
        visible_ = visible;
        top_ = top;
    }
    void Paint(HDC dc, const RECT& area) const;
    Part HitTest(const RECT& area, POINT p) const;
    RECT Thumb(const RECT& area) const;
    // The top row that puts the thumb's top at `thumbTop`.
    int TopForThumb(const RECT& area, int thumbTop) const;
    // The top row after a press on an arrow (one row) or a page area (one page); the thumb and
    // the space outside the bar leave it where it is.
    int TopAfterStep(Part part) const;

  private:
    int total_ = 0;
    int visible_ = 0;
    int top_ = 0;
};

}  // namespace ce::controls
