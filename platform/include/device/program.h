// What the device's launcher needs to know about the program it starts. Each executable linked
// with the ce_entry library defines `kProgramInfo` and `WinMain`.
#pragma once

#include "ce/types.h"

namespace ce::device {

struct ProgramInfo {
    const char* name;            // host window title, and the prefix of the launcher's messages
    const char* defaultProfile;  // device profile unless CE_DEVICE names another
    // The install record the device's installer writes when it is missing: a key under
    // HKEY_CURRENT_USER whose value "InstallDir" names the installation folder (a handheld
    // path). The default skins go to the shared skins folder next to that folder. nullptr: the
    // program has no installer.
    const char16_t* installKey;
    const char16_t* installDir;
};

extern const ProgramInfo kProgramInfo;

}  // namespace ce::device

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);
