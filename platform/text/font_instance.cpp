/*
 * Turns a font request into a cached instance with pixel metrics, and characters into coverage
 * bitmaps, using FreeType. FontInstance::Get matches a file, opens its face or shares one already
 * open, settles the pixel sizes and fills the metrics; GlyphFor then renders each character on
 * first use. Instances of one file share a single FT_Face but own separate FT_Size objects, so an
 * instance's size has to be active before the face is scaled or a glyph loaded. An instance
 * without a usable face still works, with estimated metrics and blank glyphs.
 */
#include "text/font_instance.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "text/font_matcher.h"

namespace ce::text {

// The FreeType library outlives every face opened with it: instances hold it.
class FontLibrary {
  public:
    FontLibrary() {
        if (FT_Init_FreeType(&library_) != 0) {
            // A failed start is remembered as null, and OpenShared then opens nothing.
            library_ = nullptr;
        }
    }
    ~FontLibrary() {
        if (library_) {
            FT_Done_FreeType(library_);
        }
    }
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FT_Library Get() const { return library_; }

  private:
    FT_Library library_ = nullptr;
};

namespace {

// One font file opened once for all the sizes drawn from it: its tables are read and its file
// mapped a single time, each size (FT_Size) keeping only its own scaling and hinting state.
class OpenFace {
  public:
    OpenFace(std::shared_ptr<FontLibrary> library, FT_Face face)
        : library_(std::move(library)), face_(face) {}
    // The face is closed in the destructor body, before the members go, so the library reference
    // is still held at that point.
    ~OpenFace() { FT_Done_Face(face_); }
    OpenFace(const OpenFace&) = delete;
    OpenFace& operator=(const OpenFace&) = delete;

    FT_Face Get() const { return face_; }

  private:
    std::shared_ptr<FontLibrary> library_;  // outlives the face
    FT_Face face_;
};

// The open face of a file, opened when no instance holds it; null when it cannot be opened or
// is not scalable.
std::shared_ptr<OpenFace> OpenShared(const std::shared_ptr<FontLibrary>& library,
                                     const std::string& path, int index) {
    // Weak pointers let the file close when its last instance goes, and the next request reopens
    // it. The index is part of the key because one collection file can hold several faces. A
    // failed open leaves the slot empty, so it is tried again next time.
    static std::map<std::pair<std::string, int>, std::weak_ptr<OpenFace>> open;
    std::weak_ptr<OpenFace>& slot = open[{path, index}];
    if (std::shared_ptr<OpenFace> face = slot.lock()) {
        return face;
    }
    FT_Face face = nullptr;
    if (!library->Get() || FT_New_Face(library->Get(), path.c_str(), index, &face) != 0) {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto shared = std::make_shared<OpenFace>(library, face);
    slot = shared;
    return shared;
}

}  // namespace

struct FontInstance::Impl {
    std::shared_ptr<OpenFace> file;
    FT_Face face = nullptr;  // the file's face, with `size` active while it is used
    FT_Size size = nullptr;
    int emboldenPixels = 0;  // synthetic bold: extra stroke width
    int extraAdvance = 0;    // and the room it takes, unless the file already spaces for it
    bool oblique = false;    // synthetic italic: sheared outlines
    bool antialiased = true;
};

namespace {

constexpr int kMaxPixelSize = 2048;  // anything larger is a damaged request, not a font
constexpr const char* kFallbackFamily = "DejaVu Sans";

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

std::shared_ptr<FontLibrary> SharedLibrary() {
    static const std::shared_ptr<FontLibrary> library = std::make_shared<FontLibrary>();
    return library;
}

// Vertical design extents of a face: what a line of text occupies, in font units.
struct DesignExtents {
    double ascent;
    double descent;
};
DesignExtents ExtentsOf(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. Without usable Windows extents the
    // face's general ones are taken; its descender is negative below the baseline, hence the sign
    // change.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {static_cast<double>(os2->usWinAscent), static_cast<double>(os2->usWinDescent)};
    }
    return {static_cast<double>(face->ascender), static_cast<double>(-face->descender)};
}

// Some bold files carry only bold spacing around regular outlines (the wine Tahoma Bold does);
// their stems are as thin as a regular face's. A bold face's "l" is at least 0.13 em wide.
bool HasRegularStems(FT_Face face) {
    // The glyph is loaded in font units, so the result does not depend on which size is active.
    // With 2048 units per em the limit is 266: an "l" 200 units wide counts as regular. If the
    // glyph cannot be loaded as an outline, the answer is false and no stroke is added on this
    // account.
    if (FT_Load_Char(face, U'l', FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    return box.xMax - box.xMin < face->units_per_EM * 13 / 100;
}

// The long long parameter lets the caller negate even the lowest int height without overflow. Zero
// becomes 1.
int ClampPixels(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 1, kMaxPixelSize));
}

}  // namespace

FontInstance::FontInstance(std::shared_ptr<FontLibrary> library)
    : library_(std::move(library)), impl_(std::make_unique<Impl>()) {}

FontInstance::~FontInstance() {
    // The size belongs to the shared face, so it is freed here, before impl_ lets go of the file
    // and possibly closes that face.
    if (impl_->size) {
        FT_Done_Size(impl_->size);
    }
}

std::shared_ptr<FontInstance> FontInstance::Get(const FontRequest& request) {
    using RequestKey = std::tuple<std::u16string, int, int, int, bool, bool>;
    using ResolvedKey = std::tuple<std::string, int, int, int, bool, bool, bool>;
    // There are two caches because different requests can lead to the same result, such as a cell
    // height and an em height that give equal pixel sizes. The first answers repeated requests
    // without matching a file; the second makes requests with the same file, sizes and styles
    // share one instance and its glyphs.
    static std::map<RequestKey, std::shared_ptr<FontInstance>> byRequest;
    static std::map<ResolvedKey, std::shared_ptr<FontInstance>> byResolved;

    const RequestKey requestKey{request.face,   request.height, request.width,
                                request.weight, request.italic, request.antialiased};
    if (auto it = byRequest.find(requestKey); it != byRequest.end()) {
        return it->second;
    }

    const FontFileChoice& choice = MatchFontFile(request.face, request.weight, request.italic);
    std::shared_ptr<FontInstance> made(new FontInstance(SharedLibrary()));
    Impl& impl = *made->impl_;
    if (!choice.path.empty()) {
        impl.file = OpenShared(made->library_, choice.path, choice.index);
    }
    if (impl.file && FT_New_Size(impl.file->Get(), &impl.size) == 0) {
        impl.face = impl.file->Get();
        // FT_Set_Pixel_Sizes further down changes the face's active size, so this instance's own
        // must be active or another instance would be rescaled.
        FT_Activate_Size(impl.size);
    } else {
        // Without a size of its own the instance must not use the shared face, so it gives up the
        // file and continues without one.
        impl.file.reset();
    }

    // Pixel sizes: a negative height is the em size itself, a positive one the whole cell.
    const long long height = request.height;
    int ppemY = ClampPixels(height < 0 ? -height : height);
    int ppemX = ppemY;
    if (impl.face) {
        const FT_Face face = impl.face;
        const DesignExtents extents = ExtentsOf(face);
        if (height > 0) {
            // A cell height is converted to an em size by the ratio of the em to the full extents.
            // With 2048 units per em, extents of 2472 and a height of 16, 13.26 rounds to 13. The
            // lower bound of 1 avoids dividing by zero.
            ppemY = ClampPixels(Round(static_cast<double>(height) * face->units_per_EM /
                                      std::max(1.0, extents.ascent + extents.descent)));
        }
        ppemX = ppemY;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (request.width > 0 && os2 && os2->xAvgCharWidth > 0) {
            const double average =
                static_cast<double>(os2->xAvgCharWidth) * ppemY / face->units_per_EM;
            // The horizontal size is stretched so that the average character gets the requested
            // width. If the average is 10 pixels at size 20 and the width is 5, ppemX becomes 10.
            // The floor of 0.5 limits the result for extremely narrow averages.
            ppemX = ClampPixels(
                std::llround(static_cast<double>(ppemY) * request.width / std::max(average, 0.5)));
        }
    }

    const ResolvedKey resolvedKey{choice.path,
                                  choice.index,
                                  ppemX,
                                  ppemY,
                                  choice.synthesizeBold,
                                  choice.synthesizeItalic,
                                  request.antialiased};
    if (auto it = byResolved.find(resolvedKey); it != byResolved.end()) {
        // An equal instance exists, so the new request is pointed at it. The one begun here is
        // dropped on return, and its destructor frees its FT_Size.
        byRequest.emplace(requestKey, it->second);
        return it->second;
    }

    made->request_ = request;
    made->family_ = choice.family;
    made->bold_ = request.weight >= 600;
    made->italic_ = request.italic;
    made->ppemY_ = ppemY;
    impl.antialiased = request.antialiased;
    FontMetrics& m = made->metrics_;
    if (impl.face && FT_Set_Pixel_Sizes(impl.face, ppemX, ppemY) == 0) {
        const FT_Face face = impl.face;
        const double scaleY = static_cast<double>(ppemY) / face->units_per_EM;
        const double scaleX = static_cast<double>(ppemX) / face->units_per_EM;
        const bool thinBold = request.weight >= 600 && HasRegularStems(face);
        if (choice.synthesizeBold || thinBold) {
            // The added stroke is a twelfth of the em, at least one pixel: 1 at size 12, 3 at size
            // 30.
            impl.emboldenPixels = std::max(1, Round(ppemY / 12.0));
            impl.extraAdvance = choice.synthesizeBold ? impl.emboldenPixels : 0;
        }
        impl.oblique = choice.synthesizeItalic;

        const DesignExtents extents = ExtentsOf(face);
        m.ascent = Round(extents.ascent * scaleY);
        m.descent = Round(extents.descent * scaleY);
        // The height is the sum of the rounded parts, not a rounding of their sum, so ascent and
        // descent always fill the cell exactly.
        m.height = m.ascent + m.descent;
        // This is the part of the cell beyond the em: a height of 16 at size 13 gives 3.
        m.internalLeading = std::max(0, m.height - ppemY);
        // The face's own line spacing beyond the cell is the external leading.
        const double lineGap = face->height - (extents.ascent + extents.descent);
        m.externalLeading = std::max(0, Round(lineGap * scaleY));

        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        m.aveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Round(os2->xAvgCharWidth * scaleX) : 0;
        m.maxCharWidth = Round(face->max_advance_width * scaleX) + impl.extraAdvance;
        m.fixedPitch = FT_IS_FIXED_WIDTH(face);

        m.underlineThickness = std::max(1, Round(face->underline_thickness * scaleY));
        // FreeType gives the centre of the underline, negative below the baseline. Changing the
        // sign and taking off half the thickness gives the distance from the baseline down to its
        // top edge.
        m.underlineOffset =
            std::max(0, Round(-face->underline_position * scaleY) - m.underlineThickness / 2);
        // An underline reaching below the cell is moved up to end at the descent, as long as that
        // does not put it above the baseline.
        if (m.underlineOffset + m.underlineThickness > m.descent) {
            m.underlineOffset = std::max(0, m.descent - m.underlineThickness);
        }
        if (os2 && os2->yStrikeoutSize > 0) {
            m.strikeOutThickness = std::max(1, Round(os2->yStrikeoutSize * scaleY));
            m.strikeOutOffset = Round(os2->yStrikeoutPosition * scaleY) + m.strikeOutThickness / 2;
        } else {
            m.strikeOutThickness = m.underlineThickness;
            m.strikeOutOffset = m.ascent / 3 + m.strikeOutThickness;
        }
        if (os2) {
            m.firstChar = static_cast<char16_t>(os2->usFirstCharIndex);
            m.lastChar = static_cast<char16_t>(os2->usLastCharIndex);
        }
    } else {
        // Reached without a face or when the face refuses the pixel size. The size is freed before
        // the file is released, and the cleared pointer keeps the destructor from freeing it
        // again. The estimated metrics split the em four to one: size 20 gives ascent 16 and
        // descent 4.
        if (impl.size) {
            FT_Done_Size(impl.size);
        }
        impl.size = nullptr;
        impl.face = nullptr;
        impl.file.reset();
        m.ascent = ppemY - ppemY / 5;
        m.descent = ppemY / 5;
        m.height = ppemY;
        m.underlineOffset = 0;
        m.strikeOutOffset = m.ascent / 3;
    }
    if (m.aveCharWidth == 0) {
        // The table gave no average, or there is no face, so the advance of "x" stands in, with 1
        // as the least value.
        m.aveCharWidth = std::max(1, made->Advance(U'x'));
    }

    byResolved.emplace(resolvedKey, made);
    byRequest.emplace(requestKey, made);
    return made;
}

const Glyph& FontInstance::GlyphFor(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) {
        return it->second;
    }
    return glyphs_.emplace(c, Render(c)).first->second;
}

bool FontInstance::HasCharacter(char32_t c) const {
    return impl_->face && FT_Get_Char_Index(impl_->face, c) != 0;
}

// Finds the substitute font once and remembers the outcome, even when there is none. The request
// keeps its weight and slant but asks for the same em size through a negative height, and for
// natural width.
FontInstance* FontInstance::Fallback() {
    if (!fallbackTried_) {
        fallbackTried_ = true;
        if (family_ != kFallbackFamily) {
            FontRequest request = request_;
            request.face = u"DejaVu Sans";
            request.height = -ppemY_;
            request.width = 0;
            fallback_ = Get(request);
            if (fallback_.get() == this) {
                // The matcher can resolve the fallback request to this very instance. Keeping that
                // pointer would make the instance own itself and never be freed.
                fallback_.reset();  // the host has nothing else
            }
        }
    }
    return fallback_.get();
}

// Renders one character without caching it; GlyphFor stores the result. Failures still return a
// glyph with an advance where one is known or can be estimated, so the text after it keeps its
// place.
Glyph FontInstance::Render(char32_t c) {
    Glyph glyph;
    if (c < 0x20 || c == 0x7F) {
        return glyph;  // control characters: no ink, no room
    }
    const FT_Face face = impl_->face;
    if (!face) {
        glyph.advance = std::max(1, ppemY_ / 2);
        return glyph;
    }
    const FT_UInt index = FT_Get_Char_Index(face, c);  // 0: the face's missing-glyph box
    if (index == 0) {
        // The substitute is used only if it really has the character, so its own Render finds a
        // glyph and looks no further. Otherwise index 0 is drawn from this face.
        if (FontInstance* fallback = Fallback(); fallback && fallback->HasCharacter(c)) {
            return fallback->GlyphFor(c);
        }
    }
    // Another instance of the same file may have left its size active on the shared face.
    FT_Activate_Size(impl_->size);
    const FT_Int32 loadFlags =
        FT_LOAD_NO_BITMAP | (impl_->antialiased ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face, index, loadFlags) != 0) {
        glyph.advance = std::max(1, ppemY_ / 2);
        return glyph;
    }
    FT_GlyphSlot slot = face->glyph;
    // The advance is in 64ths of a pixel, and adding 32 rounds it: 618 gives 650 >> 6 = 10.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + impl_->extraAdvance;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (impl_->emboldenPixels > 0) {
            // The strength is also in 64ths of a pixel. Only the horizontal one is set, so letters
            // get wider strokes but no extra height.
            FT_Outline_EmboldenXY(&slot->outline, impl_->emboldenPixels * 64, 0);
        }
        if (impl_->oblique) {
            const FT_Matrix shear{0x10000, 0x366A, 0, 0x10000};  // x += 0.21 y
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, impl_->antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) !=
        0) {
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // The copy has one byte per pixel and no row padding, whatever layout FreeType used. A glyph
    // without ink, such as a space, gets an empty buffer.
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        // A negative pitch means the rows are stored bottom up, so the top row lies at the end of
        // the buffer. With 3 rows and a pitch of -4, rows 0, 1 and 2 start at offsets 8, 4 and 0.
        const unsigned char* row =
            bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch -
            (bitmap.pitch < 0 ? static_cast<std::ptrdiff_t>(glyph.height - 1) * bitmap.pitch : 0);
        std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels share a byte, leftmost in the highest bit: x = 10 tests mask 0x20
                // in byte 1.
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                out[x] = static_cast<std::uint8_t>(
                    bitmap.num_grays == 256 ? row[x] : row[x] * 255 / (bitmap.num_grays - 1));
            }
        }
    }
    return glyph;
}

}  // namespace ce::text
