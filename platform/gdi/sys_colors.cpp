// The device's system colours, their brushes and the capabilities of its screen.
#include <array>
#include <memory>

#include "ce/errors.h"
#include "ce/gdi.h"
#include "device/device.h"
#include "gdi/objects.h"

namespace ce::gdi {
namespace {

constexpr int kColorCount = COLOR_STATICTEXT + 1;

// The handheld's palette: white windows with black text, the blue selection, grey buttons.
constexpr COLORREF kHandheldBlue = RGB(0x00, 0x50, 0xA8);
constexpr std::array<COLORREF, kColorCount> kPalette = {
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_SCROLLBAR
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BACKGROUND
    kHandheldBlue,          // COLOR_ACTIVECAPTION
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_INACTIVECAPTION
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_MENU
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_WINDOW
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWFRAME
    RGB(0x00, 0x00, 0x00),  // COLOR_MENUTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_CAPTIONTEXT
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_ACTIVEBORDER
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_INACTIVEBORDER
    RGB(0x80, 0x80, 0x80),  // COLOR_APPWORKSPACE
    kHandheldBlue,          // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_HIGHLIGHTTEXT
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_BTNFACE
    RGB(0x80, 0x80, 0x80),  // COLOR_BTNSHADOW
    RGB(0x80, 0x80, 0x80),  // COLOR_GRAYTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_BTNTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNHIGHLIGHT
    RGB(0x00, 0x00, 0x00),  // COLOR_3DDKSHADOW
    RGB(0xE0, 0xE0, 0xE0),  // COLOR_3DLIGHT
    RGB(0x00, 0x00, 0x00),  // COLOR_INFOTEXT
    RGB(0xFF, 0xFF, 0xE1),  // COLOR_INFOBK
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_STATIC
    RGB(0x00, 0x00, 0x00),  // COLOR_STATICTEXT
};

// The index without the flag callers may carry, or -1 when it names no colour.
int ColorIndex(std::int64_t index) {
    index &= ~static_cast<std::int64_t>(SYS_COLOR_INDEX_FLAG);
    return (index >= 0 && index < kColorCount) ? static_cast<int>(index) : -1;
}

}  // namespace

const Brush* ResolveBrush(HBRUSH handle) {
    // A small value is a system colour index + 1, as a class background brush may be given.
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value != 0 && value <= static_cast<std::uintptr_t>(kColorCount)) {
        return FindGdiObject<Brush>(GetSysColorBrush(static_cast<int>(value - 1)));
    }
    return FindGdiObject<Brush>(handle);
}

}  // namespace ce::gdi

using namespace ce::gdi;

DWORD GetSysColor(int index) {
    const int i = ColorIndex(index);
    return i < 0 ? 0 : kPalette[static_cast<std::size_t>(i)];
}

HBRUSH GetSysColorBrush(int index) {
    const int i = ColorIndex(index);
    if (i < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    static std::array<std::uintptr_t, kColorCount> brushes{};
    std::uintptr_t& handle = brushes[static_cast<std::size_t>(i)];
    if (!GdiObjects().Find(handle)) {
        auto brush = std::make_unique<Brush>(ToPixel(kPalette[static_cast<std::size_t>(i)]));
        brush->stock = true;
        handle = GdiObjects().Insert(std::move(brush));
    }
    return ce::core::ToHandle<HBRUSH>(handle);
}
