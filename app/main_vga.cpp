// The patiora-vga executable: the program built for VGA screens.
#include "app/main_window.h"
#include "device/program.h"

const ce::device::ProgramInfo ce::device::kProgramInfo = {
    "patiora-vga", "vga", u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis\\InstallDir",
    u"\\Program Files\\Fortalis"};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR /*commandLine*/, int show) {
    return app::RunMainWindow(instance, show, app::BuildVariant{true});
}
