// Dialog templates of the framework's dialog tests.
#include "symbols.rsc"

// A label without an id of its own before an edit field, and a push button.
dialog 700
    rect 10 10 120 60
    style WS_POPUP | WS_CAPTION | DS_SETFONT
    font 8 "Tahoma"
    caption "Plain"
    control "STATIC" 0xFFFF "Name:" 4 4 30 12 style WS_VISIBLE
    control "EDIT" 10 "" 40 4 70 12 style WS_VISIBLE | WS_TABSTOP | WS_BORDER
    control "BUTTON" 11 "Go" 40 30 40 14 style WS_VISIBLE | WS_TABSTOP
end
