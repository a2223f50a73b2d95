// Fonts of the program's own sizes, scaled to the screen.
#pragma once

#include <memory>
#include <type_traits>

#include "ce/gdi.h"
#include "ce/types.h"

// Owns a font and deletes it when it goes.
struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using FontOwner = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// A font of `height` pixels at 96 dpi (scaled by g_HIDPI_PIFontScale, truncated); the caller
// deletes it.
HFONT GetFont(LONG weight, LONG height, LPCWSTR face, bool italic = false, bool underline = false,
              bool strikeOut = false);
