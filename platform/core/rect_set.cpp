/*
 * Implements areas as lists of rectangles that never overlap, on top of a few helpers for single
 * rectangles. Add and Subtract both cut rectangles apart with AppendDifference, while the
 * Intersect forms keep the pairwise overlaps. Empty rectangles are never stored, so an area is
 * empty exactly when its list is. Right and bottom edges are exclusive throughout.
 */
#include "core/rect_set.h"

#include <algorithm>

namespace ce::core {

bool IsEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other would give inverted edges; they are answered as all zeros
    // instead.
    return IsEmptyRect(r) ? RECT{0, 0, 0, 0} : r;
}

RECT Offset(RECT r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

namespace {

// The parts of `from` outside `cut`, as up to four disjoint rectangles.
void AppendDifference(const RECT& from, const RECT& cut, std::vector<RECT>& out) {
    const RECT overlap = Intersection(from, cut);
    if (IsEmptyRect(overlap)) {
        out.push_back(from);
        return;
    }
    // The strips above and below take the full width and the side pieces only the height of the
    // overlap, so no corner is covered twice. Cutting (3, 4, 6, 20) out of (0, 0, 10, 10) leaves
    // (0, 0, 10, 4), (0, 4, 3, 10) and (6, 4, 10, 10).
    if (from.top < overlap.top) {
        out.push_back({from.left, from.top, from.right, overlap.top});
    }
    if (overlap.bottom < from.bottom) {
        out.push_back({from.left, overlap.bottom, from.right, from.bottom});
    }
    if (from.left < overlap.left) {
        out.push_back({from.left, overlap.top, overlap.left, overlap.bottom});
    }
    if (overlap.right < from.right) {
        out.push_back({overlap.right, overlap.top, from.right, overlap.bottom});
    }
}

}  // namespace

void RectSet::Add(const RECT& r) {
    if (IsEmptyRect(r)) {
        return;
    }
    // Keep the pieces disjoint: add only what the set does not cover yet.
    std::vector<RECT> pieces{r};
    for (const RECT& existing : rects_) {
        std::vector<RECT> next;
        for (const RECT& piece : pieces) {
            AppendDifference(piece, existing, next);
        }
        // What is left after one stored rectangle is cut by the next; once nothing is left, the
        // set already covers r.
        pieces.swap(next);
        if (pieces.empty()) {
            return;
        }
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void RectSet::Subtract(const RECT& r) {
    if (IsEmptyRect(r)) {
        return;
    }
    std::vector<RECT> next;
    for (const RECT& existing : rects_) {
        AppendDifference(existing, r, next);
    }
    rects_.swap(next);
}

void RectSet::Intersect(const RECT& r) {
    std::vector<RECT> next;
    for (const RECT& existing : rects_) {
        const RECT overlap = Intersection(existing, r);
        if (!IsEmptyRect(overlap)) {
            next.push_back(overlap);
        }
    }
    rects_.swap(next);
}

// Both lists are disjoint, so the pairwise overlaps are disjoint too and need no further cutting.
void RectSet::Intersect(const RectSet& other) {
    std::vector<RECT> next;
    for (const RECT& a : rects_) {
        for (const RECT& b : other.rects_) {
            const RECT overlap = Intersection(a, b);
            if (!IsEmptyRect(overlap)) {
                next.push_back(overlap);
            }
        }
    }
    rects_.swap(next);
}

void RectSet::Translate(int dx, int dy) {
    for (RECT& r : rects_) {
        r = Offset(r, dx, dy);
    }
}

bool RectSet::Intersects(const RECT& r) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const RECT& e) { return !IsEmptyRect(Intersection(e, r)); });
}

RECT RectSet::Bounds() const {
    if (rects_.empty()) {
        return {0, 0, 0, 0};
    }
    // Starts from a real rectangle, as starting from zeros would stretch the bounds to the origin.
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
             std::max(b.bottom, r.bottom)};
    }
    return b;
}

}  // namespace ce::core
