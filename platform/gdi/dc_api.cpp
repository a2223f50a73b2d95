// Memory device contexts, selecting and deleting drawing objects, DC attributes.
#include <memory>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "device/device.h"
#include "gdi/dc_table.h"
#include "gdi/objects.h"
#include "gdi/surface.h"

namespace ce::gdi {
namespace {

// Stands for the device's default font, which a DC holds as nullptr; the text part draws it.
class DefaultFont : public GdiObject {};

// Makes the object on the first call, and again if the table no longer knows the handle. The stock
// flag keeps DeleteObject from removing it.
HFONT StockFont() {
    static std::uintptr_t handle = 0;
    if (!GdiObjects().Find(handle)) {
        auto font = std::make_unique<DefaultFont>();
        font->stock = true;
        handle = GdiObjects().Insert(std::move(font));
    }
    return core::ToHandle<HFONT>(handle);
}

// Points the DC straight at the surface inside the Bitmap, so the bitmap must outlive its
// selection; DeleteObject refuses to delete a selected one for that reason. The clip list becomes
// one rectangle covering the whole bitmap, and any earlier clipping is lost.
void AttachBitmap(DeviceContext& dc, HBITMAP handle, Bitmap& bitmap) {
    dc.bitmap = handle;
    dc.surface = &bitmap.surface;
    dc.clip = {RECT{0, 0, bitmap.surface.width, bitmap.surface.height}};
}

// Goes through FindDC, so a successful lookup also refreshes the surface from separate DIB rows.
DeviceContext* FindOrFail(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return dc;
}

// Replaces one selected handle by another, keeping the selection counts; answers the old one.
template <class H>
HGDIOBJ Swap(H& slot, H replacement) {
    H previous = slot;
    // Selecting the object already held changes no count. Otherwise the slot is updated before the
    // release, which may erase the previous object if its deletion was pending; the handle
    // answered then names nothing.
    if (previous != replacement) {
        Retain(replacement);
        slot = replacement;
        Release(previous);
    }
    return previous;
}

}  // namespace
}  // namespace ce::gdi

using namespace ce::gdi;

HDC CreateCompatibleDC(HDC reference) {
    if (reference && !FindDC(reference)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = true;
    // A memory DC starts with the shared 1 x 1 stock bitmap, so its surface is set even before the
    // program selects a bitmap of its own.
    const HBITMAP initial = DefaultBitmap();
    AttachBitmap(*dc, initial, *FindGdiObject<Bitmap>(initial));
    return InsertDC(std::move(dc));
}

BOOL DeleteDC(HDC handle) {
    // Asks the table directly, since deleting a DC needs no pixels loaded from its DIB.
    const DeviceContext* dc = DeviceContexts().Find(handle);
    if (!dc || !dc->memory) {
        // A window's DC goes back with ReleaseDC or EndPaint, never here.
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    EraseDC(handle);
    return TRUE;
}

// Finds the kind of the object by casting and puts the handle into the matching slot of the DC.
// The answer is the handle that was there before, which callers select again to restore the DC;
// nullptr means failure.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = FindOrFail(handle);
    GdiObject* found = GdiObjects().Find(object);
    // An object whose deletion is pending counts as gone, even though a DC may still draw with it.
    if (!dc || !found || found->deletePending) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (auto* bitmap = dynamic_cast<Bitmap*>(found)) {
        const auto handleOf = static_cast<HBITMAP>(object);
        // Only memory DCs hold bitmaps, and a bitmap is in one DC at a time (the stock 1 x 1
        // bitmap excepted, which every new memory DC shares).
        if (!dc->memory || (bitmap->selections > 0 && dc->bitmap != handleOf && !bitmap->stock)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HGDIOBJ previous = Swap(dc->bitmap, handleOf);
        // Pixels written to the rows of a separate DIB are not loaded here; the next FindDC on
        // this DC does that.
        AttachBitmap(*dc, handleOf, *bitmap);
        return previous;
    }
    if (dynamic_cast<Brush*>(found)) {
        return Swap(dc->brush, static_cast<HBRUSH>(object));
    }
    if (dynamic_cast<Pen*>(found)) {
        return Swap(dc->pen, static_cast<HPEN>(object));
    }
    // Any other object is a font; the default font is held as nullptr.
    const auto font = static_cast<HFONT>(object);
    // StockFont's handle is turned into nullptr here and back again below, so the caller sees a
    // real handle and cannot mistake the default font for a failure.
    HGDIOBJ previous = Swap(dc->font, font == StockFont() ? nullptr : font);
    return previous ? previous : StockFont();
}

// An unselected object is erased at once, while a selected brush, pen or font is only marked and
// reported as deleted.
BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* found = GdiObjects().Find(object);
    if (!found || found->deletePending) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Succeeds without doing anything, so programs may delete what GetStockObject gave them.
    if (found->stock) {
        return TRUE;
    }
    if (found->selections > 0) {
        // A bitmap in a DC stays until the DC lets go of it; other objects go when released.
        if (dynamic_cast<Bitmap*>(found)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The handle is refused by SelectObject and GetObjectW from now on, but CurrentBrush and
        // CurrentPen do not look at this flag and keep using the object until Release erases it.
        found->deletePending = true;
        return TRUE;
    }
    GdiObjects().Erase(object);
    return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    GdiObject* found = GdiObjects().Find(object);
    if (!found || found->deletePending) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (auto* bitmap = dynamic_cast<Bitmap*>(found); bitmap && bitmap->DibSeparate()) {
        bitmap->LoadFromDib();
    }
    // The kind of object decides the answer. One that keeps the base Describe, such as
    // DefaultFont, gives 0 with no error set.
    return found->Describe(size, buffer);
}

DWORD GetObjectType(HGDIOBJ object) {
    // Device contexts live in a table of their own, so they are tried before the drawing objects.
    if (const DeviceContext* dc = DeviceContexts().Find(object)) {
        return dc->memory ? OBJ_MEMDC : OBJ_DC;
    }
    GdiObject* found = GdiObjects().Find(object);
    if (!found || found->deletePending) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (dynamic_cast<Bitmap*>(found)) {
        return OBJ_BITMAP;
    }
    if (dynamic_cast<Brush*>(found)) {
        return OBJ_BRUSH;
    }
    if (dynamic_cast<Pen*>(found)) {
        return OBJ_PEN;
    }
    // Fonts are recognised by elimination, as in SelectObject; a new kind of object would need its
    // own test above.
    return OBJ_FONT;
}

HGDIOBJ GetStockObject(int index) {
    // StockBrush and StockPen answer nullptr outside their own ranges, so the index can be tried
    // on each in turn. BLACK_PEN, which is 7, lies past NULL_BRUSH, 5, and is found by StockPen.
    if (HBRUSH brush = StockBrush(index)) {
        return brush;
    }
    if (HPEN pen = StockPen(index)) {
        return pen;
    }
    if (index == SYSTEM_FONT) {
        return StockFont();
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

// The handle only has to be valid: a memory DC also gets the size of the screen, not that of its
// bitmap. An unknown index gives 0 without setting an error.
int GetDeviceCaps(HDC handle, int index) {
    if (!FindOrFail(handle)) {
        return 0;
    }
    const ce::device::Profile& profile = ce::device::CurrentProfile();
    switch (index) {
        case HORZRES:
            return ScreenSurface().width;
        case VERTRES:
            return ScreenSurface().height;
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return profile.dpi;
        default:
            return 0;
    }
}

// Answers the previous mode. 0 can stand for failure because the two modes are 1 and 2.
int SetBkMode(HDC handle, int mode) {
    DeviceContext* dc = FindOrFail(handle);
    if (!dc) {
        return 0;
    }
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = dc->backgroundMode;
    dc->backgroundMode = mode;
    return previous;
}

int GetBkMode(HDC handle) {
    const DeviceContext* dc = FindOrFail(handle);
    return dc ? dc->backgroundMode : 0;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    DeviceContext* dc = FindOrFail(handle);
    if (!dc) {
        return CLR_INVALID;
    }
    const COLORREF previous = dc->backgroundColor;
    // Only the low 24 bits are kept, so 0x02123456 is stored as 0x123456. A stored colour can
    // therefore never equal CLR_INVALID, which has all 32 bits set, and the getter's failure value
    // stays distinct.
    dc->backgroundColor = color & 0xFFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC handle) {
    const DeviceContext* dc = FindOrFail(handle);
    return dc ? dc->backgroundColor : CLR_INVALID;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    DeviceContext* dc = FindOrFail(handle);
    if (!dc) {
        return CLR_INVALID;
    }
    const COLORREF previous = dc->textColor;
    // Masked like the background colour, for the same reason.
    dc->textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC handle) {
    const DeviceContext* dc = FindOrFail(handle);
    // 0 could not report a failure here, as it is black, the initial text colour.
    return dc ? dc->textColor : CLR_INVALID;
}
