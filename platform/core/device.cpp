/*
 * Chooses the device's screen profile and data folder and keeps them, with the program name, as
 * state for the whole process. Configure lets the environment override the caller's default
 * profile, while ConfigureForTesting sets profile and folder directly. The registry file and the
 * file system folder are both derived from Root, so changing the root moves them together.
 */
#include "device/device.h"

#include "core/debug.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace ce::device {
namespace {

// The first row applies until a profile is configured. Configure's error text lists these names by
// hand, so a new row has to be added there too.
const std::array<Profile, 3> kProfiles = {{
    {"qvga", 240, 320, 96},
    {"qvga-131", 320, 480, 131},
    {"vga", 480, 640, 192},
}};

Profile current = kProfiles[0];
// Just the pointer is kept, so a string given to SetProgramName must stay alive for as long as the
// name is used.
const char* programName = "device";
std::filesystem::path root;

std::filesystem::path DefaultRoot(const std::string& profile) {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    // The profile name ends the path, so each profile has its own registry and files.
    return base / "patiora" / profile;
}

}  // namespace

const Profile* FindProfile(std::string_view name) {
    for (const Profile& p : kProfiles) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

bool Configure(std::string_view defaultProfile) {
    core::ReadDebugChannels();
    std::string_view wanted = defaultProfile;
    if (const char* env = std::getenv("CE_DEVICE"); env && *env) {
        wanted = env;
    }
    const Profile* profile = FindProfile(wanted);
    // Failing here leaves the earlier profile and root untouched.
    if (!profile) {
        std::fprintf(stderr, "%s: unknown CE_DEVICE profile \"%.*s\" (qvga, qvga-131, vga)\n",
                     programName, static_cast<int>(wanted.size()), wanted.data());
        return false;
    }
    current = *profile;
    if (const char* env = std::getenv("CE_DEVICE_ROOT"); env && *env) {
        root = env;
    } else {
        root = DefaultRoot(current.name);
    }
    return true;
}

void ConfigureForTesting(const Profile& profile, const std::filesystem::path& folder) {
    core::ReadDebugChannels();
    current = profile;
    root = folder;
}

const char* ProgramName() {
    return programName;
}
void SetProgramName(const char* name) {
    programName = name ? name : "device";
}

const Profile& CurrentProfile() {
    return current;
}
const std::filesystem::path& Root() {
    // Without an explicit root, the first call fixes the default one for the current profile.
    if (root.empty()) {
        root = DefaultRoot(current.name);
    }
    return root;
}
std::filesystem::path FileSystemRoot() {
    return Root() / "fs";
}
std::filesystem::path RegistryPath() {
    return Root() / "registry.db";
}

}  // namespace ce::device
