// Making bitmaps, brushes and pens.
#include <cstdlib>
#include <memory>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "gdi/objects.h"

using namespace ce::gdi;

namespace {

// The table takes over the object; only its handle, cast to the wanted type, goes back to the
// caller.
template <class H, class T>
H Insert(std::unique_ptr<T> object) {
    return ce::core::ToHandle<H>(GdiObjects().Insert(std::move(object)));
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) {
    // Every surface of the device has the same 32-bit format, so the reference only has to exist.
    if (reference && !FindDC(reference)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!AcceptableBitmapSize(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Insert<HBITMAP>(std::make_unique<Bitmap>(width, height));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    // Cleared before the checks, so that every failure leaves the caller with a null pointer.
    if (bits) {
        *bits = nullptr;
    }
    if (dc && !FindDC(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (section || offset != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (!info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const long long width = header.biWidth;
    // The height is widened to 64 bits first, because the absolute value of -2147483648 does not
    // fit in an int.
    const long long height = std::llabs(static_cast<long long>(header.biHeight));
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        (header.biBitCount != 24 && header.biBitCount != 32) || header.biCompression != BI_RGB ||
        !AcceptableBitmapSize(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>(static_cast<int>(width), static_cast<int>(height));
    bitmap->dibBitCount = header.biBitCount;
    // A positive biHeight puts the bottom row first in memory; LoadFromDib and StoreToDib then
    // flip the rows.
    bitmap->dibBottomUp = header.biHeight > 0;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, and (15 + 3) /
    // 4 * 4 gives 16.
    bitmap->dibStride = static_cast<int>((width * header.biBitCount / 8 + 3) / 4 * 4);
    // Top-down 32-bit rows are exactly the surface's own pixels; other layouts keep their rows.
    if (header.biBitCount != 32 || bitmap->dibBottomUp) {
        bitmap->dibRows.assign(static_cast<std::size_t>(bitmap->dibStride) * height, 0);
    }
    // Taken before the move, which leaves `bitmap` null. The address holds afterwards because only
    // ownership moves, not the Bitmap or its pixel vectors.
    void* rows = bitmap->DibBits();
    HBITMAP handle = Insert<HBITMAP>(std::move(bitmap));
    if (bits) {
        *bits = rows;
    }
    return handle;
}

// The brush keeps a surface pixel, not a COLORREF, so FillRect can write it unconverted.
HBRUSH CreateSolidBrush(COLORREF color) {
    return Insert<HBRUSH>(std::make_unique<Brush>(ToPixel(color)));
}

// PS_SOLID and PS_NULL are the only styles taken, with a width from 0 to 4096.
HPEN CreatePen(int style, int width, COLORREF color) {
    if ((style != PS_SOLID && style != PS_NULL) || width < 0 || width > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Insert<HPEN>(std::make_unique<Pen>(style, width, ToPixel(color)));
}
