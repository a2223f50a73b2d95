// Rectangle arithmetic. Results wrap like the platform's 32-bit arithmetic instead of overflowing.
#include <algorithm>
#include <cstdint>

#include "ce/errors.h"
#include "ce/gdi.h"

namespace {

// The sum goes through unsigned arithmetic because signed overflow is undefined in C++: 0x7FFFFFFF
// + 1 comes out as -2147483648.
LONG Add(LONG a, int b) {
    return static_cast<LONG>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
LONG Sub(LONG a, int b) {
    return static_cast<LONG>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Right and bottom edges are exclusive, so equal edges enclose no pixel; an inverted rectangle
// counts as empty as well.
bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

BOOL Refuse() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

}  // namespace

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) {
        return Refuse();
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* target, const RECT* source) {
    if (!target || !source) {
        return Refuse();
    }
    *target = *source;
    return TRUE;
}

// A null pointer counts as empty here and sets no error, unlike in the functions that write a
// rectangle.
BOOL IsRectEmpty(const RECT* rect) {
    return !rect || Empty(*rect);
}

// Compares edges, not areas: two empty rectangles with different edges are unequal, and so are two
// null pointers.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

// For {0, 0, 10, 10} the point (0, 0) is inside and (10, 5) is outside, so adjoining rectangles
// never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) {
        return Refuse();
    }
    *rect =
        RECT{Add(rect->left, dx), Add(rect->top, dy), Add(rect->right, dx), Add(rect->bottom, dy)};
    return TRUE;
}

// Each side moves by the full amount: {10, 10, 20, 20} by 2 and 3 gives {8, 7, 22, 23}. Negative
// amounts shrink, and shrinking too far leaves inverted edges: {0, 0, 4, 4} by -3 becomes {3, 3,
// 1, 1}.
BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) {
        return Refuse();
    }
    *rect =
        RECT{Sub(rect->left, dx), Sub(rect->top, dy), Add(rect->right, dx), Add(rect->bottom, dy)};
    return TRUE;
}

BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b) {
    if (!result || !a || !b) {
        return Refuse();
    }
    // Built apart from the target, so `result` may be the same rectangle as `a` or `b`. Inputs
    // that only touch, such as {0, 0, 5, 5} and {5, 0, 9, 5}, meet at left = right = 5 and count
    // as empty.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (Empty(r)) {
        *result = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *result = r;
    return TRUE;
}

BOOL UnionRect(RECT* result, const RECT* a, const RECT* b) {
    if (!result || !a || !b) {
        return Refuse();
    }
    // An empty rectangle adds nothing.
    if (Empty(*a) && Empty(*b)) {
        *result = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // Without these cases the position of an empty rectangle would still stretch the bounds: {50,
    // 50, 50, 50} would pull a union out to (50, 50).
    if (Empty(*a)) {
        *result = *b;
    } else if (Empty(*b)) {
        *result = *a;
    } else {
        *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                       std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}

BOOL SubtractRect(RECT* result, const RECT* from, const RECT* taken) {
    if (!result || !from || !taken) {
        return Refuse();
    }
    // Works on a copy, since `result` may be `from` or `taken` and is written only at the end.
    RECT r = *from;
    RECT overlap;
    // Only a cut across the whole width or height leaves a rectangle; otherwise `from` stays.
    if (IntersectRect(&overlap, from, taken)) {
        const bool fullWidth = overlap.left == r.left && overlap.right == r.right;
        const bool fullHeight = overlap.top == r.top && overlap.bottom == r.bottom;
        if (fullWidth && fullHeight) {
            r = RECT{0, 0, 0, 0};
        } else if (fullWidth) {
            // Taking {0, 0, 10, 4} from {0, 0, 10, 10} leaves {0, 4, 10, 10}. A full-width band
            // touching neither edge, such as {0, 3, 10, 6}, would leave two pieces, so neither
            // branch applies.
            if (overlap.top == r.top) {
                r.top = overlap.bottom;
            } else if (overlap.bottom == r.bottom) {
                r.bottom = overlap.top;
            }
        } else if (fullHeight) {
            if (overlap.left == r.left) {
                r.left = overlap.right;
            } else if (overlap.right == r.right) {
                r.right = overlap.left;
            }
        }
    }
    *result = r;
    // Reached with an empty rectangle when everything was taken or when `from` was empty to begin
    // with; both give zeros and FALSE.
    if (Empty(r)) {
        *result = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}
