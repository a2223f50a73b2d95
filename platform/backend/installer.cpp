#include "device/installer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/host_file.h"
#include "ce/errors.h"
#include "ce/registry.h"
#include "core/utf8.h"
#include "device/device.h"
#include "device/registry_session.h"
#include "files/confined_write.h"

namespace ce::backend {
namespace {

bool HasInstallRecord(const char16_t* key) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    DWORD size = 0;
    const LONG result = RegQueryValueExW(k, u"InstallDir", nullptr, &type, nullptr, &size);
    RegCloseKey(k);
    return result == ERROR_SUCCESS;
}

bool WriteInstallRecord(const char16_t* key, std::u16string_view folder) {
    registry::ChangeGroup together;  // the key and its value: one sync
    HKEY k = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &k, &disposition) != ERROR_SUCCESS) {
        return false;
    }
    const std::u16string value(folder);
    const LONG result =
        RegSetValueExW(k, u"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(k);
    return together.End() && result == ERROR_SUCCESS;
}

bool IsSkinOfClass(const std::filesystem::path& file, const std::string& screenClass) {
    std::string name = file.filename().string();
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string suffix = "_" + screenClass + ".skn";
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The default skins of the screen class ("*_<class>.skn", any case) in the first of `sources`
// that exists: another class's cards do not fit.
std::vector<std::filesystem::path> FindDefaultSkins(
    const std::vector<std::filesystem::path>& sources, const std::string& screenClass) {
    std::vector<std::filesystem::path> skins;
    std::error_code error;
    for (const std::filesystem::path& source : sources) {
        if (!std::filesystem::is_directory(source, error)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source, error)) {
            if (entry.is_regular_file(error) && IsSkinOfClass(entry.path(), screenClass)) {
                skins.push_back(entry.path());
            }
        }
        break;
    }
    return skins;
}

// Copies a skin of the build into the device's skins folder as a new file: what is there
// already, the player's or an earlier installation's, stays as it is.
void InstallSkin(files::ConfinedFolder& skins, const std::filesystem::path& source,
                 const char* programName) {
    const std::optional<std::string> bytes = ReadHostFile(source, SIZE_MAX);
    std::u16string name;
    std::string problem;
    if (!bytes) {
        problem = "it cannot be read";
    } else if (!core::FromUtf8Exact(source.filename().string(), name)) {
        problem = "its name cannot be used on the device";
    } else if (skins.CreateFile(name, *bytes) == files::ConfinedFolder::Outcome::kRefused) {
        problem = skins.Problem();
    } else {
        return;
    }
    std::fprintf(stderr, "%s: cannot install the skin %s: %s\n", programName, source.c_str(),
                 problem.c_str());
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code fileError;
    std::error_code folderError;
    const std::filesystem::path relative =
        std::filesystem::weakly_canonical(file, fileError)
            .lexically_relative(std::filesystem::weakly_canonical(folder, folderError));
    return !fileError && !folderError && !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::u16string SharedSkinsFolder(std::u16string_view installDir) {
    // The program searches back from the second-to-last character, so a trailing backslash of
    // the installation folder is passed over.
    std::u16string folder(installDir);
    for (std::size_t i = folder.size() >= 2 ? folder.size() - 1 : 0; i-- > 0;) {
        if (folder[i] == u'\\') {
            folder = folder.substr(0, i + 1) + u"Shared Data";
            break;
        }
    }
    return folder + u"\\Skins";
}

std::vector<std::filesystem::path> DefaultSkinSources(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> sources;
    if (const char* env = std::getenv("CE_SKINS_DIR"); env && *env) {
        sources.emplace_back(env);
    }
    // Installed: <prefix>/games/<program> beside <prefix>/share/patiora/skins, wherever the
    // prefix was put.
    sources.push_back(executable.parent_path().parent_path() / "share" / "patiora" / "skins");
#ifdef CE_BUILD_TREE
    // Run from the build tree: the skins that build generated. An installed copy never looks
    // there, so a damaged installation says so instead of borrowing a build's skins.
    if (IsInside(executable, CE_BUILD_TREE)) {
        sources.emplace_back(CE_BUILD_SKINS_DIR);
    }
#endif
    return sources;
}

bool InstallIfNeeded(const device::ProgramInfo& program,
                     const std::vector<std::filesystem::path>& skinSources) {
    if (!program.installKey || !program.installDir || HasInstallRecord(program.installKey)) {
        return true;
    }
    // Everything is written through folders opened without following a link, so a link planted
    // in the device cannot lead the writes out of it.
    files::ConfinedFolder installation = files::ConfinedFolder::Open(program.installDir);
    files::ConfinedFolder skins =
        files::ConfinedFolder::Open(SharedSkinsFolder(program.installDir));
    for (const files::ConfinedFolder* folder : {&installation, &skins}) {
        if (!folder->IsOpen()) {
            std::fprintf(stderr, "%s: cannot install into the device: %s\n", program.name,
                         folder->Problem().c_str());
            return false;
        }
    }
    const std::string screenClass = std::to_string(device::CurrentProfile().width);
    for (const std::filesystem::path& skin : FindDefaultSkins(skinSources, screenClass)) {
        InstallSkin(skins, skin, program.name);
    }
    if (!WriteInstallRecord(program.installKey, program.installDir)) {
        std::fprintf(stderr, "%s: cannot write the install record to the device registry\n",
                     program.name);
        return false;
    }
    return true;
}

}  // namespace ce::backend
