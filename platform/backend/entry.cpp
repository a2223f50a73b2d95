// The process entry of a program on the device: chooses the device and its backend, plays the
// installer, and runs the program's WinMain.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "backend/backends.h"
#include "ce/resources.h"
#include "controls/classes.h"
#include "device/device.h"
#include "device/headless.h"
#include "device/installer.h"
#include "device/program.h"
#include "device/registry_session.h"

int main(int, char** argv) {
    ce::backend::KeepHeapSmall();
    const ce::device::ProgramInfo& program = ce::device::kProgramInfo;
    ce::device::SetProgramName(program.name);
    if (!ce::device::Configure(program.defaultProfile)) {
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(ce::device::FileSystemRoot(), error);
    if (error) {
        std::fprintf(stderr, "%s: cannot create the device folder %s: %s\n", program.name,
                     ce::device::Root().c_str(), error.message().c_str());
        return 2;
    }

    // Before the host window appears: a logout that comes while it opens closes the program too.
    ce::backend::InstallCloseSignals();
    const char* backend = std::getenv("CE_BACKEND");
    if (backend && std::string_view(backend) == "headless") {
        ce::headless::Start(ce::device::CurrentProfile().name, ce::device::Root());
    } else if (backend && *backend && std::string_view(backend) != "sdl") {
        std::fprintf(stderr, "%s: unknown CE_BACKEND \"%s\" (sdl, headless)\n", program.name,
                     backend);
        return 2;
    } else {
        auto sdl = ce::backend::MakeSdl(program.name);
        if (!sdl) {
            return 2;
        }
        ce::core::SetBackend(std::move(sdl));
    }
    ce::controls::RegisterControlClasses();

    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        executable = std::filesystem::absolute(argv[0], error);
    }
    // What the installer writes is committed at once but synced with the program's own first
    // changes, once its first picture is on the screen.
    std::optional<ce::registry::SyncLater> installation(std::in_place);
    if (!ce::backend::InstallIfNeeded(program, ce::backend::DefaultSkinSources(executable))) {
        return 2;
    }
    ce::core::CurrentBackend().AfterFirstPresent([&installation] { installation.reset(); });

    static char16_t commandLine[] = u"";
    const int result = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine, SW_SHOW);
    ce::core::SetBackend(nullptr);
    installation.reset();
    return result;
}
