// The drawing part's own kinds of drawing objects: bitmaps, brushes and pens.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/gdi.h"
#include "gdi/dc.h"
#include "gdi/gdi_object.h"
#include "gdi/surface.h"

namespace ce::gdi {

// 0x00BBGGRR (COLORREF) to the surfaces' 0x00RRGGBB and back.
constexpr std::uint32_t ToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ToColorRef(std::uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// Largest bitmap side and area accepted, so a bad size is refused instead of exhausting memory.
constexpr int kMaxBitmapSide = 16384;
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;
bool AcceptableBitmapSize(long long width, long long height);

class Bitmap : public GdiObject {
  public:
    Bitmap(int width, int height);
    int Describe(int size, void* buffer) const override;

    Surface surface;

    // A DIB section whose caller-visible rows are not the surface's own layout keeps them here;
    // the pixels are brought in before use and written back after drawing.
    std::vector<std::uint8_t> dibRows;
    int dibBitCount = 0;  // 0: no DIB section, else 24 or 32
    int dibStride = 0;    // bytes per row, a multiple of 4
    bool dibBottomUp = false;
    bool DibSeparate() const { return dibBitCount != 0 && !dibRows.empty(); }
    void* DibBits();
    void LoadFromDib();
    void StoreToDib();
};

class Brush : public GdiObject {
  public:
    explicit Brush(std::uint32_t pixel, bool hollow = false) : color(pixel), null(hollow) {}
    std::uint32_t color;  // 0x00RRGGBB
    bool null;            // draws nothing
};

class Pen : public GdiObject {
  public:
    Pen(int penStyle, int penWidth, std::uint32_t pixel)
        : style(penStyle), width(penWidth), color(pixel) {}
    int style;
    int width;            // 0 and 1 both draw one pixel wide
    std::uint32_t color;  // 0x00RRGGBB
};

// Stock objects, made on first use and never deleted.
HBITMAP DefaultBitmap();  // the 1 x 1 bitmap a new memory DC holds
HBRUSH StockBrush(int index);
HPEN StockPen(int index);

// The brush and pen a DC draws with, falling back to the stock ones.
const Brush* CurrentBrush(const DeviceContext& dc);
const Pen* CurrentPen(const DeviceContext& dc);

// A brush argument: a brush handle or a system colour index + 1, as FillRect accepts.
const Brush* ResolveBrush(HBRUSH brush);

}  // namespace ce::gdi
