/*
 * Turns the device's density and a font's measurements into pixel lengths. A font is created for a
 * point size at the current dpi, measured into base units, and dialog rectangles are scaled by
 * those units. MapDialogRect takes the units stored in the dialog's state, while
 * GetDialogBaseUnits measures a temporary default font.
 */
#include "dialog/dialog_units.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ce/dialog.h"
#include "ce/errors.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "device/device.h"
#include "dialog/dialog_state.h"

namespace ce::dialog {

// Works on magnitudes and puts the sign back last, so both signs round alike: -7 × 1 / 2 becomes
// (7 + 1) / 2 = 4, then -4. The 64-bit product cannot overflow.
int MulDivRound(int a, int b, int c) {
    if (c == 0) {
        return 0;
    }
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // The divisor is widened before it is negated, because the lowest int has no positive int
    // counterpart.
    const std::int64_t half = (c > 0 ? c : -static_cast<std::int64_t>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude =
        ((product < 0 ? -product : product) + half) / (c > 0 ? c : -static_cast<std::int64_t>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int Scale96(int pixels) {
    const int dpi = std::max(device::CurrentProfile().dpi, 1);
    // Adding half of 96 rounds a non-negative length to the nearest pixel: 1 at 144 dpi gives (144
    // + 48) / 96 = 2.
    return (pixels * dpi + 48) / 96;
}

HFONT CreateDialogFont(int pointSize, int weight, std::u16string_view face) {
    const int dpi = std::max(device::CurrentProfile().dpi, 1);
    LOGFONTW lf{};
    // A negative height asks for character height without internal leading; 8 points at 96 dpi
    // gives -11.
    lf.lfHeight = -MulDivRound(pointSize > 0 ? pointSize : 8, dpi, 72);
    lf.lfWeight = weight > 0 ? weight : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const std::u16string_view name = face.empty() ? std::u16string_view(u"Tahoma") : face;
    // Longer face names are cut to leave room for the terminator.
    const std::size_t n = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
    name.copy(lf.lfFaceName, n);
    lf.lfFaceName[n] = 0;
    return CreateFontIndirectW(&lf);
}

SIZE BaseUnitsOf(HFONT font) {
    static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE units{1, 1};
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        return units;
    }
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    TEXTMETRICW tm{};
    if (GetTextExtentPoint32W(dc, kLetters, 52, &extent) && GetTextMetricsW(dc, &tm)) {
        // The extent covers 52 letters, so dividing by 26 gives twice the average, and adding 1
        // before halving rounds it: 301 / 26 = 11, then 12 / 2 = 6.
        units.cx = std::max<LONG>((extent.cx / 26 + 1) / 2, 1);
        units.cy = std::max<LONG>(tm.tmHeight, 1);
    }
    // The font must leave the DC here, since GetDialogBaseUnits deletes it straight after
    // measuring.
    SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

RECT MapUnits(const RECT& units, SIZE base) {
    return RECT{MulDivRound(units.left, base.cx, 4), MulDivRound(units.top, base.cy, 8),
                MulDivRound(units.right, base.cx, 4), MulDivRound(units.bottom, base.cy, 8)};
}

}  // namespace ce::dialog

using namespace ce::dialog;

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const DialogState* state = FindDialog(dialog);
    if (!state || !rect) {
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = MapUnits(*rect, state->baseUnits);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // Measured for each call: the density changes when a test switches device profiles.
    HFONT font = CreateDialogFont(0, 0, {});
    const SIZE units = BaseUnitsOf(font);
    DeleteObject(font);
    return MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy));
}
