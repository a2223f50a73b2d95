// The one table of drawing objects: bitmaps, brushes, pens and fonts share it, because
// SelectObject, DeleteObject and GetObjectW take any of them.
#pragma once

#include "core/handle_table.h"

namespace ce::gdi {

// Base of every drawing object; the drawing and text parts derive their own kinds from it.
class GdiObject {
public:
    virtual ~GdiObject() = default;
};

using GdiObjectTable = core::HandleTable<GdiObject, core::HandleKind::GdiObject>;
GdiObjectTable& GdiObjects();

// The object behind a handle if it is of kind T, else nullptr.
template <class T, class H>
T* FindGdiObject(H handle) {
    return dynamic_cast<T*>(GdiObjects().Find(handle));
}

}  // namespace ce::gdi
