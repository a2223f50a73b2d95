// Resources of the device's resource tests: one of each kind, with the edge cases the loaders
// must get right.
define CMD_OPEN 100
define CMD_SAVE 101

strings
    1 "One"
    15 "Last of the first bundle"
    16 "First of the second bundle"
    40 "Ellipsis… and \"quotes\"\nnext line"
end

menu 200
    popup "File"
        item "Open" CMD_OPEN
        item "Save" CMD_SAVE grayed
        separator
        popup "Recent"
            item "First" 110 checked
        end
    end
    item "Quit" 120
end

menubar 300 menu 200
    button 120 string 1
    button CMD_OPEN string 16 popup 0
end

menubar 301 menu 0
    button 7 image 2 string 1
    separator
end

accelerators 2
    key "a" 40011 virtkey control noinvert
    key "q" 120
end

bitmap 500 "pixels.png"
bitmap 501 "pixels.png" key 0xFF00FF
icon 101 "icon16.png" "icon32.png"

dialog 600
    rect 0 0 160 120
    style 0x40000000 | 0x10000000
    font 8 "Tahoma" weight 700
    caption "Title"
    control "BUTTON" 5000 "Check" 7 7 80 12 style 0x3 | 0x10000
    control "STATIC" 5040 "Label:" -1 30 50 10
end

data "HI_RES_AWARE" "CEUX" words { 1 }
data 3900 "SOLDB" file "raw.bin"
data 9 10 bytes { 0xAB 0xCD }

#if vga
string 2 "vga"
#else
string 2 "qvga"
#endif
