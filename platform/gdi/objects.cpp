/*
 * Implements bitmaps, the stock objects and the lookup of a DC's current brush and pen. A bitmap
 * is drawn on through its 32-bit surface; when its DIB layout differs, the program sees separate
 * rows instead, and LoadFromDib and StoreToDib copy between the two. Stock objects sit in the same
 * table as other drawing objects, are made together on first use and are marked so that they are
 * never deleted.
 */
#include "gdi/objects.h"

#include <array>
#include <cstring>
#include <memory>

#include "ce/errors.h"

namespace ce::gdi {

// The sides are bounded before they are multiplied, so an oversized pair is turned down without
// computing the product.
bool AcceptableBitmapSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height <= kMaxBitmapPixels;
}

Bitmap::Bitmap(int width, int height) {
    surface.width = width;
    surface.height = height;
    surface.pixels.assign(static_cast<std::size_t>(width) * height, 0);
}

// A null buffer asks for the size needed. A buffer smaller than BITMAP gets nothing and the answer
// 0; a larger one is filled only up to that size.
int Bitmap::Describe(int size, void* buffer) const {
    constexpr int kSize = static_cast<int>(sizeof(BITMAP));
    if (!buffer) {
        return kSize;
    }
    if (size < kSize) {
        return 0;
    }
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = surface.width;
    info.bmHeight = surface.height;
    info.bmPlanes = 1;
    // A dibBitCount of 0 marks a bitmap with no DIB. It is described by its surface, 4 bytes a
    // pixel, so a width of 10 gives 40 bytes a row, and no address is given out.
    if (dibBitCount != 0) {
        info.bmBitsPixel = static_cast<WORD>(dibBitCount);
        info.bmWidthBytes = dibStride;
        info.bmBits = const_cast<Bitmap*>(this)->DibBits();
    } else {
        info.bmBitsPixel = 32;
        info.bmWidthBytes = surface.width * 4;
        info.bmBits = nullptr;
    }
    std::memcpy(buffer, &info, sizeof info);
    return kSize;
}

void* Bitmap::DibBits() {
    if (dibBitCount == 0) {
        return nullptr;
    }
    // Without separate rows the program writes straight into the surface, and no copying is
    // needed.
    return DibSeparate() ? static_cast<void*>(dibRows.data())
                         : static_cast<void*>(surface.pixels.data());
}

// Call only when DibSeparate() holds, since otherwise there are no rows to read. All surface
// pixels are overwritten.
void Bitmap::LoadFromDib() {
    const int bytesPerPixel = dibBitCount / 8;
    for (int y = 0; y < surface.height; ++y) {
        // The surface is top-down, so a bottom-up DIB is read from its end: with 3 rows, surface
        // row 0 comes from DIB row 2.
        const int row = dibBottomUp ? surface.height - 1 - y : y;
        // Each row is located by the stride, which skips the padding that stepping through pixels
        // would run into.
        const std::uint8_t* in = dibRows.data() + static_cast<std::size_t>(row) * dibStride;
        std::uint32_t* out = surface.Row(y);
        for (int x = 0; x < surface.width; ++x, in += bytesPerPixel) {
            // Rows hold blue, green, red (and a fourth, unused byte at 32 bits).
            out[x] = (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[1]} << 8) | in[0];
        }
    }
}

// The reverse of LoadFromDib, with the same precondition. Every pixel is rewritten, not just those
// drawn.
void Bitmap::StoreToDib() {
    const int bytesPerPixel = dibBitCount / 8;
    for (int y = 0; y < surface.height; ++y) {
        const int row = dibBottomUp ? surface.height - 1 - y : y;
        std::uint8_t* out = dibRows.data() + static_cast<std::size_t>(row) * dibStride;
        const std::uint32_t* in = surface.Row(y);
        for (int x = 0; x < surface.width; ++x, out += bytesPerPixel) {
            out[0] = static_cast<std::uint8_t>(in[x]);
            out[1] = static_cast<std::uint8_t>(in[x] >> 8);
            out[2] = static_cast<std::uint8_t>(in[x] >> 16);
            if (bytesPerPixel == 4) {
                // Surface pixels carry no fourth channel, so whatever the program kept in this
                // byte is lost.
                out[3] = 0;
            }
        }
    }
}

namespace {

template <class T>
std::uintptr_t InsertStock(std::unique_ptr<T> object) {
    object->stock = true;
    return GdiObjects().Insert(std::move(object));
}

struct StockSet {
    std::uintptr_t defaultBitmap = 0;
    // Indexed by the stock constants themselves, WHITE_BRUSH (0) to NULL_BRUSH (5).
    std::array<std::uintptr_t, NULL_BRUSH + 1> brushes{};
    std::array<std::uintptr_t, 3> pens{};  // white, black, null
};

// Handles are re-made if the table lost them (only a test resetting the table does that).
StockSet& Stock() {
    static StockSet set;
    // The bitmap's handle stands for the whole set: if it is missing, all the objects are made
    // anew.
    if (!GdiObjects().Find(set.defaultBitmap)) {
        set.defaultBitmap = InsertStock(std::make_unique<Bitmap>(1, 1));
        constexpr std::array<std::uint32_t, 5> kGreys = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040,
                                                         0x000000};
        // The greys run from white to black in the order of the constants WHITE_BRUSH to
        // BLACK_BRUSH, so their order must not change.
        for (std::size_t i = 0; i < kGreys.size(); ++i) {
            set.brushes[i] = InsertStock(std::make_unique<Brush>(kGreys[i]));
        }
        set.brushes[NULL_BRUSH] = InsertStock(std::make_unique<Brush>(0, true));
        set.pens[0] = InsertStock(std::make_unique<Pen>(PS_SOLID, 1, 0xFFFFFF));
        set.pens[1] = InsertStock(std::make_unique<Pen>(PS_SOLID, 1, 0x000000));
        set.pens[2] = InsertStock(std::make_unique<Pen>(PS_NULL, 1, 0x000000));
    }
    return set;
}

}  // namespace

HBITMAP DefaultBitmap() {
    return core::ToHandle<HBITMAP>(Stock().defaultBitmap);
}

HBRUSH StockBrush(int index) {
    if (index < WHITE_BRUSH || index > NULL_BRUSH) {
        return nullptr;
    }
    return core::ToHandle<HBRUSH>(Stock().brushes[static_cast<std::size_t>(index)]);
}

HPEN StockPen(int index) {
    if (index < WHITE_PEN || index > NULL_PEN) {
        return nullptr;
    }
    // Pen constants start at WHITE_PEN, 6, so BLACK_PEN, 7, lands in slot 1.
    return core::ToHandle<HPEN>(Stock().pens[static_cast<std::size_t>(index - WHITE_PEN)]);
}

// Falls back to the white stock brush when the DC holds none or its handle no longer names a
// brush. The table keeps ownership, so the pointer must not outlive the object.
const Brush* CurrentBrush(const DeviceContext& dc) {
    if (const Brush* brush = FindGdiObject<Brush>(dc.brush)) {
        return brush;
    }
    return FindGdiObject<Brush>(StockBrush(WHITE_BRUSH));
}

// Works like CurrentBrush, with the black stock pen as the fallback.
const Pen* CurrentPen(const DeviceContext& dc) {
    if (const Pen* pen = FindGdiObject<Pen>(dc.pen)) {
        return pen;
    }
    return FindGdiObject<Pen>(StockPen(BLACK_PEN));
}

}  // namespace ce::gdi
