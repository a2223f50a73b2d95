// Finding and loading the skin in use on the device's files, with every fallback and both ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "skins/skin_loader.h"
#include "skins/skin_writer.h"
#include "temp_device.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 4;
constexpr int kH = 3;
// The card and the large size are equal here, so cards and option backs come out alike.
const CardImageRequest kRequest{skins::CardSizeKind::Large, kW, kH};
constexpr skins::CardDimensions kLarge{kW, kH};

// A complete skin of tiny pictures; its faces are all of colour `tint`, which tells skins apart.
std::vector<std::uint8_t> TinySkin(std::uint32_t id, std::uint32_t tint,
                                   std::uint8_t largeFanDown = 255) {
    skins::SkinContent content;
    content.header.uniqueId = id;
    content.header.name = "Tiny";
    content.header.largeFanDown = largeFanDown;
    const skins::Picture picture(kW, kH, tint);
    for (skins::SkinPictureSet* set : {&content.small, &content.large}) {
        set->faces.assign(52, picture);
        set->backs.assign(2, picture);
        set->marks.assign(70, picture);
    }
    std::vector<std::uint8_t> bytes;
    skins::WriteSkin(content, bytes);
    return bytes;
}

// Stands in for the system around the loader: it answers where the shared folder is and records
// the messages shown and the requests to end.
struct Shell {
    std::optional<std::u16string> shared = u"\\Program Files\\Shared Data";
    std::vector<std::u16string> messages;  // caption, then text
    int ended = 0;

    // The hooks keep a pointer to this object, so it has to stay in place and outlive them.
    SkinLoaderShell Hooks() {
        SkinLoaderShell hooks;
        hooks.findSharedFolder = [this](std::u16string& folder) {
            if (shared) {
                folder = *shared;
            }
            // With no folder set this answers false and leaves the caller's string alone.
            return shared.has_value();
        };
        hooks.loadString = [](UINT) { return std::u16string(); };  // the built-in texts
        hooks.showMessage = [this](const std::u16string& caption, const std::u16string& text) {
            messages.push_back(caption);
            messages.push_back(text);
        };
        // Only counts, so control comes back to the loader, which then has to answer false itself.
        hooks.endProgram = [this] { ++ended; };
        return hooks;
    }
};

class SkinLoader : public testing::Test {
  protected:
    void SetUp() override {
        // With an empty root the path below would be relative to the working directory, and a test
        // here removes that folder with all it holds. A failure in SetUp keeps the test body from
        // running.
        ASSERT_FALSE(root_.empty());
        fs::create_directories(root_ / "fs");
    }

    // Writes a file at a device path ("\A\b.skn").
    void Put(const std::string& devicePath, const std::vector<std::uint8_t>& bytes) {
        // The leading backslash has to go: as a slash it would make the path absolute, and joining
        // an absolute path discards the root. "\My Skins\chosen.skn" becomes "My
        // Skins/chosen.skn".
        std::string relative = devicePath.substr(1);
        for (char& c : relative) {
            if (c == '\\') {
                c = '/';
            }
        }
        const fs::path host = root_ / "fs" / relative;
        fs::create_directories(host.parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(host, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // Loads and answers the tint of the faces of the skin taken, or nothing.
    std::optional<std::uint32_t> Load() {
        skins::CardPictures pictures;
        if (!LocateAndReadSkin(choice, shell.Hooks(), kRequest, kLarge, pictures)) {
            return std::nullopt;
        }
        return pictures.faces[0].At(1, 1);
    }

    // Declared before the reference to its path, because members are initialised in this order.
    test_support::TempDevice device_{"skins"};
    const fs::path& root_ = device_.Path();
    Shell shell;
    SkinChoice choice{u"\\My Skins", u"chosen.skn", 0x1111};
};

// Half the file still holds the 64-byte header, so the identifier 0x1111 can be read and matched;
// the failure comes only when the pictures are decoded.
const std::vector<std::uint8_t> kTruncated = [] {
    auto bytes = TinySkin(0x1111, 0xAA);
    bytes.resize(bytes.size() / 2);
    return bytes;
}();

TEST_F(SkinLoader, TakesTheChosenFile) {
    Put("\\My Skins\\chosen.skn", TinySkin(0x1111, 0x01));
    // Has the same identifier, so only the file name can decide between the two.
    Put("\\My Skins\\other.skn", TinySkin(0x1111, 0x02));
    EXPECT_EQ(Load(), 0x01u);
    EXPECT_EQ(choice.fileName, u"chosen.skn");
    EXPECT_EQ(shell.ended, 0);
}

TEST_F(SkinLoader, FallsBackWithinTheFolder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
        std::uint32_t tint;
        std::u16string fileName;
        std::uint32_t id;
    };
    // One byte less than a header.
    const std::vector<std::uint8_t> tooShort(63, 0);
    // The identifier sought is 0x1111. A file that has it wins over the last one listed, and
    // without one the last is taken. After a damaged chosen.skn, the later d.skn matches and wins
    // over e.skn. The damaged z.skn carries 0x1111 itself, so it is passed over in spite of a
    // match, and a.skn is what remains.
    const Case cases[] = {
        {"missing: the last listed, none with the identifier",
         {{"a.skn", TinySkin(0x2222, 0x0A)}, {"b.skn", TinySkin(0x3333, 0x0B)}},
         0x0B,
         u"b.skn",
         0x3333},
        {"missing: the one with the identifier",
         {{"a.skn", TinySkin(0x1111, 0x0A)}, {"b.skn", TinySkin(0x3333, 0x0B)}},
         0x0A,
         u"a.skn",
         0x1111},
        {"shorter than a header",
         {{"chosen.skn", tooShort}, {"z.skn", TinySkin(0x3333, 0x0C)}},
         0x0C,
         u"z.skn",
         0x3333},
        {"damaged: the same identifier listed after it",
         {{"chosen.skn", kTruncated},
          {"d.skn", TinySkin(0x1111, 0x0D)},
          {"e.skn", TinySkin(0x3333, 0x0E)}},
         0x0D,
         u"d.skn",
         0x1111},
        {"a damaged last file counts as absent",
         {{"a.skn", TinySkin(0x2222, 0x0A)}, {"z.skn", kTruncated}},
         0x0A,
         u"a.skn",
         0x2222},
        {"a last file without a header counts as absent",
         {{"a.skn", TinySkin(0x2222, 0x0A)}, {"z.skn", tooShort}},
         0x0A,
         u"a.skn",
         0x2222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the files of the case before; Put makes the folders again.
        fs::remove_all(root_ / "fs");
        for (const auto& [name, bytes] : c.files) {
            Put("\\My Skins\\" + name, bytes);
        }
        // The load before has changed the choice, so each case starts from a fresh one.
        choice = {u"\\My Skins", u"chosen.skn", 0x1111};
        EXPECT_EQ(Load(), c.tint);
        EXPECT_EQ(choice.fileName, c.fileName);
        EXPECT_EQ(choice.uniqueId, c.id);
        EXPECT_EQ(choice.folder, u"\\My Skins");
        EXPECT_EQ(shell.ended, 0);
    }
}

TEST_F(SkinLoader, AFolderWithoutSkinsFallsBackToTheInstallationsSkins) {
    // The only file of the folder cannot be decoded, which counts as a folder without skins. The
    // search then moves to the Skins folder under the shared one, still looking for the chosen
    // name.
    Put("\\My Skins\\broken.skn", kTruncated);
    Put("\\Program Files\\Shared Data\\Skins\\chosen.skn", TinySkin(0x1111, 0x05));
    EXPECT_EQ(Load(), 0x05u);
    EXPECT_EQ(choice.folder, u"\\Program Files\\Shared Data\\Skins");
    EXPECT_EQ(choice.fileName, u"chosen.skn");
    EXPECT_EQ(shell.ended, 0);
}

TEST_F(SkinLoader, WithoutAnInstallRecordTheApplicationIsCorrupted) {
    // The chosen folder does not exist either, so the loader has to ask for the shared folder and
    // is told there is none.
    shell.shared.reset();
    EXPECT_EQ(Load(), std::nullopt);
    EXPECT_EQ(shell.messages, (std::vector<std::u16string>{
                                  u"Application Corrupted",
                                  u"The application is corrupted. Please, reinstall it."}));
    EXPECT_EQ(shell.ended, 1);
}

TEST_F(SkinLoader, WithNoSkinAnywhereTheProgramEndsNamingTheFolder) {
    // The chosen folder is absent and this one has only a damaged file, so both places are used up
    // before the message appears.
    Put("\\Program Files\\Shared Data\\Skins\\bad.skn", kTruncated);
    EXPECT_EQ(Load(), std::nullopt);
    EXPECT_EQ(shell.messages,
              (std::vector<std::u16string>{
                  u"No Skins",
                  u"No skins found. Please, reinstall the application or copy some skins to "
                  u"\\Program Files\\Shared Data\\Skins folder."}));
    EXPECT_EQ(shell.ended, 1);
}

TEST_F(SkinLoader, MessagesComeFromTheStringTable) {
    SkinLoaderShell hooks = shell.Hooks();
    // Answers "#" and the last digit of the identifier, which shows which string was asked for.
    // The folder and the word after it are still added behind the loaded text.
    hooks.loadString = [](UINT id) { return u"#" + std::u16string(1, char16_t(u'0' + id % 10)); };
    skins::CardPictures pictures;
    EXPECT_FALSE(LocateAndReadSkin(choice, hooks, kRequest, kLarge, pictures));
    EXPECT_EQ(shell.messages, (std::vector<std::u16string>{
                                  u"#6", u"#7\\Program Files\\Shared Data\\Skins folder."}));
}

TEST_F(SkinLoader, FindSkinExactAndAcceptingAny) {
    Put("\\S\\a.skn", TinySkin(0x2222, 1));
    Put("\\S\\B.SKN", TinySkin(0x3333, 2));
    // Holds the identifier looked for below, but only files with the .skn extension count, in
    // either case, as B.SKN shows.
    Put("\\S\\c.txt", TinySkin(0x4444, 3));
    std::uint32_t id = 0x2222;
    std::u16string name = u"unchanged";
    EXPECT_TRUE(FindSkin(u"\\S", id, name, false));
    EXPECT_EQ(name, u"a.skn");
    id = 0x4444;
    name = u"unchanged";
    // An exact search that fails leaves the name as it was.
    EXPECT_FALSE(FindSkin(u"\\S", id, name, false));
    EXPECT_EQ(name, u"unchanged");
    // With no match for 0x4444, accepting any takes the last one listed and writes its name and
    // identifier back.
    EXPECT_TRUE(FindSkin(u"\\S", id, name, true));
    EXPECT_EQ(name, u"B.SKN");
    EXPECT_EQ(id, 0x3333u);
    EXPECT_FALSE(FindSkin(u"\\Nowhere", id, name, true));

    std::u16string display;
    ASSERT_TRUE(ReadSkinHeader(u"\\S\\a.skn", id, display));
    EXPECT_EQ(id, 0x2222u);
    EXPECT_EQ(display, u"Tiny");
}

TEST_F(SkinLoader, LoadCardImagesTakesTheSkinsFanSteps) {
    Put("\\My Skins\\chosen.skn", TinySkin(0x1111, 0x01, 7));
    int across = 13;
    int down = 13;
    // The skin sets only the large down step, to 7. Its across step is 255, so the 13 passed in
    // stays.
    auto set = LoadCardImages(kRequest, kLarge, nullptr, across, down, choice, shell.Hooks());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(across, 13);
    EXPECT_EQ(down, 7);
    EXPECT_EQ(set->BackCount(), 2);
    EXPECT_EQ(set->Request().width, kW);
    EXPECT_NE(set->Face(0, 0), nullptr);
}

TEST_F(SkinLoader, LoadsTheDefaultSkinAtTheSmallSizeWithLargeOptionBacks) {
    const fs::path skins = root_ / "fs" / "Program Files" / "Shared Data" / "Skins";
    fs::create_directories(skins);
    fs::copy_file(fs::path(PATIORA_SKIN_DIR) / "240" / "VelmoraKVskn_classic_240.skn",
                  skins / "VelmoraKVskn_classic_240.skn");
    // Replaces the fixture's choice, so the file is found at once under its own name and no
    // fallback is involved.
    choice = {u"\\Program Files\\Shared Data\\Skins", u"VelmoraKVskn_classic_240.skn",
              skins::kDefaultSkinId};
    int across = 11;
    int down = 11;
    // Cards are asked for at 22 x 30 and option backs at 26 x 35, so the sizes checked below show
    // which set each picture came from.
    auto set = LoadCardImages({skins::CardSizeKind::Small, 22, 30}, {26, 35}, nullptr, across, down,
                              choice, shell.Hooks());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(across, 11);  // the default skins keep the built-in fan steps
    EXPECT_EQ(down, 11);
    EXPECT_EQ(set->TransparentColor(), RGB(255, 0, 255));
    ASSERT_GE(set->BackCount(), 3);
    EXPECT_EQ(set->Face(3, 12)->Width(), 22);
    EXPECT_EQ(set->Back(0)->Height(), 30);
    // A suit of -1 means not given, so this is a marker for a rank alone, at card size.
    EXPECT_EQ(set->PileMarker(CardImageSet::kMarkCard, 0, -1)->Width(), 22);
    EXPECT_EQ(set->OptionBack(0)->Width(), 26);
    EXPECT_EQ(set->OptionBack(0)->Height(), 35);
    EXPECT_EQ(shell.ended, 0);
}

}  // namespace
