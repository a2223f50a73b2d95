// An area of the screen as a list of disjoint rectangles, for update regions and clipping.
#pragma once

#include <vector>

#include "ce/types.h"

namespace ce::core {

bool IsEmptyRect(const RECT& r);
RECT Intersection(const RECT& a, const RECT& b);
RECT Offset(RECT r, int dx, int dy);

class RectSet {
  public:
    RectSet() = default;
    explicit RectSet(const RECT& r) { Add(r); }

    void Add(const RECT& r);
    void Subtract(const RECT& r);
    void Intersect(const RECT& r);
    void Intersect(const RectSet& other);
    void Clear() { rects_.clear(); }
    void Translate(int dx, int dy);

    bool Empty() const { return rects_.empty(); }
    bool Intersects(const RECT& r) const;
    RECT Bounds() const;  // all zero when empty
    const std::vector<RECT>& Rects() const { return rects_; }

  private:
    std::vector<RECT> rects_;
};

}  // namespace ce::core
