// The public text calls: validate the handles, then measure or draw with the DC's font.
#include <numeric>

#include "ce/errors.h"
#include "ce/font.h"
#include "core/text_util.h"
#include "text/font_object.h"
#include "text/text_draw.h"

using ce::text::Font;
using ce::text::FontOf;

namespace {

// Looks up the DC and sets the last error on failure, so callers only have to return their own
// failure value.
ce::gdi::DeviceContext* ValidDC(HDC dc) {
    ce::gdi::DeviceContext* state = ce::gdi::FindDC(dc);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return state;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handle table takes ownership of the font; the caller's LOGFONTW is copied and need not
    // outlive the call.
    const std::uintptr_t handle = ce::gdi::GdiObjects().Insert(std::make_unique<Font>(*logFont));
    return ce::core::ToHandle<HFONT>(handle);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with 0 before narrowing, because a plain cast to BYTE would turn a value such as
    // 0x100 into false.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) {
        // Stops one short of the array, so a longer name is cut and the last element keeps the
        // zero from the initialization as its terminator.
        for (int i = 0; i < LF_FACESIZE - 1 && faceName[i] != 0; ++i) {
            lf.lfFaceName[i] = faceName[i];
        }
    }
    return CreateFontIndirectW(&lf);
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    ce::gdi::DeviceContext* state = ValidDC(dc);
    if (!state) {
        return 0;
    }
    // A null text is accepted only with a count of 0; a negative count needs a real string.
    if (!rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Set by the drawing code, so that the DC is reported as drawn on only when that happened. The
    // returned height does not depend on it.
    bool drew = false;
    const int height = ce::text::DrawTextOn(*state, FontOf(*state).Style(),
                                            ce::core::TextOf(text, count), *rect, format, drew);
    if (drew) {
        ce::gdi::NoteDrawn(*state);
    }
    return height;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* advances) {
    ce::gdi::DeviceContext* state = ValidDC(dc);
    if (!state) {
        return FALSE;
    }
    if (!text && count != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Null text with a count of 0 becomes an empty run, and the call still goes ahead with
    // `options` and `rect`.
    const std::u16string_view run = text ? std::u16string_view(text, count) : std::u16string_view();
    bool drew = false;
    ce::text::ExtTextOutOn(*state, FontOf(*state).Style(), x, y, options, rect, run, advances,
                           drew);
    if (drew) {
        ce::gdi::NoteDrawn(*state);
    }
    // Success means the arguments were accepted, whether or not anything was drawn.
    return TRUE;
}

// Measures the whole text and, along the way, how much of it fits into maxExtent. With advances 6,
// 7, 5 and maxExtent 13, the partial extents are 6, 13, 18, `fit` is 2 and the width is 18.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, INT* fit,
                           INT* partialExtents, LPSIZE size) {
    ce::gdi::DeviceContext* state = ValidDC(dc);
    if (!state) {
        return FALSE;
    }
    if (count < 0 || (!text && count != 0) || !size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ce::text::FontInstance& font = FontOf(*state).Instance();
    // The empty literal stands in for a null text, which the check above lets through only with a
    // count of 0.
    const std::vector<int> advances =
        ce::text::UnitAdvances(font, std::u16string_view(text ? text : u"", count));
    int extent = 0;
    int fitting = 0;
    for (std::size_t i = 0; i < advances.size(); ++i) {
        extent += advances[i];
        // The caller's array needs room for every entry of `advances`, since filling it does not
        // stop at maxExtent.
        if (partialExtents) {
            partialExtents[i] = extent;
        }
        // The limit is inclusive, and a zero advance following an exact fit still counts: 6, 7, 0
        // with maxExtent 13 gives 3.
        if (extent <= maxExtent) {
            fitting = static_cast<int>(i) + 1;
        }
    }
    if (fit) {
        *fit = fitting;
    }
    // The full width, even where it exceeds maxExtent; the height is the font's cell height, also
    // for an empty text.
    size->cx = extent;
    size->cy = font.Metrics().height;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    // The limit of 0 affects only the fitting count, which is dropped because `fit` is null.
    return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
    ce::gdi::DeviceContext* state = ValidDC(dc);
    if (!state) {
        return FALSE;
    }
    if (!metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A DC without a live font reports the default font's metrics rather than failing.
    const Font& font = FontOf(*state);
    const ce::text::FontMetrics& m = font.Instance().Metrics();
    // Sizes come from the opened face, but weight, italic, underline, strike-out and character set
    // come from the LOGFONTW, so they tell what was asked for, not which file was matched.
    const LOGFONTW& lf = font.LogFont();
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internalLeading;
    metrics->tmExternalLeading = m.externalLeading;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    // A weight of 0 or less is reported as FW_NORMAL, matching what RequestOf asks the matcher
    // for.
    metrics->tmWeight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = m.firstChar;
    metrics->tmLastChar = m.lastChar;
    metrics->tmDefaultChar = u'?';
    metrics->tmBreakChar = u' ';
    metrics->tmItalic = lf.lfItalic ? 1 : 0;
    metrics->tmUnderlined = lf.lfUnderline ? 1 : 0;
    metrics->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // The flag named "fixed pitch" is set for proportional fonts, as callers expect.
    metrics->tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                                                  TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS);
    metrics->tmCharSet = lf.lfCharSet;
    return TRUE;
}
