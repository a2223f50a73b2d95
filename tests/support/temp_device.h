// A temporary device folder that this process's device uses for its registry and files.
#pragma once

#include <string_view>

#include "temp_folder.h"

namespace test_support {

class TempDevice : public TempFolder {
  public:
    explicit TempDevice(std::string_view tag, std::string_view profile = "qvga");
    ~TempDevice();  // closes the registry before its file goes

    // Makes the device use this folder (again) as a device of the profile, the registry closed
    // so that the next call opens this folder's.
    void Use(std::string_view profile = "qvga") const;
};

}  // namespace test_support
