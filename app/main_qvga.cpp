// The patiora executable: the program built for QVGA screens.
#include "app/main_window.h"
#include "device/program.h"

const ce::device::ProgramInfo ce::device::kProgramInfo = {
    "patiora", "qvga", u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis\\InstallDir",
    u"\\Program Files\\Fortalis"};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR /*commandLine*/, int show) {
    return app::RunMainWindow(instance, show, app::BuildVariant{false});
}
