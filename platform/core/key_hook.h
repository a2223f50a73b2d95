// Keys the device itself answers before any window sees them (the shell's softkeys).
#pragma once

#include <functional>

#include "ce/window.h"

namespace ce::core {

// Called for every key press and release as the loop takes it, with the key state already
// updated; `repeat` marks a press of a key that was down. Answers true when it took the key:
// no window then sees that press or release. A message it leaves in `instead` (a window set)
// is taken in the key's place, in the key's turn, before any input that came after it.
using KeyHook = std::function<bool(WORD key, bool down, bool repeat, MSG& instead)>;

// One hook; setting another replaces it, an empty one removes it.
void SetKeyHook(KeyHook hook);

}  // namespace ce::core
