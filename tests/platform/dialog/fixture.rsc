// Dialog templates of the dialog tests. "Probe" is the tests' own control class: it answers
// WM_GETDLGCODE with the low byte of its style, so these templates choose what each control
// wants for itself (0x20: a push button, 0x10: the default push button, 0x08: an edit's
// selection, 0x01: the arrows, 0x02: Tab).
#include "symbols.rsc"

// Navigation: a tab stop, a group of three (the first a tab stop), a hidden and a disabled tab
// stop, a control that wants the arrows, and a push button.
dialog 100
    rect 10 10 150 120
    style WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT
    font 8 "Tahoma"
    caption "Navigation"
    control "Probe" 10 "name" 4 4 60 12 style WS_TABSTOP | WS_VISIBLE | 0x08
    control "Probe" 11 "red" 4 20 60 12 style WS_TABSTOP | WS_GROUP | WS_VISIBLE
    control "Probe" 12 "green" 4 34 60 12 style WS_VISIBLE
    control "Probe" 13 "blue" 4 48 60 12 style WS_VISIBLE
    control "Probe" 14 "hidden" 4 62 60 12 style WS_TABSTOP | WS_GROUP
    control "Probe" 15 "disabled" 4 76 60 12 style WS_TABSTOP | WS_GROUP | WS_DISABLED | WS_VISIBLE
    control "Probe" 16 "list" 70 4 60 40 style WS_TABSTOP | WS_GROUP | WS_VISIBLE | 0x01
    control "Probe" 17 "Apply" 70 90 40 14 style WS_TABSTOP | WS_VISIBLE | 0x20
end

// A plain dialog with two tab stops, for the modal loop.
dialog 101
    rect 0 0 120 60
    style WS_POPUP | DS_SETFONT
    font 8 "Tahoma"
    caption "Plain"
    control "Probe" 20 "one" 4 4 50 12 style WS_TABSTOP | WS_VISIBLE
    control "Probe" 21 "two" 4 20 50 12 style WS_TABSTOP | WS_VISIBLE
end

// A frame whose only control is not a tab stop; its content comes from template 103.
dialog 102
    rect 0 0 160 140
    style WS_POPUP | DS_SETFONT
    font 8 "Tahoma"
    caption "Frame"
    control "Probe" 6000 "Title" 0 0 160 12 style WS_VISIBLE
end

// Content, a child dialog that is a control parent.
dialog 103
    rect 0 14 160 120
    style WS_CHILD | WS_VISIBLE | DS_CONTROL
    font 8 "Tahoma"
    caption ""
    control "Probe" 30 "inner one" 4 4 60 12 style WS_TABSTOP | WS_VISIBLE
    control "Probe" 31 "inner two" 4 20 60 12 style WS_TABSTOP | WS_VISIBLE
end

// A dialog with a default push button.
dialog 104
    rect 0 0 120 60
    style WS_POPUP | DS_SETFONT
    font 8 "Tahoma"
    caption "Default"
    control "Probe" 40 "field" 4 4 50 12 style WS_TABSTOP | WS_VISIBLE
    control "Probe" 41 "Go" 60 40 40 14 style WS_TABSTOP | WS_VISIBLE | 0x10
end

// A control of a class nobody registered.
dialog 105
    rect 0 0 80 40
    style WS_POPUP
    font 8 "Tahoma"
    caption "Broken"
    control "NoSuchClass" 50 "" 4 4 50 12 style WS_VISIBLE
end

// A small dialog of the standard controls, centred on the screen.
dialog 106
    rect 0 0 150 112
    style WS_POPUP | WS_BORDER | WS_VISIBLE | DS_SETFONT | DS_CENTER
    font 8 "Tahoma"
    caption "Options"
    control "STATIC" 65535 "Game Type:" 6 8 50 10 style WS_VISIBLE | SS_LEFT
    control "COMBOBOX" 5001 "" 60 6 84 60 style WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST
    control "BUTTON" 5000 "Timed Game" 6 24 80 12 style WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX
    control "STATIC" 65535 "Player:" 6 43 50 10 style WS_VISIBLE | SS_LEFT
    control "EDIT" 5002 "" 60 41 84 13 style WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL
    control "LISTBOX" 5003 "" 6 60 138 30 style WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT
    control "BUTTON" IDOK "OK" 30 94 40 14 style WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON
    control "BUTTON" IDCANCEL "Cancel" 80 94 40 14 style WS_VISIBLE | WS_TABSTOP
end

dialog 107
    rect 0 0 150 80
    style WS_POPUP | WS_BORDER | WS_VISIBLE | DS_SETFONT | DS_CENTER
    font 8 "Tahoma"
    caption "No default"
    control "BUTTON" 30 "Defaults" 6 6 60 14 style WS_VISIBLE | WS_TABSTOP
    control "LISTBOX" 31 "" 6 24 138 40 style WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_HASSTRINGS
end
