// Pens, lines, rectangles and single pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "gdi/clip.h"
#include "gdi/objects.h"

namespace ce::gdi {
namespace {

// Products of two coordinate spans can pass 2^63.
__extension__ using Wide = __int128;

// The pixels a pen of width w puts down around one point of its path: a disc, as rows of
// horizontal spans relative to the point. Width 3 is a full 3 x 3 square.
struct Stamp {
    struct Span {
        int dy, left, right;  // [left, right) at row dy
    };
    std::vector<Span> spans;

    explicit Stamp(int width) {
        width = std::max(width, 1);
        const int low = -(width - 1) / 2;
        const double centre = low + (width - 1) / 2.0;
        const double radius2 = width * width / 4.0;
        for (int r = low; r < low + width; ++r) {
            int left = 0, right = -1;
            bool any = false;
            for (int c = low; c < low + width; ++c) {
                if ((c - centre) * (c - centre) + (r - centre) * (r - centre) <= radius2) {
                    left = any ? left : c;
                    right = c;
                    any = true;
                }
            }
            if (any) {
                spans.push_back({r, left, right + 1});
            }
        }
    }
    int Reach() const { return spans.empty() ? 0 : -spans.front().dy + spans.back().dy + 1; }
};

void Put(DeviceContext& dc, const Stamp& stamp, std::int64_t x, std::int64_t y,
         std::uint32_t pixel) {
    for (const Stamp::Span& s : stamp.spans) {
        ForEachVisible(dc, x + s.left, y + s.dy, x + s.right, y + s.dy + 1,
                       [&](const Box& b) { FillBox(*dc.surface, b, pixel); });
    }
}

// Draws the path from (x0, y0) to (x1, y1), logical coordinates, by the midpoint rule. Only the
// steps near the surface are visited, so a far-reaching line costs no more than a short one.
void DrawLine(DeviceContext& dc, const Pen& pen, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, bool includeEnd) {
    const Stamp stamp(pen.width);
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t last = includeEnd ? steps : steps - 1;
    if (last < 0) {
        return;
    }
    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    // Steps whose major coordinate lands within reach of the surface.
    const std::int64_t reach = stamp.Reach();
    const std::int64_t origin = xMajor ? dc.origin.x : dc.origin.y;
    const std::int64_t extent = xMajor ? dc.surface->width : dc.surface->height;
    const std::int64_t lowMajor = -origin - reach;
    const std::int64_t highMajor = extent - origin + reach;
    std::int64_t from = 0, to = last;
    if (majorSign > 0) {
        from = std::max(from, lowMajor - majorStart);
        to = std::min(to, highMajor - majorStart);
    } else {
        from = std::max(from, majorStart - highMajor);
        to = std::min(to, majorStart - lowMajor);
    }
    for (std::int64_t k = from; k <= to; ++k) {
        const std::int64_t major = majorStart + majorSign * k;
        // Nearest minor coordinate, halves rounded away from the start.
        std::int64_t minor = minorStart;
        if (steps > 0) {
            const std::int64_t n = std::llabs(minorDelta);
            const auto offset = static_cast<std::int64_t>((Wide{2} * k * n + steps) / (2 * steps));
            minor += minorDelta < 0 ? -offset : offset;
        }
        Put(dc, stamp, xMajor ? major : minor, xMajor ? minor : major, pen.color);
    }
}

DeviceContext* FindOrFail(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return dc;
}

}  // namespace
}  // namespace ce::gdi

using namespace ce::gdi;

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
    DeviceContext* dc = FindOrFail(handle);
    if (!dc) {
        return FALSE;
    }
    if (previous) {
        *previous = dc->penPosition;
    }
    dc->penPosition = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindOrFail(handle);
    if (!dc) {
        return FALSE;
    }
    const Pen& pen = *CurrentPen(*dc);
    if (pen.style != PS_NULL && dc->surface) {
        // A one-pixel line leaves out its end point, so joined lines touch each pixel once.
        DrawLine(*dc, pen, dc->penPosition.x, dc->penPosition.y, x, y, pen.width > 1);
        NoteDrawn(*dc);
    }
    dc->penPosition = POINT{x, y};
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindOrFail(handle);
    if (!dc) {
        return FALSE;
    }
    std::int64_t l = std::min(left, right), r = std::max(left, right);
    std::int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    if (l == r || t == b || !dc->surface) {
        return TRUE;
    }
    const Pen& pen = *CurrentPen(*dc);
    const Brush& brush = *CurrentBrush(*dc);
    auto fill = [&](std::int64_t fl, std::int64_t ft, std::int64_t fr, std::int64_t fb) {
        ForEachVisible(*dc, fl, ft, fr, fb,
                       [&](const Box& box) { FillBox(*dc->surface, box, brush.color); });
    };
    if (pen.style == PS_NULL) {
        // Without an outline the filled area is one pixel smaller on the right and bottom.
        if (!brush.null) {
            fill(l, t, r - 1, b - 1);
        }
    } else {
        if (!brush.null) {
            fill(l + 1, t + 1, r - 1, b - 1);
        }
        // The outline runs through the outermost pixels of the rectangle.
        const std::int64_t x1 = r - 1, y1 = b - 1;
        DrawLine(*dc, pen, l, t, x1, t, true);
        DrawLine(*dc, pen, x1, t, x1, y1, true);
        DrawLine(*dc, pen, x1, y1, l, y1, true);
        DrawLine(*dc, pen, l, y1, l, t, true);
    }
    const std::int64_t reach = pen.style == PS_NULL ? 0 : pen.width;  // a wide pen's overhang
    NoteDrawn(*dc, l - reach, t - reach, r + reach, b + reach);
    return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    DeviceContext* dc = FindOrFail(handle);
    if (!dc) {
        return CLR_INVALID;
    }
    const std::int64_t sx = std::int64_t{x} + dc->origin.x;
    const std::int64_t sy = std::int64_t{y} + dc->origin.y;
    if (!Visible(*dc, sx, sy)) {
        return CLR_INVALID;
    }
    dc->surface->Row(static_cast<int>(sy))[sx] = ToPixel(color & 0xFFFFFF);
    NoteDrawn(*dc, x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    const DeviceContext* dc = FindOrFail(handle);
    if (!dc) {
        return CLR_INVALID;
    }
    const std::int64_t sx = std::int64_t{x} + dc->origin.x;
    const std::int64_t sy = std::int64_t{y} + dc->origin.y;
    if (!Visible(*dc, sx, sy)) {
        return CLR_INVALID;
    }
    return ToColorRef(dc->surface->Row(static_cast<int>(sy))[sx] & 0xFFFFFF);
}
