// The entries of a loaded accelerator table, for TranslateAcceleratorW.
#pragma once

#include <vector>

#include "ce/types.h"

namespace ce::res {

struct AcceleratorEntry {
    BYTE flags;  // FVIRTKEY, FCONTROL, FSHIFT, FALT as the table gives them
    WORD key;    // virtual-key code, or character when FVIRTKEY is absent
    WORD command;
};

// The entries behind an accelerator handle, or nullptr for a handle that is none.
const std::vector<AcceleratorEntry>* FindAccelerators(HACCEL table);

}  // namespace ce::res
