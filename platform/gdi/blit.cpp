// Copies between pictures: BitBlt, StretchBlt (nearest pixel) and TransparentImage (colour key).
// The destination is clipped to the DC's clip list and surface; parts whose source lies outside
// the source picture are left as they were.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "gdi/clip.h"
#include "gdi/objects.h"

namespace ce::gdi {
namespace {

// What is done to each pixel of a row. Invert and Fill work on the destination alone; Fill and
// Keyed also take a value, the colour to write or the colour to leave out.
enum class Op { Copy, Paint, And, Xor, NotCopy, Keyed, Invert, Fill };

// A picture to read from and the offset that turns the caller's coordinates into positions on its
// surface. The surface is borrowed, not owned.
struct Source {
    const Surface* surface = nullptr;
    std::int64_t originX = 0;
    std::int64_t originY = 0;
};

bool NeedsSource(Op op) {
    return op != Op::Invert && op != Op::Fill;
}

// The operation of a raster code; false for one the device does not do.
bool OpOf(DWORD rop, Op& op, std::uint32_t& fill, const DeviceContext& dc) {
    // fill is set only for the Fill codes; the others leave the caller's value as it was.
    switch (rop) {
        case SRCCOPY:
            op = Op::Copy;
            return true;
        case SRCPAINT:
            op = Op::Paint;
            return true;
        case SRCAND:
            op = Op::And;
            return true;
        case SRCINVERT:
            op = Op::Xor;
            return true;
        case NOTSRCCOPY:
            op = Op::NotCopy;
            return true;
        case DSTINVERT:
            op = Op::Invert;
            return true;
        case BLACKNESS:
            op = Op::Fill;
            fill = 0x000000;
            return true;
        case WHITENESS:
            op = Op::Fill;
            fill = 0xFFFFFF;
            return true;
        case PATCOPY: {
            const Brush* brush = CurrentBrush(dc);
            op = Op::Fill;
            fill = brush->color;
            // A hollow brush also returns false, so the caller must look at the code itself to
            // tell it from an unsupported one, as Blit does.
            return !brush->null;
        }
        default:
            return false;
    }
}

// Works on n neighbouring pixels, already clipped by the caller. s may be null for Invert and
// Fill, which do not touch it. Results are masked to the low 24 bits so that stray upper bits of a
// source pixel are not carried over.
void CombineRow(std::uint32_t* d, const std::uint32_t* s, int n, Op op, std::uint32_t value) {
    switch (op) {
        case Op::Copy:
            for (int i = 0; i < n; ++i) {
                d[i] = s[i] & 0xFFFFFF;
            }
            break;
        case Op::Paint:
            for (int i = 0; i < n; ++i) {
                d[i] = (d[i] | s[i]) & 0xFFFFFF;
            }
            break;
        case Op::And:
            for (int i = 0; i < n; ++i) {
                d[i] &= s[i] & 0xFFFFFF;
            }
            break;
        case Op::Xor:
            for (int i = 0; i < n; ++i) {
                d[i] = (d[i] ^ s[i]) & 0xFFFFFF;
            }
            break;
        case Op::NotCopy:
            for (int i = 0; i < n; ++i) {
                d[i] = ~s[i] & 0xFFFFFF;
            }
            break;
        case Op::Keyed:
            // Written without a branch so that the compiler can do several pixels at once.
            for (int i = 0; i < n; ++i) {
                // The upper byte is removed before the comparison, otherwise a pixel of the key
                // colour with bits set there would be drawn.
                const std::uint32_t p = s[i] & 0xFFFFFF;
                d[i] = p != value ? p : d[i];
            }
            break;
        case Op::Invert:
            for (int i = 0; i < n; ++i) {
                d[i] ^= 0xFFFFFF;
            }
            break;
        case Op::Fill:
            std::fill(d, d + n, value);
            break;
    }
}

// Nearest source index, relative to the source rectangle, of destination index i (relative to
// the destination rectangle), sampling at pixel centres; `flip` mirrors.
// Extents are at most 2^31, so the product stays below 2^63.
std::int64_t Nearest(std::int64_t i, std::int64_t dstExtent, std::int64_t srcExtent, bool flip) {
    // Computes (2i + 1) * src / (2 * dst) in whole numbers, so no rounding error builds up.
    // Stretching 2 pixels to 4 gives 0, 0, 1, 1 for i = 0 to 3, and 1, 1, 0, 0 when flipped.
    // dstExtent must not be 0.
    const auto j = static_cast<std::int64_t>((2 * static_cast<std::uint64_t>(i) + 1) *
                                             static_cast<std::uint64_t>(srcExtent) /
                                             (2 * static_cast<std::uint64_t>(dstExtent)));
    return flip ? srcExtent - 1 - j : j;
}

// One axis of a stretched copy: destination [dst, dst + dstExtent), source [src, src + srcExtent)
// in surface coordinates; extents may be negative (mirrored).
struct Axis {
    std::int64_t dst, dstExtent, src, srcExtent;
    bool flip;

    Axis(std::int64_t d, std::int64_t de, std::int64_t s, std::int64_t se) {
        // Two negative extents cancel out, so only differing signs mirror. This must be read
        // before the extents are made positive below.
        flip = (de < 0) != (se < 0);
        if (de < 0) {
            // Moves the start to the low end: start 10 with extent -4 becomes 6 with extent 4,
            // covering 6 to 9.
            d += de;
            de = -de;
        }
        if (se < 0) {
            s += se;
            se = -se;
        }
        dst = d;
        dstExtent = de;
        src = s;
        srcExtent = se;
    }
    // With destination 6 to 9, source 0 to 3 and flip set, position 6 reads source 3 and position
    // 9 reads source 0.
    std::int64_t SourceOf(std::int64_t surfaceDst) const {
        return src + Nearest(surfaceDst - dst, dstExtent, srcExtent, flip);
    }
};

// Source coordinates of the destination range [from, to) of one axis, and the sub-range whose
// source lies inside [0, limit): nearest sampling is monotonic, so that sub-range is contiguous.
void MapAxis(const Axis& axis, int from, int to, int limit, std::vector<int>& map, int& first,
             int& last) {
    map.resize(static_cast<std::size_t>(to - from));
    // Starting with the range inverted makes "nothing inside" come out as first >= last.
    first = to;
    last = from;
    for (int p = from; p < to; ++p) {
        const std::int64_t s = axis.SourceOf(p);
        const bool inside = s >= 0 && s < limit;
        // For sources -1, 0, 1, 2 at positions 6 to 9 and a limit of 2, the map is -1, 0, 1, -1
        // with first 7 and last 9. Callers index only within [first, last), so the -1 marks are
        // never used.
        map[static_cast<std::size_t>(p - from)] = inside ? static_cast<int>(s) : -1;
        if (inside) {
            first = std::min(first, p);
            last = std::max(last, p + 1);
        }
    }
}

// Common path of all the copies: brings both rectangles into surface coordinates, then handles
// each visible box in one of three ways, namely without a source, shifted at the same size, or
// sampled. Coordinates are 64-bit so that adding origins and extents cannot overflow.
void Transfer(DeviceContext& dc, std::int64_t x, std::int64_t y, std::int64_t width,
              std::int64_t height, const Source& source, std::int64_t sx, std::int64_t sy,
              std::int64_t sourceWidth, std::int64_t sourceHeight, Op op, std::uint32_t value) {
    // A zero extent would make Nearest divide by zero. Source extents matter only to operations
    // that read a source.
    if (width == 0 || height == 0 || (NeedsSource(op) && (sourceWidth == 0 || sourceHeight == 0))) {
        return;
    }
    const Axis ax(x + dc.origin.x, width, sx + source.originX, sourceWidth);
    const Axis ay(y + dc.origin.y, height, sy + source.originY, sourceHeight);
    // Axis has already ordered the corners, so this is the low corner even for a mirrored copy.
    // The origin is taken off again because ForEachVisible is given DC coordinates, while the
    // boxes it hands back index the surface directly.
    const std::int64_t left = ax.dst - dc.origin.x;
    const std::int64_t top = ay.dst - dc.origin.y;
    Surface& target = *dc.surface;

    if (!NeedsSource(op)) {
        ForEachVisible(dc, left, top, left + ax.dstExtent, top + ay.dstExtent, [&](const Box& b) {
            for (int row = b.top; row < b.bottom; ++row) {
                CombineRow(target.Row(row) + b.left, nullptr, b.right - b.left, op, value);
            }
        });
        return;
    }

    const Surface* from = source.surface;
    // A copy within one picture reads a snapshot, so overlapping parts are not read after being
    // written.
    Surface snapshot;
    // Recognises the shared picture by its surface pointer, so two DCs drawing on one bitmap are
    // covered as well.
    if (from == &target) {
        snapshot = target;
        from = &snapshot;
    }
    const bool plain =
        !ax.flip && !ay.flip && ax.dstExtent == ax.srcExtent && ay.dstExtent == ay.srcExtent;
    std::vector<int> columns;
    std::vector<int> rows;
    std::vector<std::uint32_t> sampled;
    ForEachVisible(dc, left, top, left + ax.dstExtent, top + ay.dstExtent, [&](const Box& b) {
        if (plain) {
            // Same size: the source is the box shifted; keep the part inside the source.
            const std::int64_t shiftX = ax.src - ax.dst;
            const std::int64_t shiftY = ay.src - ay.dst;
            // Position p reads source p + shiftX, which must lie in [0, width). With shiftX = -10
            // and a source 5 wide, only positions 10 to 14 remain.
            const int l = static_cast<int>(std::max<std::int64_t>(b.left, -shiftX));
            const int r = static_cast<int>(std::min<std::int64_t>(b.right, from->width - shiftX));
            const int t = static_cast<int>(std::max<std::int64_t>(b.top, -shiftY));
            const int bt =
                static_cast<int>(std::min<std::int64_t>(b.bottom, from->height - shiftY));
            if (l >= r) {
                return;
            }
            // An empty row range needs no test of its own, as the loop then does not run.
            for (int row = t; row < bt; ++row) {
                const std::uint32_t* in = from->Row(static_cast<int>(row + shiftY)) + (l + shiftX);
                CombineRow(target.Row(row) + l, in, r - l, op, value);
            }
            return;
        }
        int firstColumn, lastColumn, firstRow, lastRow;
        // Maps are built per box and cover just its columns and rows, so their indices are
        // relative to b.left and b.top. The vectors live outside the callback to reuse their
        // memory from box to box.
        MapAxis(ax, b.left, b.right, from->width, columns, firstColumn, lastColumn);
        MapAxis(ay, b.top, b.bottom, from->height, rows, firstRow, lastRow);
        // Must come before the resize below, where a negative width would turn into a huge size.
        if (firstColumn >= lastColumn) {
            return;
        }
        sampled.resize(static_cast<std::size_t>(lastColumn - firstColumn));
        for (int row = firstRow; row < lastRow; ++row) {
            const std::uint32_t* in = from->Row(rows[static_cast<std::size_t>(row - b.top)]);
            for (int c = firstColumn; c < lastColumn; ++c) {
                // Gathers the sampled pixels into a continuous row first, so that CombineRow
                // serves stretched and plain copies alike.
                sampled[static_cast<std::size_t>(c - firstColumn)] =
                    in[columns[static_cast<std::size_t>(c - b.left)]];
            }
            CombineRow(target.Row(row) + firstColumn, sampled.data(), lastColumn - firstColumn, op,
                       value);
        }
    });
}

bool SourceOfDC(HDC handle, Source& source) {
    const DeviceContext* dc = FindDC(handle);
    // Fails for a DC without a surface too, which lets SourceOfHandle go on to try the handle as a
    // bitmap.
    if (!dc || !dc->surface) {
        return false;
    }
    source.surface = dc->surface;
    source.originX = dc->origin.x;
    source.originY = dc->origin.y;
    return true;
}

// TransparentImage takes a DC or a bitmap as its source.
bool SourceOfHandle(HANDLE handle, Source& source) {
    if (SourceOfDC(static_cast<HDC>(handle), source)) {
        return true;
    }
    source.surface = BitmapSurface(static_cast<HBITMAP>(handle));
    source.originX = 0;
    source.originY = 0;
    return source.surface != nullptr;
}

// Shared by BitBlt and StretchBlt. The source handle is looked at only if the operation reads one,
// so a fill or inversion works with a null source.
BOOL Blit(HDC target, int x, int y, int width, int height, HDC sourceDc, int sx, int sy,
          int sourceWidth, int sourceHeight, DWORD rop) {
    DeviceContext* dc = FindDC(target);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Op op;
    std::uint32_t value = 0;
    if (!OpOf(rop, op, value, *dc)) {
        if (rop == PATCOPY) {
            return TRUE;  // a hollow brush paints nothing
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Source source;
    if (NeedsSource(op) && !SourceOfDC(sourceDc, source)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Transfer(*dc, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, op, value);
    // Reports the whole requested rectangle, before clipping. The minimum and maximum put the
    // corners in order for negative sizes, and the 64-bit sums keep x + width from overflowing.
    NoteDrawn(*dc, std::min<std::int64_t>(x, std::int64_t{x} + width),
              std::min<std::int64_t>(y, std::int64_t{y} + height),
              std::max<std::int64_t>(x, std::int64_t{x} + width),
              std::max<std::int64_t>(y, std::int64_t{y} + height));
    return TRUE;
}

}  // namespace
}  // namespace ce::gdi

using namespace ce::gdi;

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    // Negative sizes draw nothing here (BitBlt does not mirror).
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Passing the same size for source and destination always leads Transfer to its unscaled path.
    return Blit(target, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    // Sizes go through with their signs, since Axis turns differing signs into mirroring.
    return Blit(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                rop);
}

BOOL TransparentImage(HDC target, int x, int y, int width, int height, HANDLE source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparent) {
    DeviceContext* dc = FindDC(target);
    Source from;
    if (!dc || !SourceOfHandle(source, from)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Mirroring is refused here, unlike in StretchBlt. Zero sizes pass and draw nothing.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The key is converted to the surface's pixel layout, because Op::Keyed compares it with
    // source pixels directly.
    Transfer(*dc, x, y, width, height, from, sourceX, sourceY, sourceWidth, sourceHeight, Op::Keyed,
             ToPixel(transparent & 0xFFFFFF));
    NoteDrawn(*dc, x, y, std::int64_t{x} + width, std::int64_t{y} + height);
    return TRUE;
}
