/*
 * Holds the handle table shared by all drawing objects, built on first use.
 */
#include "gdi/gdi_object.h"

namespace ce::gdi {

GdiObjectTable& GdiObjects() {
    static GdiObjectTable table;
    return table;
}

}  // namespace ce::gdi
