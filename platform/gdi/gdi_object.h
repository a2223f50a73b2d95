// The one table of drawing objects: bitmaps, brushes, pens and fonts share it, because
// SelectObject, DeleteObject and GetObjectW take any of them.
#pragma once

#include "core/handle_table.h"

namespace ce::gdi {

// Base of every drawing object; the drawing and text parts derive their own kinds from it.
class GdiObject {
  public:
    virtual ~GdiObject() = default;

    // What GetObjectW reports: fills up to `size` bytes of `buffer` (when not null) and answers
    // the bytes written, or the bytes needed when `buffer` is null; 0 when it has no description.
    virtual int Describe(int size, void* buffer) const {
        (void)size;
        (void)buffer;
        return 0;
    }

    bool stock = false;          // stock objects are never deleted
    int selections = 0;          // device contexts that have it selected
    bool deletePending = false;  // deleted while selected: goes when the last DC lets go
};

using GdiObjectTable = core::HandleTable<GdiObject, core::HandleKind::GdiObject>;
GdiObjectTable& GdiObjects();

// The object behind a handle if it is of kind T, else nullptr.
template <class T, class H>
T* FindGdiObject(H handle) {
    return dynamic_cast<T*>(GdiObjects().Find(handle));
}

}  // namespace ce::gdi
