// The gallery as a program on the device: `patiora-gallery [scene]` (CE_DEVICE=vga for the VGA
// screen) shows every scene in turn, or the one named.
#include <fstream>
#include <iterator>
#include <string>

#include "device/program.h"
#include "gallery_window.h"

const ce::device::ProgramInfo ce::device::kProgramInfo = {"patiora-gallery", "qvga", nullptr,
                                                          nullptr};

namespace {

// The device's launcher hands WinMain an empty command line, so the scene's name is taken from
// the host process's first argument. Names are plain ASCII.
std::u16string HostArgument() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t first = all.find('\0');
    if (first == std::string::npos || first + 1 >= all.size()) {
        return {};
    }
    const std::string argument(all.c_str() + first + 1);
    return std::u16string(argument.begin(), argument.end());
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show) {
    std::u16string line = commandLine ? std::u16string(commandLine) : std::u16string();
    if (line.empty()) {
        line = HostArgument();
    }
    return gallery::Main(instance, previous, line.data(), show);
}
