// The patiora executable: the program built for QVGA screens.
#include "app/install_record.h"
#include "app/main_window.h"
#include "device/program.h"

const ce::device::ProgramInfo ce::device::kProgramInfo = {"patiora", "qvga", app::kInstallRecordKey,
                                                          app::kInstallFolder};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR /*commandLine*/, int show) {
    return app::RunMainWindow(instance, show, app::BuildVariant{false});
}
