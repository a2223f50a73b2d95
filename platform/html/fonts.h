// The viewer's fonts: Tahoma at the device density, one per text style, made when first asked.
#pragma once

#include <array>
#include <string_view>

#include "ce/font.h"
#include "html/markup.h"

namespace ce::html {

class FontSet {
  public:
    // `dpi` is the device's vertical density; body text is 8 points.
    explicit FontSet(int dpi);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    HFONT Font(const TextStyle& style);

    // Lengths designed for a 96-dpi screen, in pixels of this density.
    int Scale(int pixels96) const { return (pixels96 * dpi_ + 48) / 96; }

  private:
    int dpi_;
    // Indexed by heading (0-3), bold, italic and underline.
    std::array<HFONT, 4 * 2 * 2 * 2> fonts_{};
};

// Measures text on a device context in the fonts of a FontSet.
class TextMeasure {
  public:
    struct Metrics {
        int ascent = 0;
        int height = 0;
    };

    TextMeasure(HDC dc, FontSet& fonts);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    int Width(const TextStyle& style, std::u16string_view text);
    // How many characters of `text`, at least one, fit in `room` pixels (a surrogate pair
    // counts as one character).
    std::size_t Fit(const TextStyle& style, std::u16string_view text, int room);
    Metrics LineMetrics(const TextStyle& style);
    FontSet& Fonts() { return fonts_; }

  private:
    void Select(const TextStyle& style);

    HDC dc_;
    FontSet& fonts_;
    HGDIOBJ original_ = nullptr;
};

}  // namespace ce::html
