// The device this process runs as: its screen profile and its folder on the host.
// These are the device's settings (environment), never the program's.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ce::device {

struct Profile {
    std::string name;  // "qvga", "qvga-131" or "vga"
    int width = 0;     // screen pixels, portrait
    int height = 0;
    int dpi = 0;
};

// The known profiles; nullptr for an unknown name.
const Profile* FindProfile(std::string_view name);

// Chooses the profile and the folder: CE_DEVICE overrides the executable's default profile,
// CE_DEVICE_ROOT the folder (default $XDG_DATA_HOME/patiora/<profile>, or ~/.local/share/...).
// Answers false (with one line on standard error) for an unknown CE_DEVICE.
bool Configure(std::string_view defaultProfile);

// Sets profile and folder directly, for tests and tools; forgets what Configure chose.
void ConfigureForTesting(const Profile& profile, const std::filesystem::path& root);

// The name the device's messages on standard error start with: the program's, once the
// launcher has set it ("device" before).
const char* ProgramName();
void SetProgramName(const char* name);

const Profile& CurrentProfile();
const std::filesystem::path& Root();     // the device folder
std::filesystem::path FileSystemRoot();  // Root()/"fs": the device's file system
std::filesystem::path RegistryPath();    // Root()/"registry.db"

}  // namespace ce::device
