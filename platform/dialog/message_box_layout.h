// Where everything of a message box goes: a full-width box with a title band, an icon, the
// word-wrapped text and a row of buttons, sized to the text and centred on the screen.
#pragma once

#include <string>
#include <vector>

#include "ce/types.h"

namespace ce::dialog {

struct MessageBoxButton {
    int id = 0;  // IDOK, IDCANCEL, IDYES or IDNO
    std::u16string label;
    RECT rect{};  // client coordinates
};

struct MessageBoxLayout {
    RECT window{};  // screen coordinates
    int border = 1;
    RECT title{};  // the band with the caption
    RECT icon{};   // empty without an icon
    RECT text{};
    std::vector<MessageBoxButton> buttons;
    int defaultButton = 0;  // index into buttons
    int escapeId = 0;       // what Escape answers: cancel, else no, else the only button
};

// The buttons, default and escape answer of an MB_ type (an unknown button set shows OK).
MessageBoxLayout MessageBoxButtons(UINT type);

// Lays the box out for `text` on a screen of `screen` (screen coordinates), measuring with
// `textFont` for the text and buttons and `titleFont` for the caption.
MessageBoxLayout LayOutMessageBox(UINT type, std::u16string_view text, HFONT textFont,
                                  HFONT titleFont, const RECT& screen);

// The index of the button at a client point, or -1.
int ButtonAt(const MessageBoxLayout& layout, POINT client);

// Draws the icon of an MB_ICON value into `where`, on the box's white.
void DrawMessageBoxIcon(HDC dc, const RECT& where, UINT icon);

}  // namespace ce::dialog
