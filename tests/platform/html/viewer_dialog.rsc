// A dialog whose one control is a markup viewer filling it, as a rules page has.
#include "symbols.rsc"

dialog 200
    rect 0 0 160 140
    style WS_POPUP | WS_VISIBLE | DS_SETFONT
    font 8 "Tahoma"
    caption "Game Rules"
    control "DISPLAYCLASS" 100 "" 0 0 160 140 style WS_TABSTOP | WS_VISIBLE
end
