/*
 * Supports modal windows: finds the owner, disables it, pumps messages until the window is
 * finished, and enables the owner again. The caller pairs DisableOwner with ReenableOwner around
 * RunModalLoop and destroys the window itself.
 */
#include "dialog/modal_loop.h"

#include "ce/dialog.h"
#include "ce/window.h"
#include "dialog/dialog_state.h"

namespace ce::dialog {

// Climbs from a control to the window that contains it, so the whole window gets disabled; a stale
// handle gives null.
HWND TopLevelWindowOf(HWND window) {
    while (window && IsWindow(window) && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
        window = GetParent(window);
    }
    return window && IsWindow(window) ? window : nullptr;
}

ModalOwner DisableOwner(HWND owner) {
    ModalOwner result;
    result.window = owner;
    // An owner that was already disabled is left out, so closing an inner box does not enable a
    // window that an outer one still blocks.
    if (owner && IsWindow(owner) && IsWindowEnabled(owner)) {
        // Disabling takes the focus away; a dialog gets it back when it is active again.
        const HWND focus = GetFocus();
        DialogState* dialog = FindDialog(owner);
        if (dialog && focus && IsChild(owner, focus)) {
            dialog->savedFocus = focus;
        }
        EnableWindow(owner, FALSE);
        result.disabled = true;
    }
    return result;
}

void ReenableOwner(ModalOwner& owner) {
    if (owner.disabled && IsWindow(owner.window)) {
        EnableWindow(owner.window, TRUE);
    }
    // Makes a second call harmless.
    owner.disabled = false;
}

LoopEnd RunModalLoop(HWND window, const std::function<bool()>& finished, HWND dialog) {
    MSG message;
    for (;;) {
        // Both checks come before the wait, because the last message may have destroyed the window
        // or finished it, and GetMessageW could then block.
        if (!IsWindow(window)) {
            return LoopEnd::WindowGone;
        }
        if (finished()) {
            return LoopEnd::Finished;
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The quit message has been consumed here, so it is posted again for the loop outside.
            PostQuitMessage(static_cast<int>(message.wParam));
            return LoopEnd::Quit;
        }
        if (got < 0) {
            return LoopEnd::WindowGone;
        }
        // Messages handled as dialog navigation must not be dispatched a second time.
        if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace ce::dialog
