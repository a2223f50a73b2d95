/*
 * Turns a LOGFONTW into a drawing object backed by a shared FontInstance. The constructor
 * normalizes the request through RequestOf, while the LOGFONTW itself is kept unchanged for
 * Describe and Style. Drawing code enters through FontOf, which looks up the DC's font handle and
 * falls back to DefaultFont.
 */
#include "text/font_object.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "device/device.h"

namespace ce::text {
namespace {

constexpr int kDefaultPoints = 8;

FontRequest RequestOf(const LOGFONTW& lf) {
    FontRequest request;
    std::size_t length = 0;
    // Bounded by the array size, so a name that fills lfFaceName without a terminator is still
    // read correctly.
    while (length < LF_FACESIZE && lf.lfFaceName[length] != 0) {
        ++length;
    }
    request.face.assign(lf.lfFaceName, length);
    request.height = lf.lfHeight != 0 ? lf.lfHeight : PointsToHeight(kDefaultPoints);
    request.width = std::max<LONG>(0, lf.lfWidth);
    request.weight = lf.lfWeight <= 0 ? static_cast<int>(FW_NORMAL)
                                      : static_cast<int>(std::min<LONG>(lf.lfWeight, 1000));
    request.italic = lf.lfItalic != 0;
    request.antialiased = lf.lfQuality != NONANTIALIASED_QUALITY;
    return request;
}

}  // namespace

Font::Font(const LOGFONTW& logFont)
    : logFont_(logFont), instance_(FontInstance::Get(RequestOf(logFont))) {}

int Font::Describe(int size, void* buffer) const {
    // A null buffer asks for the size needed; otherwise a short buffer receives only the leading
    // bytes.
    if (!buffer) {
        return static_cast<int>(sizeof logFont_);
    }
    const int written = std::min(size, static_cast<int>(sizeof logFont_));
    std::memcpy(buffer, &logFont_, static_cast<std::size_t>(written));
    return written;
}

TextStyle Font::Style() const {
    return TextStyle{*instance_, logFont_.lfUnderline != 0, logFont_.lfStrikeOut != 0};
}

Font* FindFont(HFONT font) {
    return gdi::FindGdiObject<Font>(font);
}

int PointsToHeight(int points) {
    const int dpi = device::CurrentProfile().dpi > 0 ? device::CurrentProfile().dpi : 96;
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points at 96 dpi give (768 + 36) / 72
    // = 11, returned as -11.
    return -((points * dpi + 36) / 72);
}

const Font& DefaultFont() {
    // One per density, since tests and tools may switch the device profile.
    static std::map<int, std::unique_ptr<Font>> byDpi;
    std::unique_ptr<Font>& font = byDpi[device::CurrentProfile().dpi];
    if (!font) {
        LOGFONTW lf{};
        lf.lfHeight = PointsToHeight(kDefaultPoints);
        lf.lfWeight = FW_NORMAL;
        const char16_t face[] = u"Tahoma";
        std::copy(std::begin(face), std::end(face), lf.lfFaceName);
        font = std::make_unique<Font>(lf);
    }
    return *font;
}

const Font& FontOf(const gdi::DeviceContext& dc) {
    if (const Font* font = FindFont(dc.font)) {
        return *font;
    }
    return DefaultFont();
}

}  // namespace ce::text
