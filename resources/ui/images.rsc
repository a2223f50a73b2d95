// Bitmaps and the program icon. The pictures are drawn by tools/rescomp/art (ui_art).

// The four menu icons (undo, next move, help, menu) side by side; what is not drawn is the
// menu bar's image key colour.
#if vga
bitmap 501 "art/menu_icons_32.png" key MENU_IMAGE_KEY
#else
bitmap 500 "art/menu_icons_16.png" key MENU_IMAGE_KEY
#endif

// The About logo, on the dialog's white.
#if vga
bitmap 246 "art/logo_128.png"
#else
bitmap 245 "art/logo_64.png"
#endif

// The program icon, in the small and standard sizes of both screen classes.
icon 101 "art/icon_16.png" "art/icon_32.png" "art/icon_64.png"
