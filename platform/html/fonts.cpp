/*
 * Supplies fonts for styled text and measures text with them for page layout. FontSet creates a
 * font the first time a style is asked for and owns it until destroyed; TextMeasure selects those
 * fonts into a DC it borrows and puts the original back when it ends. A TextMeasure therefore has
 * to go before its FontSet and its DC.
 */
#include "html/fonts.h"

#include <algorithm>

#include "ce/gdi.h"

namespace ce::html {
namespace {

// Character heights (96-dpi pixels) of body text and headings 1 to 3.
constexpr int kHeights96[4] = {11, 16, 14, 12};

// Gives each heading level eight slots, one per mix of bold, italic and underline, for indexes 0
// to 31. Heading 2 in bold underline is 16 + 4 + 1 = 21.
std::size_t IndexOf(const TextStyle& style) {
    const int heading = std::clamp(style.heading, 0, 3);
    return static_cast<std::size_t>(heading * 8 + (style.bold ? 4 : 0) + (style.italic ? 2 : 0) +
                                    (style.underline ? 1 : 0));
}

}  // namespace

FontSet::FontSet(int dpi) : dpi_(std::max(dpi, 1)) {}

FontSet::~FontSet() {
    for (HFONT font : fonts_) {
        if (font) {
            DeleteObject(font);
        }
    }
}

// The slot is held by reference, so a new font is remembered at once; if creation fails it stays
// null and the next call tries again.
HFONT FontSet::Font(const TextStyle& style) {
    HFONT& font = fonts_[IndexOf(style)];
    if (!font) {
        LOGFONTW lf{};
        // A negative height asks for the character height without internal leading. The clamp
        // matches IndexOf, so out-of-range headings share both slot and size.
        lf.lfHeight = -Scale(kHeights96[std::clamp(style.heading, 0, 3)]);
        lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = style.italic ? 1 : 0;
        lf.lfUnderline = style.underline ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        // Seven units are the six letters and the terminating zero.
        std::char_traits<char16_t>::copy(lf.lfFaceName, u"Tahoma", 7);
        font = CreateFontIndirectW(&lf);
    }
    return font;
}

TextMeasure::TextMeasure(HDC dc, FontSet& fonts) : dc_(dc), fonts_(fonts) {}

TextMeasure::~TextMeasure() {
    if (original_) {
        SelectObject(dc_, original_);
    }
}

void TextMeasure::Select(const TextStyle& style) {
    HGDIOBJ previous = SelectObject(dc_, fonts_.Font(style));
    // Only the first selection displaces the DC's own font; later ones displace fonts from the
    // set, which must not be restored.
    if (!original_) {
        original_ = previous;
    }
}

int TextMeasure::Width(const TextStyle& style, std::u16string_view text) {
    Select(style);
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Returns how many leading code units fit in `room` pixels, but at least one for non-empty text,
// so a caller breaking lines always moves forward.
std::size_t TextMeasure::Fit(const TextStyle& style, std::u16string_view text, int room) {
    if (text.empty()) {
        return 0;
    }
    Select(style);
    // Every character that shows is a pixel wide at least: no more than `room` of them fit, and
    // measuring no more keeps a page of one enormous word from costing the square of its length.
    room = std::max(room, 0);
    // The two extra units leave a whole surrogate pair to look at even when `room` is 0.
    const std::u16string_view measured = text.substr(0, static_cast<std::size_t>(room) + 2);
    INT fit = 0;
    SIZE size{};
    GetTextExtentExPointW(dc_, measured.data(), static_cast<int>(measured.size()), room, &fit,
                          nullptr, &size);
    std::size_t count =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(fit, 0)), 1, measured.size());
    // Never split a surrogate pair.
    auto isLow = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    // Steps back before the pair, or takes all of it when it comes first: a count of 5 becomes 4,
    // a count of 1 becomes 2.
    if (count < text.size() && isLow(text[count])) {
        count = count > 1 ? count - 1 : count + 1;
    }
    return std::min(count, text.size());
}

TextMeasure::Metrics TextMeasure::LineMetrics(const TextStyle& style) {
    Select(style);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    return Metrics{tm.tmAscent, std::max<int>(tm.tmHeight, 1)};
}

}  // namespace ce::html
