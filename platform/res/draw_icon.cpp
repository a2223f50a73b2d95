// DrawIcon: the icon's drawn pixels onto a device context, clipped like any other output.
#include "ce/errors.h"
#include "ce/resources.h"
#include "gdi/clip.h"
#include "gdi/dc.h"
#include "res/icon.h"

// Both handles are resolved before a pixel is touched, so a failed call draws nothing.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    ce::gdi::DeviceContext* target = ce::gdi::FindDC(dc);
    const ce::res::Icon* image = ce::res::FindIcon(icon);
    if (!target || !image) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The far edges are summed in 64 bits, since x plus the width can pass the range of int when x
    // is near its maximum.
    ce::gdi::ForEachVisible(*target, x, y, std::int64_t{x} + image->width,
                            std::int64_t{y} + image->height, [&](const ce::gdi::Box& box) {
                                for (int sy = box.top; sy < box.bottom; ++sy) {
                                    // Boxes are in surface coordinates, so the origin and y come
                                    // off to give the icon's own row: sy = 57 with origin 20 and y
                                    // = 30 is row 7.
                                    const int iy = sy - target->origin.y - y;
                                    std::uint32_t* row = target->surface->Row(sy);
                                    for (int sx = box.left; sx < box.right; ++sx) {
                                        const std::size_t i =
                                            static_cast<std::size_t>(iy) * image->width +
                                            static_cast<std::size_t>(sx - target->origin.x - x);
                                        // The mask decides, not the colour, because 0 is also the
                                        // valid pixel value for black.
                                        if (image->mask[i]) {
                                            row[sx] = image->pixels[i];
                                        }
                                    }
                                }
                            });
    ce::gdi::NoteDrawn(*target, x, y, std::int64_t{x} + image->width,
                       std::int64_t{y} + image->height);
    return TRUE;
}
