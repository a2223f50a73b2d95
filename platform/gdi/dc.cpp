/*
 * Keeps device contexts in one table and ties each memory DC to the bitmap it draws on. Drawing
 * runs in a fixed order: FindDC brings in pixels the program wrote to separate DIB rows, the
 * caller changes the surface, and NoteDrawn writes them back or reports the screen area as
 * changed. Retain and Release count selections, so an object deleted while selected lasts until
 * its last DC lets go.
 */
#include "gdi/dc.h"

#include "ce/errors.h"
#include "ce/gdi.h"
#include "gdi/clip.h"
#include "gdi/dc_table.h"
#include "gdi/objects.h"
#include "gdi/surface.h"

namespace ce::gdi {

DcTable& DeviceContexts() {
    static DcTable table;
    return table;
}

DeviceContext* FindDC(HDC handle) {
    DeviceContext* dc = DeviceContexts().Find(handle);
    if (dc && dc->memory) {
        if (Bitmap* bitmap = FindGdiObject<Bitmap>(dc->bitmap); bitmap && bitmap->DibSeparate()) {
            // A second lookup between drawing and NoteDrawn would overwrite the new pixels with
            // the old rows.
            bitmap->LoadFromDib();
        }
    }
    return dc;
}

void NoteDrawn(const DeviceContext& dc) {
    constexpr std::int64_t kAll = std::int64_t{1} << 40;  // beyond any surface
    // 2^40 also leaves room for ForEachVisible to add the 32-bit origin without overflowing 64
    // bits.
    NoteDrawn(dc, -kAll, -kAll, kAll, kAll);
}

void NoteDrawn(const DeviceContext& dc, std::int64_t left, std::int64_t top, std::int64_t right,
               std::int64_t bottom) {
    if (!dc.memory) {
        ForEachVisible(dc, left, top, right, bottom, [](const Box& box) {
            NoteScreenChanged(RECT{box.left, box.top, box.right, box.bottom});
        });
        return;
    }
    // The whole bitmap is stored, whatever rectangle was given.
    if (Bitmap* bitmap = FindGdiObject<Bitmap>(dc.bitmap); bitmap && bitmap->DibSeparate()) {
        bitmap->StoreToDib();
    }
}

void Retain(HGDIOBJ object) {
    if (GdiObject* found = GdiObjects().Find(object)) {
        ++found->selections;
    }
}

void Release(HGDIOBJ object) {
    GdiObject* found = GdiObjects().Find(object);
    if (!found) {
        return;
    }
    if (found->selections > 0) {
        --found->selections;
    }
    if (found->selections == 0 && found->deletePending) {
        GdiObjects().Erase(object);
    }
}

HDC InsertDC(std::unique_ptr<DeviceContext> dc) {
    dc->brush = StockBrush(WHITE_BRUSH);
    dc->pen = StockPen(BLACK_PEN);
    // These counts match the releases in EraseDC.
    Retain(dc->brush);
    Retain(dc->pen);
    if (dc->bitmap) {
        Retain(dc->bitmap);
    }
    return core::ToHandle<HDC>(DeviceContexts().Insert(std::move(dc)));
}

void EraseDC(HDC handle) {
    std::unique_ptr<DeviceContext> dc = DeviceContexts().Erase(handle);
    if (!dc) {
        return;
    }
    Release(dc->bitmap);
    Release(dc->brush);
    Release(dc->pen);
    Release(dc->font);
}

}  // namespace ce::gdi
