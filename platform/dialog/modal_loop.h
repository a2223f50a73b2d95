// The nested message loop of modal dialogs and message boxes, and their owner's disabling.
#pragma once

#include <functional>

#include "ce/types.h"

namespace ce::dialog {

// The top-level window that `window` is or lies in; nullptr for no window.
HWND TopLevelWindowOf(HWND window);

// A modal window's owner: disabled while it runs, when it was enabled before.
struct ModalOwner {
    HWND window = nullptr;
    bool disabled = false;
};
ModalOwner DisableOwner(HWND owner);
// Enables the owner again if DisableOwner disabled it; a second call does nothing.
void ReenableOwner(ModalOwner& owner);

enum class LoopEnd { Finished, Quit, WindowGone };

// Takes and dispatches messages until `finished` answers true or `window` is gone. WM_QUIT ends
// the loop too and is posted again for the loop outside. When `dialog` is given, each message
// goes through IsDialogMessageW for it first.
LoopEnd RunModalLoop(HWND window, const std::function<bool()>& finished, HWND dialog);

}  // namespace ce::dialog
