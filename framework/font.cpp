/*
 * Builds a font description, scaling its height by the global font factor, so the display metrics
 * must be read first.
 */
#include "framework/font.h"

#include <algorithm>
#include <string_view>

#include "ce/font.h"
#include "framework/display_metrics.h"

HFONT GetFont(LONG weight, LONG height, LPCWSTR face, bool italic, bool underline, bool strikeOut) {
    LOGFONTW font{};
    // The cast drops the fraction: 13 at 131 dpi is 17.7 and becomes 17.
    font.lfHeight = static_cast<LONG>(height * g_HIDPI_PIFontScale);
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = OEM_CHARSET;
    if (face) {
        // Longer names are cut; the zeroed record supplies the NUL.
        const std::u16string_view name(face);
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1),
                    font.lfFaceName);
    }
    return CreateFontIndirectW(&font);
}
