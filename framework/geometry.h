// Value types over the platform's rectangle, point and size, with the operations of the platform
// functions of the same names (right and bottom edges lie outside a rectangle).
#pragma once

#include <algorithm>

#include "ce/types.h"

// Adds arithmetic but no data to POINT, so a pointer to it can be passed where the platform
// expects a POINT. The implicit constructor from POINT lets platform values mix freely with these
// operators.
struct CePoint : POINT {
    constexpr CePoint() : POINT{0, 0} {}
    constexpr CePoint(LONG px, LONG py) : POINT{px, py} {}
    constexpr CePoint(const POINT& p) : POINT(p) {}

    constexpr void Offset(LONG dx, LONG dy) {
        x += dx;
        y += dy;
    }
    constexpr CePoint& operator+=(const POINT& p) {
        Offset(p.x, p.y);
        return *this;
    }
    constexpr CePoint& operator-=(const POINT& p) {
        Offset(-p.x, -p.y);
        return *this;
    }
    constexpr CePoint operator+(const POINT& p) const { return {x + p.x, y + p.y}; }
    constexpr CePoint operator-(const POINT& p) const { return {x - p.x, y - p.y}; }
    constexpr CePoint operator-() const { return {-x, -y}; }
    constexpr bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
};

// Signed extents with component-wise arithmetic. Nothing clamps at zero, so subtracting a larger
// size leaves negative values.
struct CeSize : SIZE {
    constexpr CeSize() : SIZE{0, 0} {}
    constexpr CeSize(LONG width, LONG height) : SIZE{width, height} {}
    constexpr CeSize(const SIZE& s) : SIZE(s) {}

    constexpr CeSize& operator+=(const SIZE& s) {
        cx += s.cx;
        cy += s.cy;
        return *this;
    }
    constexpr CeSize& operator-=(const SIZE& s) {
        cx -= s.cx;
        cy -= s.cy;
        return *this;
    }
    constexpr CeSize operator+(const SIZE& s) const { return {cx + s.cx, cy + s.cy}; }
    constexpr CeSize operator-(const SIZE& s) const { return {cx - s.cx, cy - s.cy}; }
    constexpr bool operator==(const SIZE& s) const { return cx == s.cx && cy == s.cy; }
};

// Edges are stored as given and are not put in order: a rectangle with right below left has a
// negative Width() and counts as empty. Only IntersectRect, UnionRect and SetRectEmpty turn an
// empty rectangle into zeros.
struct CeRect : RECT {
    constexpr CeRect() : RECT{0, 0, 0, 0} {}
    constexpr CeRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    constexpr CeRect(const RECT& r) : RECT(r) {}
    // The far edges are origin plus size: (10, 20) with size 30 by 40 gives right 40 and bottom
    // 60, so Width() and Height() return the size unchanged.
    constexpr CeRect(const POINT& topLeft, const SIZE& size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    constexpr CeSize Size() const { return {Width(), Height()}; }
    constexpr CePoint TopLeft() const { return {left, top}; }
    constexpr CePoint BottomRight() const { return {right, bottom}; }
    // Integer division truncates toward zero: edges 0 and 5 give 2, while -5 and 0 give -2.
    constexpr CePoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Empty when it has no area.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // With edges 0 and 10, coordinate 9 is inside and 10 is not, so rectangles that share an edge
    // do not both claim a point on it.
    constexpr bool PtInRect(const POINT& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr void SetRect(LONG l, LONG t, LONG r, LONG b) { *this = CeRect(l, t, r, b); }
    constexpr void SetRectEmpty() { *this = CeRect(); }
    // Moves both opposite edges, so the width changes by twice dx and the height by twice dy.
    constexpr void InflateRect(LONG dx, LONG dy) {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    // Deflating by more than half the size crosses the edges: (0, 0, 10, 10) deflated by 6 becomes
    // (6, 6, 4, 4), which IsRectEmpty() reports as empty.
    constexpr void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
    constexpr void OffsetRect(LONG dx, LONG dy) {
        left += dx;
        top += dy;
        right += dx;
        bottom += dy;
    }
    constexpr void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    // Both answer whether the result has an area; an empty result is all zeros.
    constexpr bool IntersectRect(const RECT& a, const RECT& b) {
        *this = CeRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
        // Rectangles that are apart give crossed edges, and ones that merely touch give zero width
        // or height: 0 to 10 and 10 to 20 meet in 10 to 10. Both cases are normalised to zeros.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    // An empty operand is ignored rather than merged; otherwise an all-zero rectangle would drag
    // the union to the origin. (0, 0, 0, 0) with (10, 10, 20, 20) gives (10, 10, 20, 20).
    constexpr bool UnionRect(const RECT& a, const RECT& b) {
        // Copies, so the result stays right when an argument refers to this rectangle.
        const CeRect ra(a);
        const CeRect rb(b);
        if (ra.IsRectEmpty()) {
            *this = rb;
        } else if (rb.IsRectEmpty()) {
            *this = ra;
        } else {
            *this = CeRect(std::min(a.left, b.left), std::min(a.top, b.top),
                           std::max(a.right, b.right), std::max(a.bottom, b.bottom));
        }
        // Reached with no area when both inputs are empty; the copied edges may be non-zero and
        // are cleared.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }

    constexpr CeRect& operator+=(const POINT& p) {
        OffsetRect(p);
        return *this;
    }
    constexpr CeRect& operator-=(const POINT& p) {
        OffsetRect(-p.x, -p.y);
        return *this;
    }
    constexpr CeRect operator+(const POINT& p) const {
        CeRect r(*this);
        r += p;
        return r;
    }
    constexpr CeRect operator-(const POINT& p) const {
        CeRect r(*this);
        r -= p;
        return r;
    }
    constexpr CeRect operator&(const RECT& other) const {
        CeRect r;
        r.IntersectRect(*this, other);
        return r;
    }
    constexpr CeRect operator|(const RECT& other) const {
        CeRect r;
        r.UnionRect(*this, other);
        return r;
    }
    constexpr CeRect& operator&=(const RECT& other) { return *this = *this & other; }
    constexpr CeRect& operator|=(const RECT& other) { return *this = *this | other; }
    // Compares edges, not areas: two empty rectangles with different edges are unequal.
    constexpr bool operator==(const RECT& r) const {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
};
