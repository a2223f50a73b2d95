// The program's user-interface resources. Both deliverables compile this file; the VGA build
// defines the variant `vga`.
#include "symbols.rsc"
#include "strings.rsc"
#include "menus.rsc"
#include "images.rsc"

// Tells the platform that the program scales itself on high-resolution screens.
data "HI_RES_AWARE" "CEUX" words { 1 }
#include "dialogs.rsc"
