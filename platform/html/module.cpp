// The built-in library "Htmlview.dll": its one entry point makes the viewer class available.
#include "ce/html.h"
#include "html/viewer.h"
#include "res/modules.h"

namespace {

BOOL WINAPI InitHTMLControl(HINSTANCE instance) {
    return ce::html::RegisterViewerClass(instance) ? TRUE : FALSE;
}

FARPROC Export(InitHtmlControlProc proc) {
    // Callers cast the address back to the entry point's own type before calling it; the
    // generic function type in between says the change of type is meant.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(proc));
}

const bool registered = [] {
    ce::res::RegisterBuiltinModule(u"Htmlview.dll",
                                   {{1, "InitHTMLControl", Export(InitHTMLControl)}});
    return true;
}();

}  // namespace

// Referenced by the link options of the device library, so that this file, which nothing calls
// directly, is always part of a program and the library is there before main runs.
extern "C" bool ce_html_module_registered() {
    return registered;
}
