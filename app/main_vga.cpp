// The patiora-vga executable: the program built for VGA screens.
#include "app/install_record.h"
#include "app/main_window.h"
#include "device/program.h"

const ce::device::ProgramInfo ce::device::kProgramInfo = {
    "patiora-vga", "vga", app::kInstallRecordKey, app::kInstallFolder};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR /*commandLine*/, int show) {
    return app::RunMainWindow(instance, show, app::BuildVariant{true});
}
