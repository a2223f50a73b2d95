// A font face opened at one pixel size, with its metrics and a cache of rendered glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ce::text {

// What a logical font asks for, with the height already in pixels.
struct FontRequest {
    std::u16string face;
    int height = 0;  // < 0 character (em) height, > 0 cell height; never 0 here
    int width = 0;   // average character width, 0 for the face's own proportions
    int weight = 400;
    bool italic = false;
    bool antialiased = true;
};

// Pixel metrics, all measured from the top of the text cell unless said otherwise.
struct FontMetrics {
    int ascent = 0;   // rows above the baseline
    int descent = 0;  // rows from the baseline down
    int height = 0;   // ascent + descent
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 0;  // first underline row, counted from the baseline row down
    int underlineThickness = 1;
    int strikeOutOffset = 0;  // first strike-out row, counted from the baseline row up
    int strikeOutThickness = 1;
    bool fixedPitch = false;
    char16_t firstChar = 0x20;
    char16_t lastChar = 0xFFFC;
};

// A rendered glyph: coverage 0-255, `left`/`top` place its first pixel relative to the pen
// position on the baseline (top counts up).
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // width * height
};

class FontLibrary;

class FontInstance {
  public:
    // The shared instance for a request; never null (a host without any font gives an
    // instance that draws nothing but still measures, from a nominal box per character).
    static std::shared_ptr<FontInstance> Get(const FontRequest& request);

    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const FontMetrics& Metrics() const { return metrics_; }
    const std::string& Family() const { return family_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    int PixelSize() const { return ppemY_; }

    // The glyph of a code point (control characters are empty and take no room). A character
    // the face lacks comes from DejaVu Sans at the same size when that has it, else it is the
    // face's missing-character box.
    const Glyph& GlyphFor(char32_t c);
    bool HasCharacter(char32_t c) const;
    int Advance(char32_t c) { return GlyphFor(c).advance; }

    struct Impl;

  private:
    explicit FontInstance(std::shared_ptr<FontLibrary> library);
    Glyph Render(char32_t c);
    FontInstance* Fallback();

    std::shared_ptr<FontLibrary> library_;
    std::unique_ptr<Impl> impl_;
    FontMetrics metrics_;
    std::string family_;
    bool bold_ = false;
    bool italic_ = false;
    int ppemY_ = 0;
    FontRequest request_;
    std::shared_ptr<FontInstance> fallback_;
    bool fallbackTried_ = false;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace ce::text
