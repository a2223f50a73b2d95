// The device's installer: the install record and the default skins of the screen class.
#include "device/installer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "ce/windows.h"
#include "device/device.h"
#include "device/headless.h"
#include "device/registry_session.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The last component of the install folder gives way to Shared Data\Skins, so \Program Files\Cards
// yields \Program Files\Shared Data\Skins, and a trailing backslash changes nothing. A bare name
// has no parent to fall back on and gets Skins directly beneath it.
TEST(Installer, SharedSkinsFolderBesideTheInstallation) {
    struct Case {
        std::u16string installDir;
        std::u16string skins;
    };
    for (const Case& c : {Case{u"\\Program Files\\Cards", u"\\Program Files\\Shared Data\\Skins"},
                          Case{u"\\Program Files\\Cards\\", u"\\Program Files\\Shared Data\\Skins"},
                          Case{u"Cards", u"Cards\\Skins"}}) {
        EXPECT_EQ(ce::backend::SharedSkinsFolder(c.installDir), c.skins);
    }
}

// Since the program's folder ends in Maker\Game, its shared skins belong in \Program
// Files\Maker\Shared Data\Skins, the path the tests below look in.
const ce::device::ProgramInfo kProgram = {"installer-test", "qvga",
                                          u"SOFTWARE\\Maker\\Game\\InstallDir",
                                          u"\\Program Files\\Maker\\Game"};

// Failures come back as texts in parentheses, which no install path equals, so a failed comparison
// shows whether the key or only its value was absent.
std::u16string ReadInstallDir() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kProgram.installKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return u"(no key)";
    }
    WCHAR value[64] = {};
    // The size is in bytes: 64 two-byte characters make 128. A longer value makes the query fail
    // and reads as "(no value)"; the zeroed buffer keeps a shorter one terminated.
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG result =
        RegQueryValueExW(key, u"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? std::u16string(value) : u"(no value)";
}

TEST(Installer, WritesTheRecordAndCopiesTheSkinsOfTheScreenClassOnce) {
    const test_support::TempFolder folder("installer");
    const fs::path& root = folder.Path();
    ce::headless::Start("qvga", root / "device");
    const fs::path source = root / "build-skins";
    fs::create_directories(source / "240");
    fs::create_directories(source / "480");
    // Of these four only the first two qualify for qvga: the extension matches in either case, the
    // third is for another screen class, and the last has the right number but is no skin.
    for (const char* name :
         {"240/Classic_240.skn", "240/Four_240.SKN", "480/Classic_480.skn", "240/notes_240.txt"}) {
        std::ofstream(source / name) << name;
    }

    // The first source does not exist, so this succeeds with skins only if the installer goes on
    // to the next one.
    ASSERT_TRUE(ce::backend::InstallIfNeeded(kProgram, {root / "missing", source}));
    EXPECT_EQ(ReadInstallDir(), u"\\Program Files\\Maker\\Game");
    const fs::path skins =
        ce::device::FileSystemRoot() / "Program Files" / "Maker" / "Shared Data" / "Skins";
    std::vector<std::string> installed;
    for (const auto& e : fs::directory_iterator(skins)) {
        installed.push_back(e.path().filename().string());
    }
    // Directory iteration has no specified order, so the names are sorted before they are
    // compared.
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<std::string>{"Classic_240.skn", "Four_240.SKN"}));

    // With the record in place nothing is copied again: a removed skin stays removed.
    fs::remove(skins / "Classic_240.skn");
    // The source given now exists and still holds the removed skin, so a second copy would bring
    // it back and show.
    ASSERT_TRUE(ce::backend::InstallIfNeeded(kProgram, {source}));
    EXPECT_FALSE(fs::exists(skins / "Classic_240.skn"));

    // No skins built yet: the record is written all the same.
    ce::headless::Start("vga", root / "device-vga");
    ASSERT_TRUE(ce::backend::InstallIfNeeded(kProgram, {root / "missing"}));
    EXPECT_EQ(ReadInstallDir(), u"\\Program Files\\Maker\\Game");
    // Leaves the device rooted in this test's folder before that folder goes out of scope, so that
    // no later test in the process works on it.
    ce::headless::Start();
}

// Every file below a folder with its bytes, links as "-> target".
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    // The iterator does not descend into linked folders, so a link appears as one entry and not as
    // its target's files. Folders get no entry of their own.
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().lexically_relative(folder).string();
        // Links must be tested first: is_regular_file follows them, so a link to a file would be
        // recorded with its target's bytes and a link to nothing would be left out.
        if (e.is_symlink()) {
            contents[name] = "-> " + fs::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            contents[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return contents;
}

// Links planted in the device, before the installer runs or before it runs again after the
// registry was found damaged: nothing is written through them, nothing outside the device
// changes, and each refusal is one line.
TEST(Installer, WritesNothingThroughALinkAndReplacesNothing) {
    // The plant function alters the device before the install. The installs flag is both the
    // expected result and whether the record exists afterwards; an empty said means no output at
    // all, while an empty skins map means the folder is not compared.
    struct Case {
        const char* what;
        void (*plant)(const fs::path& fs, const fs::path& outside);
        bool installs;
        std::vector<std::string> said;  // the lines expected, in part
        std::map<std::string, std::string> skins;
    };
    const std::string skinsPath = "\\Program Files\\Maker\\Shared Data\\Skins\\";
    const Case cases[] = {
        {"a link in place of a skin",
         [](const fs::path& fs, const fs::path& outside) {
             fs::create_directories(fs / "Program Files/Maker/Shared Data/Skins");
             // Opening this name for writing would follow the link and overwrite precious.txt.
             // Only the skin is refused; the install itself still succeeds.
             fs::create_symlink(outside / "precious.txt",
                                fs / "Program Files/Maker/Shared Data/Skins/Classic_240.skn");
         },
         true,
         {"installer-test: cannot install the skin ",
          skinsPath + "Classic_240.skn is a link where a file belongs"},
         {}},
        {"a link to nothing in place of a skin",
         [](const fs::path& fs, const fs::path& outside) {
             fs::create_directories(fs / "Program Files/Maker/Shared Data/Skins");
             // The target does not exist, so an existence check that follows links would call the
             // name free, and writing to it would create new.skn outside the device.
             fs::create_symlink(outside / "new.skn",
                                fs / "Program Files/Maker/Shared Data/Skins/Four_240.skn");
         },
         true,
         {skinsPath + "Four_240.skn is a link where a file belongs"},
         {}},
        {"a link in place of \\Program Files",
         [](const fs::path& fs, const fs::path& outside) {
             fs::create_directories(fs);
             // A link on the way to the skins folder, unlike one in place of a skin, stops the
             // whole install: it returns false and no record is written.
             fs::create_directory_symlink(outside, fs / "Program Files");
         },
         false,
         {"installer-test: cannot install into the device: \\Program Files is a link where a "
          "folder belongs"},
         {}},
        {"a link to a folder of the device",
         [](const fs::path& fs, const fs::path&) {
             fs::create_directories(fs / "Program Files/Maker");
             fs::create_directories(fs / "Elsewhere");
             // The target lies inside the device, yet the link is refused as well: what counts is
             // that a link stands where a folder belongs, not where it leads.
             fs::create_directory_symlink(fs / "Elsewhere", fs / "Program Files/Maker/Shared Data");
         },
         false,
         {"\\Program Files\\Maker\\Shared Data is a link where a folder belongs"},
         {}},
        {"a player's file by a skin's name",
         [](const fs::path& fs, const fs::path&) {
             fs::create_directories(fs / "Program Files/Maker/Shared Data/Skins");
             // Differs from Classic_240.skn only in case, which the device treats as the same
             // name. The file keeps its bytes, Classic_240.skn is not added beside it,
             // Four_240.skn is still copied, and nothing is reported.
             std::ofstream(fs / "Program Files/Maker/Shared Data/Skins/classic_240.SKN") << "mine";
         },
         true,
         {},
         {{"Four_240.skn", "four"}, {"classic_240.SKN", "mine"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::TempFolder folder("installer-links");
        const fs::path& root = folder.Path();
        // A new root for each case gives an empty registry, without which the record of an earlier
        // case would make the installer skip its work.
        ce::headless::Start("qvga", root / "device");
        const fs::path source = root / "build-skins";
        fs::create_directories(source);
        std::ofstream(source / "Classic_240.skn") << "classic";
        std::ofstream(source / "Four_240.skn") << "four";
        const fs::path outside = root / "outside";
        fs::create_directories(outside);
        std::ofstream(outside / "precious.txt") << "precious";
        // Taken before the links are planted and the installer runs, so any change made through a
        // link shows in the comparison.
        const auto before = Contents(outside);
        c.plant(ce::device::FileSystemRoot(), outside);

        testing::internal::CaptureStderr();
        EXPECT_EQ(ce::backend::InstallIfNeeded(kProgram, {source}), c.installs);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Contents(outside), before) << "nothing outside the device is written";
        // The strings in said are parts of one line, so even the first case, with two of them,
        // expects a single newline.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.said.empty() ? 0 : 1) << said;
        for (const std::string& part : c.said) {
            EXPECT_NE(said.find(part), std::string::npos) << said;
        }
        EXPECT_EQ(ReadInstallDir(), c.installs ? u"\\Program Files\\Maker\\Game" : u"(no key)");
        if (!c.skins.empty()) {
            EXPECT_EQ(
                Contents(ce::device::FileSystemRoot() / "Program Files/Maker/Shared Data/Skins"),
                c.skins);
        }
    }
    ce::headless::Start();
}

TEST(Installer, ARepeatedInstallAfterADamagedRegistryWritesNothingThroughALink) {
    const test_support::TempFolder folder("installer-again");
    const fs::path& root = folder.Path();
    ce::headless::Start("qvga", root / "device");
    const fs::path source = root / "build-skins";
    fs::create_directories(source);
    std::ofstream(source / "Classic_240.skn") << "classic";
    std::ofstream(source / "Four_240.skn") << "four";
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "precious.txt") << "precious";
    ASSERT_TRUE(ce::backend::InstallIfNeeded(kProgram, {source}));

    // Meanwhile an installed skin became a link out of the device, and the registry was damaged.
    const fs::path skins =
        ce::device::FileSystemRoot() / "Program Files" / "Maker" / "Shared Data" / "Skins";
    // The file has to go first, because create_symlink fails on a name that is taken.
    fs::remove(skins / "Four_240.skn");
    fs::create_symlink(outside / "precious.txt", skins / "Four_240.skn");
    // The database is closed before its file is overwritten, so that the next registry call has to
    // read the damaged bytes instead of using what is already open.
    ce::registry::CloseDatabase();
    std::ofstream(ce::device::RegistryPath(), std::ios::binary) << std::string(5000, 'Z');

    testing::internal::CaptureStderr();
    EXPECT_TRUE(ce::backend::InstallIfNeeded(kProgram, {source}));
    const std::string said = testing::internal::GetCapturedStderr();
    // The damage lost the record, so the installer ran in full and wrote it anew.
    EXPECT_EQ(ReadInstallDir(), u"\\Program Files\\Maker\\Game") << "installed again";
    EXPECT_EQ(Contents(outside),
              (std::map<std::string, std::string>{{"precious.txt", "precious"}}));
    EXPECT_NE(said.find("Four_240.skn is a link where a file belongs"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2)
        << "the registry's line and the link's: " << said;
    // The link itself is left as it was, neither followed nor replaced by a fresh copy of the
    // skin.
    EXPECT_EQ(Contents(skins), (std::map<std::string, std::string>{
                                   {"Classic_240.skn", "classic"},
                                   {"Four_240.skn", "-> " + (outside / "precious.txt").string()}}));
    ce::headless::Start();
}

}  // namespace

TEST(Installer, AnInstalledProgramTakesItsSkinsFromItsOwnPrefixOnly) {
    // A value set in the environment of the test run must not influence the list of sources.
    unsetenv("CE_SKINS_DIR");
    // The prefix is two levels above the executable: /opt/elsewhere/games/patiora gives
    // /opt/elsewhere, to which share/patiora/skins is added.
    const std::vector<fs::path> installed =
        ce::backend::DefaultSkinSources("/opt/elsewhere/games/patiora");
    EXPECT_EQ(installed, std::vector<fs::path>{"/opt/elsewhere/share/patiora/skins"})
        << "never the skins of the build it came from";

    // This test runs from the build tree: the build's own skins come after the prefix's.
    const fs::path executable = fs::read_symlink("/proc/self/exe");
    const std::vector<fs::path> built = ce::backend::DefaultSkinSources(executable);
    // An assertion that ends the test, because the lines below index both elements.
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0], executable.parent_path().parent_path() / "share/patiora/skins");
    EXPECT_TRUE(fs::is_directory(built[1])) << built[1];
}
