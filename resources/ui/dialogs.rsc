// The dialog templates: the frame every dialog is shown in, the contents it hosts and the pages
// of the options. Positions are dialog units of 8-point Tahoma; the frame and the contents are
// sized to the screen when they are shown, so only the controls' places matter here.

// The frame: the title line; the content is placed below it.
dialog IDD_FRAME
    rect 0 0 160 200
    style WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "STATIC" IDC_FRAME_TITLE "" 4 2 152 12 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
end

// The tab host: pages above, the tab control along the bottom.
dialog IDD_TAB_HOST
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "SysTabControl32" IDC_TAB_CONTROL "" 0 166 160 14 style WS_VISIBLE | WS_TABSTOP | TCS_BOTTOM
end

// A message: one static of several lines.
dialog IDD_MESSAGE
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "STATIC" IDC_MESSAGE_TEXT "" 6 6 148 120 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
end

// Best times: the list of ten, placed by the dialog to fit the screen.
dialog IDD_BEST_TIMES
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "SysListView32" IDC_BEST_TIMES_LIST "" 4 4 152 120 style WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER
end

// The winner's name.
dialog IDD_QUALIFY
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "STATIC" IDC_QUALIFY_TEXT "You win!\nYour time is qualified for the Best Times list.\n\nPlease enter your name:" 6 6 148 50 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "EDIT" IDC_QUALIFY_NAME "" 6 58 148 14 style ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE
end

// Statistics: five rows of a right-aligned label and its value.
dialog IDD_STATISTICS
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "STATIC" IDC_STATIC "Games Played:" 4 8 88 10 style SS_RIGHT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATISTICS_PLAYED "" 96 8 60 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATIC "Games Won:" 4 22 88 10 style SS_RIGHT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATISTICS_WON "" 96 22 60 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATIC "Win Rate:" 4 36 88 10 style SS_RIGHT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATISTICS_WIN_RATE "" 96 36 60 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATIC "Total Time:" 4 50 88 10 style SS_RIGHT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATISTICS_TOTAL_TIME "" 96 50 60 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATIC "Average Game Time:" 4 64 88 10 style SS_RIGHT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_STATISTICS_AVERAGE_TIME "" 96 64 60 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
end

// The markup viewer fills this content; it has no controls of its own.
dialog IDD_HTML
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
end

// About: the logo, then the name, the version, the notice and the maker, centred.
dialog IDD_ABOUT
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "STATIC" IDC_ABOUT_LOGO "" 8 8 144 56 style SS_BITMAP | SS_CENTERIMAGE | WS_VISIBLE
    control "STATIC" IDC_ABOUT_NAME "" 8 70 144 12 style SS_CENTER | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_ABOUT_VERSION "" 8 84 144 10 style SS_CENTER | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_ABOUT_NOTICE "" 8 98 144 20 style SS_CENTER | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_ABOUT_MAKER "" 8 122 144 10 style SS_CENTER | SS_NOPREFIX | WS_VISIBLE
end

// Skins: one list, placed by the dialog to fill its window.
dialog IDD_SKINS
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "LISTBOX" IDC_SKINS_LIST "" 4 4 152 160 style WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT
end

// Options, Game page. The options place these controls in pixels when they open; the places here
// are close to those on QVGA.
dialog IDD_GAME_PAGE
    rect 0 0 160 150
    style WS_CHILD | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "BUTTON" IDC_TIMED_GAME "Timed Game" 7 7 100 12 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE
    control "STATIC" IDC_TIME_LIMIT_LABEL "Time Limit:" 7 25 52 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "COMBOBOX" IDC_TIME_LIMIT "" 60 23 60 60 style CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE
    control "STATIC" IDC_GAME_TYPE_LABEL "Game Type:" 7 45 52 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "COMBOBOX" IDC_GAME_TYPE "" 60 43 84 70 style CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE
    control "BUTTON" IDC_WINNABLE_ONLY "Winnable deals only" 7 63 130 12 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE
    control "BUTTON" IDC_WARN_LOST "Warn when the deal is lost" 7 79 130 12 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE
end

// Game number: the deal in play and the number to deal.
dialog IDD_GAME_NUMBER
    rect 0 0 160 180
    style WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "STATIC" IDC_GAME_NUMBER_TEXT "" 6 6 148 40 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "EDIT" IDC_GAME_NUMBER_EDIT "" 6 40 80 14 style ES_LEFT | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE
end

// Options, Interface page.
dialog IDD_INTERFACE_PAGE
    rect 0 0 160 150
    style WS_CHILD | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "STATIC" IDC_PLAY_MODE_LABEL "Play Mode:" 7 8 52 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "COMBOBOX" IDC_PLAY_MODE "" 60 6 84 60 style CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE
    control "STATIC" IDC_CARD_BACK_LABEL "Card Back:" 7 28 52 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "BUTTON" IDC_CARD_BACK "" 60 26 30 40 style BS_OWNERDRAW | BS_NOTIFY | WS_TABSTOP | WS_VISIBLE
    control "STATIC" IDC_BACKGROUND_LABEL "Background:" 7 58 52 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "BUTTON" IDC_BACKGROUND "" 60 56 40 12 style BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE
    control "BUTTON" IDC_SHOW_TIMER "Show Timer" 7 76 100 12 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE
end

// Options, Advanced page.
dialog IDD_ADVANCED_PAGE
    rect 0 0 160 150
    style WS_CHILD | DS_CONTROL | DS_SETFONT
    font 8 "Tahoma"
    caption ""
    control "BUTTON" IDC_ANIMATION "Animation" 7 7 120 12 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE
    control "BUTTON" IDC_ADVANCED_PILE_VIEW "Advanced Pile View" 7 23 120 12 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE
    control "BUTTON" IDC_SOFTKEY_MENU "Softkey Menu" 7 39 120 12 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE
    control "STATIC" IDC_NAVIGATION_LABEL_1 "Keyboard" 7 57 78 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "STATIC" IDC_NAVIGATION_LABEL_2 "Navigation Algorithm:" 7 67 78 10 style SS_LEFT | SS_NOPREFIX | WS_VISIBLE
    control "COMBOBOX" IDC_NAVIGATION "" 86 66 60 50 style CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE
end
