// Bitmaps and the program icon. The pictures are drawn by tools/rescomp/art (ui_art).

// The four menu icons (undo, next move, help, menu) side by side; what is not drawn is the
// menu bar's image key colour.
#if vga
bitmap IDB_MENU_ICONS_VGA "art/menu_icons_32.png" key MENU_IMAGE_KEY
#else
bitmap IDB_MENU_ICONS "art/menu_icons_16.png" key MENU_IMAGE_KEY
#endif

// The About logo, on the dialog's white.
#if vga
bitmap IDB_LOGO_VGA "art/logo_128.png"
#else
bitmap IDB_LOGO "art/logo_64.png"
#endif

// The program icon, in the small and standard sizes of both screen classes.
icon IDI_PROGRAM "art/icon_16.png" "art/icon_32.png" "art/icon_64.png"
