// The message box's icons, drawn as anti-aliased shapes into a picture of the icon's size: a red
// disc with a cross (error), an amber triangle with "!" (warning), a blue disc with "i"
// (information) or "?" (question).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ce/dialog.h"
#include "ce/gdi.h"
#include "dialog/message_box_layout.h"

namespace ce::dialog {
namespace {

struct P {
    double x;
    double y;
};

double Distance(P a, P b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects p onto the line through a and b, then clamps the position to the ends. For a (0, 0), b
// (1, 0) and p (1.3, 0.4), t = 1.3 becomes 1 and the distance is 0.5, measured from b. A segment
// of no length measures from a. Comparing this distance with a limit yields a stroke with round
// ends.
double SegmentDistance(P p, P a, P b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// Tests on which side of each edge p lies. Mixed signs mean outside; zeros count for neither sign,
// so points on an edge are inside, and the corners may be given in either direction.
bool InTriangle(P p, P a, P b, P c) {
    auto side = [](P p1, P p2, P p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    };
    const double d1 = side(p, a, b);
    const double d2 = side(p, b, c);
    const double d3 = side(p, c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kRed = RGB(0xD6, 0x28, 0x28);
constexpr COLORREF kAmber = RGB(0xF2, 0xB1, 0x00);
constexpr COLORREF kAmberEdge = RGB(0xB0, 0x78, 0x00);
constexpr COLORREF kBlue = RGB(0x1E, 0x5F, 0xC4);
constexpr COLORREF kInk = RGB(0x20, 0x20, 0x20);

// The colour at a point of the unit square (0..1 both ways).
COLORREF Sample(UINT icon, P p) {
    // Shapes are tested from the outside in: first the ground around the icon, then the mark, then
    // the fill. The y axis points down, so smaller values are higher.
    const P centre{0.5, 0.5};
    switch (icon) {
        case MB_ICONERROR: {
            // A radius of 0.48 leaves a small white margin inside the square, about 0.6 pixel in a
            // 32-pixel icon.
            if (Distance(p, centre) > 0.48) {
                return kWhite;
            }
            // Half the stroke's width: the cross's arms are 0.11 wide, some 3.5 pixels at size 32.
            const double arm = 0.055;
            const bool cross = SegmentDistance(p, {0.32, 0.32}, {0.68, 0.68}) < arm ||
                               SegmentDistance(p, {0.68, 0.32}, {0.32, 0.68}) < arm;
            return cross ? kWhite : kRed;
        }
        case MB_ICONWARNING: {
            const P top{0.5, 0.05};
            const P left{0.02, 0.93};
            const P right{0.98, 0.93};
            if (!InTriangle(p, top, left, right)) {
                return kWhite;
            }
            // The distance to the nearest side, used for a darker rim just inside the triangle.
            // The mark is tested before it and so would cover the rim where they met.
            const double edge =
                std::min({SegmentDistance(p, top, left), SegmentDistance(p, left, right),
                          SegmentDistance(p, right, top)});
            // A short upright stroke with a separate dot below it.
            const bool mark = SegmentDistance(p, {0.5, 0.36}, {0.5, 0.62}) < 0.055 ||
                              Distance(p, {0.5, 0.78}) < 0.06;
            return mark ? kInk : (edge < 0.035 ? kAmberEdge : kAmber);
        }
        case MB_ICONINFORMATION: {
            if (Distance(p, centre) > 0.48) {
                return kWhite;
            }
            // The dot sits above the stem here, the reverse of the warning mark.
            const bool mark = Distance(p, {0.5, 0.27}) < 0.07 ||
                              SegmentDistance(p, {0.5, 0.45}, {0.5, 0.74}) < 0.065;
            return mark ? kWhite : kBlue;
        }
        case MB_ICONQUESTION: {
            if (Distance(p, centre) > 0.48) {
                return kWhite;
            }
            // A hook: the arc from the left round the top to below its centre, then a stem.
            const P hook{0.5, 0.39};
            const double radius = 0.14;
            const double stroke = 0.06;
            // With y pointing down, the angle is -π/2 at the top, 0 at the right and π/2 at the
            // bottom. The limit of π/2 below thus keeps the left, top and right of the ring and
            // cuts away its lower left quarter.
            const double angle = std::atan2(p.y - hook.y, p.x - hook.x);
            const bool onArc =
                std::abs(Distance(p, hook) - radius) < stroke && angle <= std::acos(-1.0) / 2;
            // The disc at the ring's leftmost point rounds off the open end. The stem starts at y
            // = 0.39 + 0.14 = 0.53, where the arc stops, so the two join without a gap.
            const bool mark = onArc || Distance(p, {hook.x - radius, hook.y}) < stroke ||
                              SegmentDistance(p, {0.5, hook.y + radius}, {0.5, 0.62}) < stroke ||
                              Distance(p, {0.5, 0.76}) < 0.065;
            return mark ? kWhite : kBlue;
        }
        // An unknown icon value gives plain white, which matches the box's ground.
        default:
            return kWhite;
    }
}

}  // namespace

// Builds the whole picture in memory and copies it once. The icon is a square of the shorter side,
// placed at the top left of `where`.
void DrawMessageBoxIcon(HDC dc, const RECT& where, UINT icon) {
    const int size = std::min(where.right - where.left, where.bottom - where.top);
    if (size <= 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    // A negative height stores the top row first, so y × size + x addresses the picture as it is
    // seen; 32-bit rows need no padding.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture || !bits) {
        if (picture) {
            DeleteObject(picture);
        }
        return;
    }
    // Four by four samples a pixel smooth the edges.
    constexpr int kSamples = 4;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int r = 0;
            int g = 0;
            int b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples lie at the centres of a 4 × 4 grid within the pixel: at size 32 the
                    // first has x = 0.125 / 32.
                    const P p{(x + (sx + 0.5) / kSamples) / size,
                              (y + (sy + 0.5) / kSamples) / size};
                    const COLORREF c = Sample(icon, p);
                    r += GetRValue(c);
                    g += GetGValue(c);
                    b += GetBValue(c);
                }
            }
            constexpr int n = kSamples * kSamples;
            // Half the count is added to round the average: eight samples of 214 and eight of 255
            // sum to 3752, and 3760 / 16 = 235. The bitmap wants blue in the lowest byte, the
            // reverse of a COLORREF, so the channels are packed by hand.
            pixels[y * size + x] = (static_cast<std::uint32_t>((r + n / 2) / n) << 16) |
                                   (static_cast<std::uint32_t>((g + n / 2) / n) << 8) |
                                   static_cast<std::uint32_t>((b + n / 2) / n);
        }
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    BitBlt(dc, where.left, where.top, size, size, source, 0, 0, SRCCOPY);
    // The bitmap is taken out of the DC first, because one that is still selected cannot be
    // deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
}

}  // namespace ce::dialog
