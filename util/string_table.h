// Shared strings from the program's string table.
#pragma once

#include "ce/types.h"
#include "util/shared_string.h"

namespace util {

// Sets text to the string resource id of instance, with its exact length, and answers that
// length; an id without a string gives the empty string and 0.
int LoadFromStringTable(SharedStringW& text, HINSTANCE instance, UINT id);

}  // namespace util
