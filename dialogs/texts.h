// Texts of the string table for the dialogs.
#pragma once

#include <string>

#include "ce/types.h"

namespace dialogs {

// The string resource `id` of the program; empty when there is none.
std::u16string LoadText(UINT id);

// The text of a control, at most `limit` units.
std::u16string ControlText(HWND dialog, int id, int limit = 256);

}  // namespace dialogs
