/*
 * Points this process's device at a temporary folder, closing the registry database before each
 * switch and before the base class's destructor runs.
 */
#include "temp_device.h"

#include "device/device.h"
#include "device/registry_session.h"

namespace test_support {

TempDevice::TempDevice(std::string_view tag, std::string_view profile) : TempFolder(tag) {
    Use(profile);
}

TempDevice::~TempDevice() {
    ce::registry::CloseDatabase();
}

void TempDevice::Use(std::string_view profile) const {
    ce::registry::CloseDatabase();
    ce::device::ConfigureForTesting(*ce::device::FindProfile(profile), Path());
}

}  // namespace test_support
