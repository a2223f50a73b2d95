// Names for the numbers the scripts use: command ids, string ids, menu, dialog template and
// control ids, and the window, dialog and control styles of dialog templates.

define IDOK 1
define IDCANCEL 2
define IDM_HELP 9

define IDM_GAME_RULES 40001
define IDM_UNDO 40002
define IDM_NEXT_MOVE 40003
define IDM_MENU 40004
define IDM_NEW_GAME 40005
define IDM_RESTART 40006
define IDM_OPTIONS 40007
define IDM_CLOSE 40008
define IDM_BEST_TIMES 40009
define IDM_CLEAR 40010
define IDM_ABOUT 40011
define IDM_STATISTICS 40018
define IDM_SKINS 40019

// Softkey captions that are no command of their own.
define IDS_OK 40020
define IDS_CANCEL 40021

// Commands of the solver's additions.
define IDM_REDO 40031
define IDM_GAME_NUMBER 40032
define IDM_SOLVE 40033
define IDS_CONTINUE 40034

// Strings: the edition's name (the window title and the registry key), and the captions,
// titles and texts of the boxes and dialogs.
define IDS_EDITION_NAME 1
define IDS_LOSS_CAPTION 110
define IDS_LOSS_TEXT 111
define IDS_GAME_PAGE_HELP 113
define IDS_INTERFACE_PAGE_HELP 114
define IDS_GAME_RULES_TITLE 115
define IDS_ABOUT_TITLE 116
define IDS_STATISTICS_TITLE 117
define IDS_ADVANCED_PAGE_HELP 118
define IDS_ADVANCED_PAGE_HELP_NO_SOFTKEYS 119
define IDS_NO_UNDO_CAPTION 3000
define IDS_NO_UNDO_TEXT 3001
define IDS_TIME_UP_CAPTION 3002
define IDS_TIME_UP_TEXT 3003
define IDS_CONFIRM_CAPTION 3004
define IDS_CLEAR_BEST_TIMES_TEXT 3005
define IDS_OPTIONS_TITLE 3011
define IDS_GAME_PAGE 3012
define IDS_INTERFACE_PAGE 3013
define IDS_BEST_TIMES_TITLE 3014
define IDS_QUALIFY_TITLE 3015
define IDS_CLEAR_STATISTICS_TEXT 3018
define IDS_ABNORMAL_END_CAPTION 3019
define IDS_ABNORMAL_END_TEXT 3020
define IDS_SKINS_TITLE 3021
define IDS_CORRUPTED_CAPTION 3022
define IDS_CORRUPTED_TEXT 3023
define IDS_WIN_CAPTION 3024
define IDS_WIN_TEXT 3025
define IDS_NO_SKINS_CAPTION 3026
define IDS_NO_SKINS_TEXT 3027
define IDS_ADVANCED_PAGE 3028
define IDS_NO_REDO_CAPTION 3040
define IDS_NO_REDO_TEXT 3041
define IDS_GAME_NUMBER_TITLE 3042
define IDS_GAME_NUMBER_BEFORE 3043
define IDS_GAME_NUMBER_AFTER 3044
define IDS_DEAL_LOST_CAPTION 3045
define IDS_DEAL_LOST_TEXT 3046
define IDS_SOLVE_CAPTION 3047
define IDS_SOLVE_LOST_TEXT 3048
define IDS_SOLVE_UNDECIDED_TEXT 3049

// Dialog templates.
define IDD_GAME_PAGE 600
define IDD_INTERFACE_PAGE 601
define IDD_FRAME 602
define IDD_BEST_TIMES 603
define IDD_TAB_HOST 604
define IDD_MESSAGE 605
define IDD_QUALIFY 606
define IDD_HTML 607
define IDD_ABOUT 608
define IDD_STATISTICS 610
define IDD_SKINS 612
define IDD_ADVANCED_PAGE 613
define IDD_GAME_NUMBER 614

// The main window's menu bar in its two forms.
define IDR_ICON_BAR 107
define IDR_SOFTKEY_BAR 130

// The popup menus the menu bars open: the main menu in either form, and the dialogs' menus
// named by what they hold.
define IDR_ICON_BAR_MENU 107
define IDR_HELP_CANCEL_MENU 108
define IDR_SOFTKEY_BAR_MENU 129
define IDR_RESTART_UNDO_MENU 131

// The main window's keyboard shortcuts.
define IDR_ACCELERATORS 2

// Menu bars of the dialogs.
define IDR_OK_MENU_BAR 109
define IDR_CLOSE_BAR 124
define IDR_OK_CANCEL_BAR 125
define IDR_TIME_UP_BAR 126
define IDR_LOSS_BAR 127
define IDR_CLOSE_CLEAR_BAR 128
define IDR_NEW_GAME_BAR 132
define IDR_LOST_DEAL_BAR 133

// The game definitions (type SOLDB), one for each game type from this id on in type order; the
// build adds them to the table.
define IDR_FIRST_GAME_DEFINITION 3900

// Bitmaps, each in the size of either screen class, and the program icon.
define IDB_MENU_ICONS 500
define IDB_MENU_ICONS_VGA 501
define IDB_LOGO 245
define IDB_LOGO_VGA 246
define IDI_PROGRAM 101

// Controls of the dialog frame, the tab host and the message dialog.
define IDC_FRAME_TITLE 6000
define IDC_FRAME_PICTURE 6001
define IDC_FRAME_EXTRA 6002
define IDC_TAB_CONTROL 6005
define IDC_MESSAGE_TEXT 1006

// Controls of the game-number dialog.
define IDC_GAME_NUMBER_TEXT 1040
define IDC_GAME_NUMBER_EDIT 1041

// A label the code never addresses.
define IDC_STATIC 0xFFFF

// Controls of the records dialogs: the best times list, the winner's name, the statistics.
define IDC_BEST_TIMES_LIST 1004
define IDC_QUALIFY_TEXT 1005
define IDC_QUALIFY_NAME 1007
define IDC_STATISTICS_PLAYED 1031
define IDC_STATISTICS_WON 1032
define IDC_STATISTICS_WIN_RATE 1033
define IDC_STATISTICS_TOTAL_TIME 1034
define IDC_STATISTICS_AVERAGE_TIME 1035

// Controls of the About and Skins dialogs.
define IDC_ABOUT_LOGO 1016
define IDC_ABOUT_NAME 1017
define IDC_ABOUT_VERSION 1018
define IDC_ABOUT_NOTICE 1019
define IDC_ABOUT_MAKER 1020
define IDC_SKINS_LIST 1036

// Controls of the options pages: Game, Interface and Advanced.
define IDC_TIMED_GAME 5000
define IDC_TIME_LIMIT_LABEL 5040
define IDC_TIME_LIMIT 5001
define IDC_GAME_TYPE_LABEL 5041
define IDC_GAME_TYPE 5003
define IDC_WINNABLE_ONLY 5047
define IDC_WARN_LOST 5048
define IDC_PLAY_MODE_LABEL 5042
define IDC_PLAY_MODE 5010
define IDC_CARD_BACK_LABEL 5043
define IDC_CARD_BACK 1003
define IDC_BACKGROUND_LABEL 5044
define IDC_BACKGROUND 5012
define IDC_SHOW_TIMER 5015
define IDC_ANIMATION 5009
define IDC_ADVANCED_PILE_VIEW 5038
define IDC_SOFTKEY_MENU 5013
define IDC_NAVIGATION_LABEL_1 5045
define IDC_NAVIGATION_LABEL_2 5046
define IDC_NAVIGATION 5039

// Pixels of this colour in a menu bar's image strip are not drawn.
define MENU_IMAGE_KEY 0xFF00FF

define WS_POPUP 0x80000000
define WS_CHILD 0x40000000
define WS_VISIBLE 0x10000000
define WS_DISABLED 0x08000000
define WS_CLIPSIBLINGS 0x04000000
define WS_CLIPCHILDREN 0x02000000
define WS_CAPTION 0x00C00000
define WS_BORDER 0x00800000
define WS_VSCROLL 0x00200000
define WS_HSCROLL 0x00100000
define WS_SYSMENU 0x00080000
define WS_GROUP 0x00020000
define WS_TABSTOP 0x00010000
define WS_EX_CLIENTEDGE 0x00000200
define WS_EX_CONTROLPARENT 0x00010000

define DS_SETFONT 0x0040
define DS_MODALFRAME 0x0080
define DS_CONTROL 0x0400
define DS_CENTER 0x0800

define BS_PUSHBUTTON 0x0000
define BS_DEFPUSHBUTTON 0x0001
define BS_CHECKBOX 0x0002
define BS_AUTOCHECKBOX 0x0003
define BS_AUTORADIOBUTTON 0x0009
define BS_OWNERDRAW 0x000B
define BS_NOTIFY 0x4000

define SS_LEFT 0x0000
define SS_CENTER 0x0001
define SS_RIGHT 0x0002
define SS_BITMAP 0x000E
define SS_NOPREFIX 0x0080
define SS_NOTIFY 0x0100
define SS_CENTERIMAGE 0x0200

define ES_LEFT 0x0000
define ES_MULTILINE 0x0004
define ES_AUTOHSCROLL 0x0080
define ES_READONLY 0x0800
define ES_NUMBER 0x2000

define CBS_DROPDOWN 0x0002
define CBS_DROPDOWNLIST 0x0003
define CBS_AUTOHSCROLL 0x0040

define LBS_NOTIFY 0x0001
define LBS_SORT 0x0002
define LBS_HASSTRINGS 0x0040
define LBS_NOINTEGRALHEIGHT 0x0100

define LVS_REPORT 0x0001
define LVS_SINGLESEL 0x0004
define LVS_NOSORTHEADER 0x8000

define TCS_BOTTOM 0x0002
