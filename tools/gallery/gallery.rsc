// The gallery's resources: its dialog templates, menus, menu bars and the menu icon strips of
// both screen classes. Window and control styles come from the program's symbols.rsc.
#include "symbols.rsc"

define ES_NUMBER 0x2000
define IDM_DEFAULTS 41001
define IDC_TITLE 2000
define IDC_GAME_LABEL 2001
define IDC_GAME 2002
define IDC_TIMED 2003
define IDC_LIMIT_LABEL 2004
define IDC_LIMIT 2005
define IDC_BACKGROUND_LABEL 2006
define IDC_BACKGROUND 2007
define IDC_DEFAULTS 2008
define IDC_SKINS 2009
define IDC_BEST_TIMES 2010
define IDC_HINT 2011
define IDC_TABS 2012

strings
    IDS_OK "OK"
    IDS_CANCEL "Cancel"
    IDM_UNDO "Undo"
    IDM_NEXT_MOVE "Next Move"
    IDM_GAME_RULES "Help"
    IDM_MENU "Menu"
    IDM_CLOSE "Close"
    IDM_DEFAULTS "Defaults"
end

// The popup of both main menu bars.
menu 300
    popup "Menu"
        item "New Game" IDM_NEW_GAME
        item "Restart Game" IDM_RESTART
        item "Show Next Move" IDM_NEXT_MOVE
        item "Game Rules…" IDM_GAME_RULES
        separator
        item "Best Times…" IDM_BEST_TIMES
        item "Statistics…" IDM_STATISTICS
        separator
        item "Options…" IDM_OPTIONS
        item "Skins…" IDM_SKINS
        separator
        item "About…" IDM_ABOUT
    end
end

// The options dialog's "Menu" softkey.
menu 301
    popup "Menu"
        item "Help…" IDM_HELP
        separator
        item "Cancel" IDCANCEL
    end
end

// Main window, icon form: undo, next move, help and the menu from the four-icon strip.
menubar 300 menu 300
    button IDM_UNDO image 0 string IDM_UNDO
    button IDM_NEXT_MOVE image 1 string IDM_NEXT_MOVE
    separator
    button IDM_GAME_RULES image 2 string IDM_GAME_RULES
    separator
    button IDM_MENU image 3 string IDM_MENU popup 0
end

// Main window, softkey form: "Undo" and "Menu".
menubar 301 menu 300
    button IDM_UNDO string IDM_UNDO
    button IDM_MENU string IDM_MENU popup 0
end

// The options dialog: "Defaults" and "Menu".
menubar 302 menu 301
    button IDM_DEFAULTS string IDM_DEFAULTS
    button IDM_MENU string IDM_MENU popup 0
end

// The rules page: "Close".
menubar 303 menu 0
    button IDOK string IDM_CLOSE
end

// The menu icons of the QVGA and the VGA screen; what is not drawn is the bar's key colour.
bitmap 500 "../../resources/ui/art/menu_icons_16.png" key MENU_IMAGE_KEY
bitmap 501 "../../resources/ui/art/menu_icons_32.png" key MENU_IMAGE_KEY

// One of every control, laid out for the full-screen size of the QVGA screen (160 by 165 units); the tab control is placed along the
// bottom edge when the dialog has its full-screen size.
dialog 400
    rect 0 0 160 165
    style WS_POPUP | DS_SETFONT
    font 8 "Tahoma"
    caption "Options"
    control "STATIC" IDC_TITLE "Options" 4 3 152 10 style WS_VISIBLE | SS_LEFT | SS_NOPREFIX
    control "STATIC" IDC_GAME_LABEL "Game Type:" 4 21 48 10 style WS_VISIBLE | SS_LEFT
    control "COMBOBOX" IDC_GAME "" 54 19 102 80 style WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST
    control "BUTTON" IDC_TIMED "Timed Game" 4 36 64 12 style WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX
    control "STATIC" IDC_LIMIT_LABEL "Minutes:" 70 38 44 10 style WS_VISIBLE | SS_RIGHT
    control "EDIT" IDC_LIMIT "10" 118 36 38 12 style WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER
    control "STATIC" IDC_BACKGROUND_LABEL "Background:" 4 55 48 10 style WS_VISIBLE | SS_LEFT
    control "BUTTON" IDC_BACKGROUND "" 54 53 36 14 style WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_NOTIFY
    control "BUTTON" IDC_DEFAULTS "Defaults" 104 53 52 14 style WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON
    control "LISTBOX" IDC_SKINS "" 4 72 74 46 style WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS
    control "SysListView32" IDC_BEST_TIMES "" 82 72 74 46 style WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER
    control "STATIC" IDC_HINT "Tap Background to choose the colour of the game field. New skins are found in the Skins folder." 4 122 152 26 style WS_VISIBLE | SS_LEFT
    control "SysTabControl32" IDC_TABS "" 0 150 160 15 style WS_VISIBLE | WS_TABSTOP | 0x0002
end

// The rules page: the markup viewer is made when the dialog starts, for it needs its library.
dialog 401
    rect 0 0 160 165
    style WS_POPUP | DS_SETFONT
    font 8 "Tahoma"
    caption "Game Rules"
    control "STATIC" IDC_TITLE "Game Rules" 4 3 152 10 style WS_VISIBLE | SS_LEFT | SS_NOPREFIX
end
