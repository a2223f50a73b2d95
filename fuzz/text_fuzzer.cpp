// Text drawing with arbitrary UTF-16 (lone surrogates, controls, tabs, prefixes, any length):
// a font made from the input, the text measured and drawn with DrawTextW under any format,
// ExtTextOutW and the extent calls, into a small bitmap.
// Input: height and weight (U8 each, of a few), style bits (U8), face (U8, of a few), the DrawTextW
// format (U32), the rectangle's size (U8 each), then the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ce/font.h"
#include "ce/gdi.h"
#include "ce/window.h"
#include "support/device.h"
#include "support/fuzz_input.h"

namespace {

// The device keeps every font it was asked for, and every glyph each drew: a few sizes and
// weights (as the program asks) keep a long run from filling the memory with them.
constexpr LONG kHeights[] = {0, -1, -8, -11, -12, -13, -16, -22, -26, -40, 1, 10, 13, 16, 24, 48};
constexpr LONG kWeights[] = {0, 400, 700, 900};
constexpr const char16_t* kFaces[] = {u"Tahoma", u"DejaVu Sans", u"", u"No Such Face",
                                      u"Tahoma Tahoma Tahoma Tahoma Tahoma"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    byte_io::ByteReader in({data, size});
    LOGFONTW logFont{};
    logFont.lfHeight = kHeights[in.U8() % std::size(kHeights)];
    logFont.lfWeight = kWeights[in.U8() % std::size(kWeights)];
    const std::uint8_t style = in.U8();
    logFont.lfItalic = style & 1;
    logFont.lfUnderline = (style >> 1) & 1;
    logFont.lfStrikeOut = (style >> 2) & 1;
    logFont.lfQuality = (style >> 3) & 7;
    const std::u16string face = kFaces[in.U8() % std::size(kFaces)];
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    const UINT format = in.U32();
    RECT rect{2, 3, 2 + in.U8(), 3 + in.U8()};
    const std::u16string text = fuzz::Utf16(in.Rest());

    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 260, 260);
    const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    const HFONT font = CreateFontIndirectW(&logFont);
    const HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, (style & 0x40) ? OPAQUE : TRANSPARENT);

    const int length = static_cast<int>(text.size());
    RECT measured = rect;
    DrawTextW(dc, text.c_str(), length, &measured, format | DT_CALCRECT);
    RECT drawn = rect;
    DrawTextW(dc, text.c_str(), (style & 0x80) ? -1 : length, &drawn, format & ~DT_CALCRECT);
    ExtTextOutW(dc, rect.left, rect.top, (style >> 4) & (ETO_OPAQUE | ETO_CLIPPED), &rect,
                text.c_str(), static_cast<UINT>(length), nullptr);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
    std::vector<INT> widths(text.size() + 1);
    INT fit = 0;
    GetTextExtentExPointW(dc, text.c_str(), length, rect.right - rect.left, &fit, widths.data(),
                          &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);

    if (previousFont) {
        SelectObject(dc, previousFont);
    }
    DeleteObject(font);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return 0;
}
