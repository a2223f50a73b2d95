// LoadBitmapW and LoadImageW: the only resource loaders that need the drawing part.
#include "ce/errors.h"
#include "ce/resources.h"
#include "gdi/surface.h"
#include "res/icon.h"
#include "res/image_resource.h"
#include "res/resource_table.h"

// A missing name leaves the error that the lookup set; bytes refused by ParseImage get their own
// error here.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    const ce::res::ResourceEntry* entry = ce::res::FindEntry(instance, name, RT_BITMAP);
    if (!entry) {
        return nullptr;
    }
    const auto image = ce::res::ParseImage(ce::res::EntryBytes(*entry));
    if (!image) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return ce::gdi::CreateBitmapFromPixels(image->width, image->height, image->pixels.data());
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    switch (type) {
        // The requested size and the flags play no part for a bitmap, which comes at the size
        // stored in the resource.
        case IMAGE_BITMAP:
            return LoadBitmapW(instance, name);
        case IMAGE_ICON:
            // LoadIconImage reads 0 × 0 as the standard size, so this flag overrides whatever size
            // the caller passed.
            if (flags & LR_DEFAULTSIZE) {
                cx = cy = 0;
            }
            return ce::res::LoadIconImage(instance, name, cx, cy);
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}
