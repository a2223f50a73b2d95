// The device's layers wired together from the top: the window manager at the bottom learns
// what the layers above it provide (the default backend, the standard control classes, its
// drawing) before the program starts, so that it never reaches up to them itself.
#include "backend/backends.h"
#include "controls/classes.h"
#include "core/backend.h"
#include "core/paint.h"
#include "core/window_tree.h"
#include "gdi/window_dc.h"

namespace {

const bool kWired = [] {
    ce::core::SetDefaultBackend(&ce::backend::MakeHeadless);
    ce::core::SetStandardClassMaker(&ce::controls::MakeControlClassesFor);
    ce::core::SetWindowDrawing(ce::gdi::WindowDrawing());
    return true;
}();

}  // namespace

// Nothing calls into this file: the build keeps it through this symbol.
extern "C" bool ce_device_wired() {
    return kWired;
}
