// The default skins the build generates: complete, the right sizes, and clean outlines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skins/skin_format.h"

namespace {

using skins::CardDimensions;
using skins::CardPictures;
using skins::CardSizeKind;
using skins::Picture;

// What one generated file must hold. The screen class is also the folder the file is in, and the
// two card sizes are in pixels.
struct GeneratedSkin {
    const char* screenClass;
    const char* file;
    std::uint32_t id;
    const char* name;
    CardDimensions small;
    CardDimensions large;
};

// The identifier belongs to the design and not to the screen: the three files of one design share
// it, along with the name, and differ only in card sizes.
const GeneratedSkin kSkins[] = {
    {"240", "VelmoraKVskn_classic_240.skn", 0x30303030, "Classic", {22, 30}, {26, 35}},
    {"320", "VelmoraKVskn_classic_320.skn", 0x30303030, "Classic", {30, 42}, {36, 48}},
    {"480", "VelmoraKVskn_classic_480.skn", 0x30303030, "Classic", {44, 60}, {52, 70}},
    {"240", "VelmoraKVskn_fourcolour_240.skn", 0x34303030, "Four Colour", {22, 30}, {26, 35}},
    {"320", "VelmoraKVskn_fourcolour_320.skn", 0x34303030, "Four Colour", {30, 42}, {36, 48}},
    {"480", "VelmoraKVskn_fourcolour_480.skn", 0x34303030, "Four Colour", {44, 60}, {52, 70}},
};

// googletest finds this by the argument's namespace, so it has to stay beside the type. Without it
// a failing parameter would be printed as raw bytes.
void PrintTo(const GeneratedSkin& skin, std::ostream* os) {
    *os << skin.file;
}

// A missing file gives an empty vector and no error, so callers have to check what they get.
// Binary mode keeps the bytes as they are stored.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr std::uint32_t kMagenta = 0xFF00FF;

// Card pictures are opaque inside a rounded outline and keyed outside it: the corners are key,
// the middle of every edge is drawn, and no drawn pixel next to a keyed one is pinkish (a blend
// of the artwork with the key would be).
void ExpectCleanCardShape(const Picture& p, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(p.At(0, 0), kMagenta);
    EXPECT_EQ(p.At(p.width - 1, p.height - 1), kMagenta);
    // The top and left edges are sampled at their middles: (11, 0) and (0, 15) on a 22 x 30 card.
    EXPECT_NE(p.At(p.width / 2, 0), kMagenta);
    EXPECT_NE(p.At(0, p.height / 2), kMagenta);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.At(x, y);
            if (c == kMagenta) {
                continue;
            }
            const int r = static_cast<int>(c >> 16);
            const int g = static_cast<int>((c >> 8) & 0xFF);
            const int b = static_cast<int>(c & 0xFF);
            // Pinkish means that red and blue both exceed green by more than 60. White mixed half
            // and half with the key is about (255, 127, 255), and 255 > 187, so it is caught; pure
            // red (255, 0, 0) passes because its blue is low. The test runs over every drawn
            // pixel, so artwork in such a colour fails too, wherever it is on the card.
            const bool pinkish = r > g + 60 && b > g + 60;
            ASSERT_FALSE(pinkish) << "pixel " << x << "," << y;
        }
    }
}

class GeneratedSkins : public testing::TestWithParam<GeneratedSkin> {};

TEST_P(GeneratedSkins, ReadBackCompleteAtBothSizes) {
    const GeneratedSkin& skin = GetParam();
    const auto file =
        ReadFile(std::filesystem::path(PATIORA_SKIN_DIR) / skin.screenClass / skin.file);
    // The header alone takes 64 bytes, so a file must have something after it.
    ASSERT_GT(file.size(), 64u);
    for (CardSizeKind kind : {CardSizeKind::Small, CardSizeKind::Large}) {
        const CardDimensions card = kind == CardSizeKind::Small ? skin.small : skin.large;
        CardPictures pictures;
        // The second size is for the option backs, which are large at either card size.
        ASSERT_TRUE(skins::DecodeCardPictures(file, kind, card, skin.large, pictures));
        const skins::SkinHeader& h = pictures.header;
        EXPECT_EQ(h.uniqueId, skin.id);
        EXPECT_EQ(h.name, skin.name);
        EXPECT_GE(h.backCount, 3);
        EXPECT_EQ(h.extraCount, 0);
        EXPECT_EQ(h.KeyColorRef(), 0xFF00FFu);
        for (std::uint8_t fan :
             {h.smallFanAcross, h.smallFanDown, h.largeFanAcross, h.largeFanDown}) {
            // 255 means that the skin leaves the built-in fan step as it is.
            EXPECT_EQ(fan, 255);
        }
        EXPECT_EQ(pictures.faces.size(), 52u);
        EXPECT_EQ(pictures.marks.size(), 70u);
        EXPECT_EQ(pictures.backs.size(), h.backCount);

        // Every picture is drawn at exactly the card size: none is clipped or keyed out.
        skins::SkinLayout layout;
        ASSERT_TRUE(layout.Parse(file));
        for (skins::SkinGroup group :
             {skins::SkinGroup::Faces, skins::SkinGroup::Backs, skins::SkinGroup::Marks}) {
            for (int i = 0; i < layout.GroupSize(group); ++i) {
                Picture own;
                // DecodeCardPictures clips or pads each picture to the card, so its results have
                // the right size whatever the file holds. Only a record decoded at its own size
                // shows what was written.
                ASSERT_TRUE(skins::DecodeRecordAtOwnSize(layout.Record(kind, group, i), own));
                ASSERT_EQ(own.width, card.width);
                ASSERT_EQ(own.height, card.height);
            }
        }
        for (std::size_t i = 0; i < pictures.faces.size(); ++i) {
            ExpectCleanCardShape(pictures.faces[i], "face " + std::to_string(i));
        }
        for (std::size_t i = 0; i < pictures.backs.size(); ++i) {
            ExpectCleanCardShape(pictures.backs[i], "back " + std::to_string(i));
        }
        // The plain place is only an outline: the table shows through its middle.
        Picture plain;
        // Markers stay packed in the decoded set, so this one is unpacked before its pixels can be
        // read.
        ASSERT_TRUE(skins::Unpack(pictures.marks[skins::kPlainMark], plain));
        EXPECT_EQ(plain.At(plain.width / 2, plain.height / 2), kMagenta);
        EXPECT_NE(plain.At(plain.width / 2, 0), kMagenta);
    }
}

// Faces of the same rank differ by suit, and the two colours of the classic deck differ.
TEST(GeneratedSkinsArt, EveryFaceIsItsOwnPicture) {
    for (const GeneratedSkin& skin : kSkins) {
        const auto file =
            ReadFile(std::filesystem::path(PATIORA_SKIN_DIR) / skin.screenClass / skin.file);
        CardPictures pictures;
        ASSERT_TRUE(
            skins::DecodeCardPictures(file, CardSizeKind::Large, skin.large, skin.large, pictures));
        // Compares each pair once, 52 * 51 / 2 = 1326 for a skin. All faces are decoded to one
        // size, so unequal pixel vectors mean unequal pictures.
        for (std::size_t a = 0; a < 52; ++a) {
            for (std::size_t b = a + 1; b < 52; ++b) {
                ASSERT_NE(pictures.faces[a].pixels, pictures.faces[b].pixels)
                    << skin.file << " faces " << a << " and " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultSkins, GeneratedSkins, testing::ValuesIn(kSkins),
                         [](const testing::TestParamInfo<GeneratedSkin>& param) {
                             std::string name = param.param.file;
                             // Drops the 13 characters of the common prefix and the 4 of the
                             // extension, 17 in all: a name of 28 characters leaves 11. The
                             // extension has to go because googletest takes only letters, digits
                             // and underscores in a test name, and the names must differ.
                             name = name.substr(13, name.size() - 17);  // "classic_240"
                             return name;
                         });

}  // namespace
