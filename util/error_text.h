// The text shown for a platform error code.
#pragma once

#include "ce/types.h"
#include "util/shared_string.h"

namespace util {

// The platform's message for code where it has one; otherwise "Error %d occured" with the code
// in decimal.
SharedStringW ErrorText(DWORD code);

}  // namespace util
