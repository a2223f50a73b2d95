// Fonts of the program's own sizes, scaled to the screen.
#pragma once

#include "ce/types.h"

// A font of `height` pixels at 96 dpi (scaled by g_HIDPI_PIFontScale, truncated); the caller
// deletes it.
HFONT GetFont(LONG weight, LONG height, LPCWSTR face, bool italic = false, bool underline = false,
              bool strikeOut = false);
