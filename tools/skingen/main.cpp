// Generates the default skins of one screen class: the classic deck and a four-colour deck.
//   skingen <output folder> <240|320|480>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "card_art.h"
#include "skins/skin_writer.h"
#include "suits.h"

namespace {

using skingen::CardGeometry;
using skingen::DeckStyle;
using skingen::Rgb8;

// The name is matched against the second command argument and also goes into each skin's file
// name, so a new class needs a name of its own beside its two card sizes.
struct ScreenClass {
    const char* name;
    CardGeometry small;
    CardGeometry large;
};

// The card sizes of each screen class and the part of a card a pile fanned down leaves visible.
constexpr ScreenClass kClasses[] = {
    {"240", {22, 30, 11}, {26, 35, 13}},
    {"320", {30, 42, 16}, {36, 48, 18}},
    {"480", {44, 60, 22}, {52, 70, 25}},
};

constexpr skingen::Rgb kRed = Rgb8(206, 18, 30);
constexpr skingen::Rgb kBlack = Rgb8(18, 18, 18);
constexpr skingen::Rgb kBlue = Rgb8(22, 72, 204);
constexpr skingen::Rgb kGreen = Rgb8(0, 126, 44);

// One entry makes one skin file per run. The inks are read by suit number, so their order must
// follow the numbers in suits.h.
struct DeckSkin {
    const char* filePrefix;
    const char* name;
    std::uint32_t id;
    DeckStyle deck;  // inks by suit: clubs, diamonds, hearts, spades
};

const DeckSkin kSkins[] = {
    {"VelmoraKVskn_classic_", "Classic", skins::kDefaultSkinId, {{kBlack, kRed, kRed, kBlack}}},
    {"VelmoraKVskn_fourcolour_", "Four Colour", 0x34303030, {{kGreen, kBlue, kRed, kBlack}}},
};

// Passed as the key to each drawing call. Pixels of this colour stand for the see-through parts,
// so the value must agree with the key colour in the skin header.
constexpr std::uint32_t kMagenta = skins::PixelRgb(255, 0, 255);

// Pictures carry no number of their own: the order of the push_back calls is their index. A face
// sits at suit * 13 + rank, so suit 2, rank 11 is face 37.
skins::SkinPictureSet DrawSet(const DeckStyle& deck, const CardGeometry& g) {
    skins::SkinPictureSet set;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            set.faces.push_back(skingen::DrawFace(deck, g, suit, rank, kMagenta));
        }
    }
    for (int design = 0; design < skingen::kBackDesigns; ++design) {
        set.backs.push_back(skingen::DrawBack(design, g, kMagenta));
    }
    // The marks share one list: the plain place is 0, the cards 1 to 52, the ranks 53 to 65 and
    // the suits 66 to 69.
    set.marks.push_back(skingen::DrawPlainMark(g, kMagenta));
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            set.marks.push_back(skingen::DrawCardMark(deck, g, suit, rank, kMagenta));
        }
    }
    for (int rank = 0; rank < 13; ++rank) {
        set.marks.push_back(skingen::DrawRankMark(g, rank, kMagenta));
    }
    for (int suit = 0; suit < 4; ++suit) {
        set.marks.push_back(skingen::DrawSuitMark(g, suit, kMagenta));
    }
    return set;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Written beside and renamed, so an interrupted build never leaves half a skin.
    std::filesystem::path partial = path;
    // The suffix goes onto the file name itself, so the partial file lies in the same folder and
    // the rename stays within one file system.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    // Replaces a skin already there. The error_code form reports failure by value instead of
    // throwing.
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "skingen: usage: skingen <output folder> <240|320|480>\n");
        return 2;
    }
    const ScreenClass* screen = nullptr;
    for (const ScreenClass& c : kClasses) {
        if (std::strcmp(argv[2], c.name) == 0) {
            screen = &c;
        }
    }
    if (screen == nullptr) {
        std::fprintf(stderr, "skingen: unknown screen class %s\n", argv[2]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error is not looked at here: a folder that cannot be made shows up as a failed WriteFile
    // below.
    std::filesystem::create_directories(folder, error);
    int status = 0;
    for (const DeckSkin& skin : kSkins) {
        skins::SkinContent content;
        content.header.uniqueId = skin.id;
        content.header.name = skin.name;
        content.small = DrawSet(skin.deck, screen->small);
        content.large = DrawSet(skin.deck, screen->large);
        std::vector<std::uint8_t> bytes;
        const std::filesystem::path path =
            folder / (std::string(skin.filePrefix) + screen->name + ".skn");
        if (!skins::WriteSkin(content, bytes) || !WriteFile(path, bytes)) {
            std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
            status = 1;
            // Leaves the loop instead of returning, so the font caches below are still handed
            // back.
            break;
        }
    }
    // Hands back the font caches, so leak checkers see only this program's own memory.
    cairo_debug_reset_static_data();
    // Comes after cairo's reset, since cairo's cached fonts hold on to fontconfig objects.
    FcFini();
    return status;
}
