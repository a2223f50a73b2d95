// The device's installer: the install record and the default skins of the screen class.
#include "device/installer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "ce/windows.h"
#include "device/device.h"
#include "device/headless.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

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

const ce::device::ProgramInfo kProgram = {"installer-test", "qvga",
                                          u"SOFTWARE\\Maker\\Game\\InstallDir",
                                          u"\\Program Files\\Maker\\Game"};

std::u16string ReadInstallDir() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kProgram.installKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return u"(no key)";
    }
    WCHAR value[64] = {};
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
    for (const char* name :
         {"240/Classic_240.skn", "240/Four_240.SKN", "480/Classic_480.skn", "240/notes_240.txt"}) {
        std::ofstream(source / name) << name;
    }

    ASSERT_TRUE(ce::backend::InstallIfNeeded(kProgram, {root / "missing", source}));
    EXPECT_EQ(ReadInstallDir(), u"\\Program Files\\Maker\\Game");
    const fs::path skins =
        ce::device::FileSystemRoot() / "Program Files" / "Maker" / "Shared Data" / "Skins";
    std::vector<std::string> installed;
    for (const auto& e : fs::directory_iterator(skins)) {
        installed.push_back(e.path().filename().string());
    }
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<std::string>{"Classic_240.skn", "Four_240.SKN"}));

    // With the record in place nothing is copied again: a removed skin stays removed.
    fs::remove(skins / "Classic_240.skn");
    ASSERT_TRUE(ce::backend::InstallIfNeeded(kProgram, {source}));
    EXPECT_FALSE(fs::exists(skins / "Classic_240.skn"));

    // No skins built yet: the record is written all the same.
    ce::headless::Start("vga", root / "device-vga");
    ASSERT_TRUE(ce::backend::InstallIfNeeded(kProgram, {root / "missing"}));
    EXPECT_EQ(ReadInstallDir(), u"\\Program Files\\Maker\\Game");
    ce::headless::Start();
}

}  // namespace

TEST(Installer, AnInstalledProgramTakesItsSkinsFromItsOwnPrefixOnly) {
    unsetenv("CE_SKINS_DIR");
    const std::vector<fs::path> installed =
        ce::backend::DefaultSkinSources("/opt/elsewhere/games/patiora");
    EXPECT_EQ(installed, std::vector<fs::path>{"/opt/elsewhere/share/patiora/skins"})
        << "never the skins of the build it came from";

    // This test runs from the build tree: the build's own skins come after the prefix's.
    const fs::path executable = fs::read_symlink("/proc/self/exe");
    const std::vector<fs::path> built = ce::backend::DefaultSkinSources(executable);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0], executable.parent_path().parent_path() / "share/patiora/skins");
    EXPECT_TRUE(fs::is_directory(built[1])) << built[1];
}
