// The demo as a program on the device: `patiora-demo` opens its window on the device screen.
#include "demo_window.h"
#include "device/program.h"

const ce::device::ProgramInfo ce::device::kProgramInfo = {"patiora-demo", "qvga", nullptr, nullptr};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show) {
    return demo::Main(instance, previous, commandLine, show);
}
