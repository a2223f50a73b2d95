// Card pictures on the device: lookups, the colour-keyed copy and the inverted highlight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "ce/gdi.h"
#include "device/surface.h"
#include "skins/card_image_set.h"
#include "skins/skin_writer.h"

namespace {

using skins::Picture;

// The key reads the same as a 0xRRGGBB pixel and as a COLORREF, whose red is in the low byte, so
// one value serves for pixels and for TransparentColor.
constexpr std::uint32_t kKey = 0xFF00FF;
// Has to differ from the key, from every tag and from every inverted tag, or a pixel left alone
// could not be told from a drawn one.
constexpr std::uint32_t kTable = 0x008000;
constexpr int kW = 4;
constexpr int kH = 3;

// A card picture whose corners are the key and whose inside is one colour, `tag`.
Picture Card(std::uint32_t tag, int w = kW, int h = kH) {
    Picture p(w, h, tag);
    // Only two opposite corners are keyed, (0, 0) and (3, 2) at 4 x 3. The pixel at (1, 1) keeps
    // the tag as long as the picture is larger than 2 x 2.
    p.At(0, 0) = kKey;
    p.At(w - 1, h - 1) = kKey;
    return p;
}

// Tags: faces 0x100 + i, backs 0x200 + i, option backs 0x300 + i, markers 0x400 + i, extras
// 0x500 + i; which picture was drawn is read back from the pixel at (1, 1).
skins::CardPictures Pictures(int backs, int extras) {
    skins::CardPictures p;
    // The counts in the header and the lengths of the groups come from the same arguments, so the
    // two agree. The header's key colour stays at its default.
    p.header.backCount = static_cast<std::uint8_t>(backs);
    p.header.extraCount = static_cast<std::uint8_t>(extras);
    auto fill = [](std::vector<Picture>& group, int count, std::uint32_t base, int w = kW,
                   int h = kH) {
        for (int i = 0; i < count; ++i) {
            group.push_back(Card(base + static_cast<std::uint32_t>(i), w, h));
        }
    };
    fill(p.faces, 52, 0x100);
    fill(p.backs, backs, 0x200);
    // Two pixels wider and higher than a card, so that a test can tell an option back from a
    // card-sized back by where it reaches.
    fill(p.optionBacks, backs, 0x300, kW + 2, kH + 2);
    for (int i = 0; i < 70; ++i) {
        // Markers go in packed, while the other groups hold pictures ready to draw.
        p.marks.push_back(skins::Pack(Card(0x400 + static_cast<std::uint32_t>(i))));
    }
    fill(p.extras, extras, 0x500);
    return p;
}

// A memory DC with its own bitmap, filled with the table colour.
class Target {
  public:
    Target(int w = 8, int h = 6) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, w, h);
        previous_ = SelectObject(dc_, bitmap_);
        for (auto& p : Surface().pixels) {
            p = kTable;
        }
    }
    ~Target() {
        // The bitmap is taken out of the DC first, because GDI does not delete an object that is
        // still selected into one.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    ce::gdi::Surface& Surface() { return *ce::gdi::BitmapSurface(bitmap_); }
    // Takes the column first, but the surface is indexed by row and then column. Callers keep x
    // and y inside the bitmap.
    std::uint32_t At(int x, int y) { return Surface().Row(y)[x]; }
    bool Untouched() {
        for (auto p : Surface().pixels) {
            if (p != kTable) {
                return false;
            }
        }
        return true;
    }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

class CardImageSetTest : public testing::Test {
  protected:
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void Make(int backs, int extras) {
        ASSERT_TRUE(
            set.Create({skins::CardSizeKind::Large, kW, kH}, Pictures(backs, extras), nullptr));
    }
    CardImageSet set;
    Target target;
};

TEST_F(CardImageSetTest, DrawsFacesWithTheKeyLeftOut) {
    Make(2, 1);
    EXPECT_EQ(set.TransparentColor(), 0xFF00FFu);
    // Suit 3 and rank 12 make face 3 * 13 + 12 = 51, the last one. Drawn at (2, 1), its keyed
    // corners fall on (2, 1) and (5, 3).
    ASSERT_TRUE(set.DrawFace(target.dc(), 2, 1, 3, 12, false));
    EXPECT_EQ(target.At(2, 1), kTable);  // the keyed corner
    EXPECT_EQ(target.At(3, 1), 0x100u + 51);
    EXPECT_EQ(target.At(5, 3), kTable);
    EXPECT_EQ(target.At(4, 3), 0x100u + 51);
    // Suits run 0 to 3 and ranks 0 to 12. Rank 13 of suit 0 has to be refused, since 0 * 13 + 13
    // would otherwise name the first face of suit 1.
    EXPECT_FALSE(set.DrawFace(target.dc(), 0, 0, 4, 0, false));
    EXPECT_FALSE(set.DrawFace(target.dc(), 0, 0, 0, 13, false));
}

TEST_F(CardImageSetTest, HighlightInvertsTheCardAndKeepsTheOutlineTransparent) {
    Make(2, 1);
    // The second round shows that highlighting is not a toggle: had the first left the stored
    // picture inverted, this one would draw the plain tag. The expected pixel is 0x000105 ^
    // 0xFFFFFF = 0xFFFEFA.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(set.DrawFace(target.dc(), 0, 0, 0, 5, true));
        EXPECT_EQ(target.At(0, 0), kTable);
        EXPECT_EQ(target.At(kW - 1, kH - 1), kTable);
        EXPECT_EQ(target.At(1, 1), (0x100u + 5) ^ 0xFFFFFF);
        // The first column to the right of the card, which the inversion must not reach.
        EXPECT_EQ(target.At(kW, 0), kTable);
    }
    // The picture itself is back as it was.
    ASSERT_TRUE(set.DrawFace(target.dc(), 0, 0, 0, 5, false));
    EXPECT_EQ(target.At(1, 1), 0x100u + 5);
}

TEST(CardImageSetSkin, HighlightedFacesOfTheDefaultSkinInvertExactly) {
    std::ifstream in(
        std::filesystem::path(PATIORA_SKIN_DIR) / "240" / "VelmoraKVskn_classic_240.skn",
        std::ios::binary);
    // A file that cannot be opened reads as no bytes, and the decode assertion below then fails.
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    skins::CardPictures pictures;
    ASSERT_TRUE(
        skins::DecodeCardPictures(file, skins::CardSizeKind::Large, {26, 35}, {26, 35}, pictures));
    CardImageSet set;
    ASSERT_TRUE(set.Create({skins::CardSizeKind::Large, 26, 35}, pictures, nullptr));
    for (int face = 0; face < 52; ++face) {
        // A fresh target for each face, exactly the card's size, so that nothing from the face
        // before can show through the keyed pixels.
        Target t(26, 35);
        ASSERT_TRUE(set.DrawFace(t.dc(), 0, 0, face / 13, face % 13, true));
        const Picture& source = pictures.faces[static_cast<std::size_t>(face)];
        for (int y = 0; y < 35; ++y) {
            for (int x = 0; x < 26; ++x) {
                const std::uint32_t s = source.At(x, y);
                ASSERT_EQ(t.At(x, y), s == kKey ? kTable : s ^ 0xFFFFFF)
                    << "face " << face << " at " << x << "," << y;
            }
        }
    }
}

// Answers the tag of an image, or nothing for a null one, so a table of cases can hold both
// outcomes.
std::optional<std::uint32_t> Drawn(MemoryImage* image) {
    if (image == nullptr) {
        return std::nullopt;
    }
    Target t;
    image->Draw(t.dc(), 0, 0, kKey, false);
    return t.At(1, 1);
}

TEST_F(CardImageSetTest, PileMarkerLookup) {
    Make(2, 3);
    struct Case {
        int kind, rank, suit;
        std::optional<std::uint32_t> tag;
    };
    // Marker 0 is the plain one. A rank and suit give 1 + suit * 13 + rank, so 1 to 52; a rank
    // alone gives 53 + rank, up to 65; a suit alone gives 66 + suit, up to 69. Rank 4 of suit 2 is
    // therefore 1 + 26 + 4 = 31. Kind 0 ignores rank and suit.
    const Case cases[] = {
        {0, -1, -1, 0x400},        {0, 5, 2, 0x400},
        {1, -1, -1, std::nullopt}, {2, 4, 2, 0x400 + 1 + 2 * 13 + 4},
        {2, 12, 3, 0x400 + 52},    {2, 0, -1, 0x400 + 53},
        {2, 12, -1, 0x400 + 65},   {2, -1, 0, 0x400 + 66},
        {2, -1, 3, 0x400 + 69},    {2, -1, -1, 0x400},
        {2, 13, 9, 0x400},  // out of range: as not given
        {3, 0, 0, 0x500},          {3, 2, 0, 0x502},
        {3, 0x10001, 0, 0x501},  // the number is the low 16 bits
        {3, 3, 0, 0x400},        // not below M: the plain marker
        {4, 0, 0, std::nullopt},   {-1, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Drawn(set.PileMarker(c.kind, c.rank, c.suit)), c.tag)
            << c.kind << " " << c.rank << " " << c.suit;
    }
    // A marker is made once, when first asked for.
    EXPECT_EQ(set.PileMarker(2, 4, 2), set.PileMarker(2, 4, 2));
}

TEST_F(CardImageSetTest, BackDesignsOutsideTheSetDrawDesignZero) {
    Make(3, 0);
    EXPECT_EQ(set.BackCount(), 3);
    EXPECT_EQ(Drawn(set.Back(2)), 0x202u);
    EXPECT_EQ(Drawn(set.Back(3)), 0x200u);
    EXPECT_EQ(Drawn(set.Back(-1)), 0x200u);
    EXPECT_EQ(Drawn(set.OptionBack(7)), 0x300u);
    ASSERT_TRUE(set.DrawOptionBack(target.dc(), 0, 0, 1));
    // (5, 3) lies outside a 4 x 3 card but inside the 6 x 5 option back, one row above its keyed
    // corner.
    EXPECT_EQ(target.At(kW + 1, kH), 0x301u);  // option backs are larger
}

TEST_F(CardImageSetTest, WithoutBacksNothingIsDrawn) {
    Make(0, 0);
    EXPECT_EQ(set.BackCount(), 0);
    EXPECT_FALSE(set.DrawBack(target.dc(), 0, 0, 0, false));
    // Asked for highlighted as well, since inverting the rectangle with no back drawn would change
    // the table.
    EXPECT_FALSE(set.DrawBack(target.dc(), 0, 0, 5, true));
    EXPECT_FALSE(set.DrawOptionBack(target.dc(), 0, 0, 0));
    EXPECT_TRUE(target.Untouched());
}

TEST(MemoryImage, CaptureAndPutArePlainCopies) {
    Target source;
    source.Surface().Row(2)[3] = kKey;
    source.Surface().Row(2)[4] = 0x123456;
    MemoryImage saved;
    ASSERT_TRUE(saved.Create(source.dc(), 2, 1));
    // The image is 2 x 1, so it takes (3, 2) and (4, 2) and nothing else; the pixel at (2, 5) of
    // the copy shows that no third column is written.
    ASSERT_TRUE(saved.Capture(source.dc(), 3, 2));
    Target copy;
    ASSERT_TRUE(saved.Put(copy.dc(), 0, 5));
    EXPECT_EQ(copy.At(0, 5), kKey);  // no colour key in a plain copy
    EXPECT_EQ(copy.At(1, 5), 0x123456u);
    EXPECT_EQ(copy.At(2, 5), kTable);

    // The move hands the image over and leaves the source invalid, so only one object still owns
    // it.
    MemoryImage moved = std::move(saved);
    EXPECT_FALSE(saved.IsValid());
    EXPECT_TRUE(moved.IsValid());
    moved.Destroy();
    EXPECT_FALSE(moved.IsValid());
    EXPECT_FALSE(moved.Put(copy.dc(), 0, 0));
}

TEST(CardImageSetFrame, LeftAndTopInOneColourRightAndBottomInTheOther) {
    Target t(5, 4);
    // The right and bottom of a RECT are exclusive: the frame covers columns 0 to 3 and rows 0 to
    // 2. The top right corner goes to the second colour and the bottom left to the first. RGB puts
    // red in the low byte, while the pixels hold it in the high one.
    CardImageSet::DrawFrame(t.dc(), RECT{0, 0, 4, 3}, RGB(255, 0, 0), RGB(0, 0, 255));
    const std::vector<std::vector<std::uint32_t>> expected = {
        {0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, kTable},
        {0xFF0000, kTable, kTable, 0x0000FF, kTable},
        {0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF, kTable},
        {kTable, kTable, kTable, kTable, kTable},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(t.At(x, y), expected[y][x]) << x << "," << y;
        }
    }
}

}  // namespace
