// Menus, menu bars and the accelerator table.

// Popup of the icon-form main menu bar.
menu IDR_ICON_BAR_MENU
    popup "Menu"
        item "New Game" IDM_NEW_GAME
        item "Restart Game" IDM_RESTART
        item "Redo" IDM_REDO
        item "Game Number…" IDM_GAME_NUMBER
        item "Solve" IDM_SOLVE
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

// Popup of the Options dialog's "Menu" softkey.
menu IDR_HELP_CANCEL_MENU
    popup "Menu"
        item "Help…" IDM_HELP
        separator
        item "Cancel" IDCANCEL
    end
end

// Popup of the softkey-form main menu bar.
menu IDR_SOFTKEY_BAR_MENU
    popup "Menu"
        item "New Game" IDM_NEW_GAME
        item "Restart Game" IDM_RESTART
        item "Redo" IDM_REDO
        item "Game Number…" IDM_GAME_NUMBER
        item "Solve" IDM_SOLVE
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

// Popup of the "You lose." dialog's "Menu" softkey.
menu IDR_RESTART_UNDO_MENU
    popup "Menu"
        item "Restart" IDM_RESTART
        item "Undo" IDM_UNDO
    end
end

// Main menu bar, icon form: images from the four-icon strip (undo, next move, help, menu).
menubar IDR_ICON_BAR menu IDR_ICON_BAR_MENU
    button IDM_UNDO image 0 string IDM_UNDO
    button IDM_NEXT_MOVE image 1 string IDM_NEXT_MOVE
    separator
    button IDM_GAME_RULES image 2 string IDM_GAME_RULES
    separator
    button IDM_MENU image 3 string IDM_MENU popup 0
end

// Options dialog: "OK" and "Menu".
menubar IDR_OK_MENU_BAR menu IDR_HELP_CANCEL_MENU
    button IDOK string IDS_OK
    button IDM_MENU string IDM_MENU popup 0
end

// Rules, help and About: "Close".
menubar IDR_CLOSE_BAR menu 0
    button IDOK string IDM_CLOSE
end

// Name entry and skins chooser: "OK" and "Cancel".
menubar IDR_OK_CANCEL_BAR menu 0
    button IDOK string IDS_OK
    button IDCANCEL string IDS_CANCEL
end

// "Your time is up.": "New Game" and "Restart".
menubar IDR_TIME_UP_BAR menu 0
    button IDM_NEW_GAME string IDM_NEW_GAME
    button IDM_RESTART string IDM_RESTART
end

// "You lose.": "New Game" and "Menu" (Restart, Undo).
menubar IDR_LOSS_BAR menu IDR_RESTART_UNDO_MENU
    button IDM_NEW_GAME string IDM_NEW_GAME
    button IDM_MENU string IDM_MENU popup 0
end

// Best times and statistics: "Close" and "Clear".
menubar IDR_CLOSE_CLEAR_BAR menu 0
    button IDCANCEL string IDM_CLOSE
    button IDM_CLEAR string IDM_CLEAR
end

// Main menu bar, softkey form: "Undo" and "Menu".
menubar IDR_SOFTKEY_BAR menu IDR_SOFTKEY_BAR_MENU
    button IDM_UNDO string IDM_UNDO
    button IDM_MENU string IDM_MENU popup 0
end

// "This deal can no longer be won.": "Undo" and "Continue".
menubar IDR_LOST_DEAL_BAR menu 0
    button IDM_UNDO string IDM_UNDO
    button IDCANCEL string IDS_CONTINUE
end

// "You win.": "New Game".
menubar IDR_NEW_GAME_BAR menu 0
    button IDM_NEW_GAME string IDM_NEW_GAME
end

accelerators IDR_ACCELERATORS
    key "A" IDM_ABOUT virtkey control noinvert
    key "Y" IDM_REDO virtkey control noinvert
end
