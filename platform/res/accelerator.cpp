// TranslateAcceleratorW: key messages that match an accelerator entry become WM_COMMAND.
#include "ce/resources.h"
#include "ce/window.h"
#include "res/accelerators.h"

int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG message) {
    const std::vector<ce::res::AcceleratorEntry>* entries = ce::res::FindAccelerators(table);
    // Returning 0 tells the message loop to handle the message as usual, so a disabled window gets
    // no command.
    if (!entries || !message || !IsWindow(window) || !IsWindowEnabled(window)) {
        return 0;
    }
    if (message->message != WM_KEYDOWN && message->message != WM_CHAR) {
        return 0;
    }
    // GetKeyState sets the top bit of its signed result while the key is down, hence the test for
    // a negative value.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    for (const ce::res::AcceleratorEntry& e : *entries) {
        bool match;
        if (e.flags & FVIRTKEY) {
            // Modifiers must match exactly: an entry for Ctrl+S does not fire while Shift is held
            // too.
            match = message->message == WM_KEYDOWN && message->wParam == e.key &&
                    control == bool(e.flags & FCONTROL) && shift == bool(e.flags & FSHIFT) &&
                    alt == bool(e.flags & FALT);
        } else {
            // Control and Shift are not compared, since the character already reflects them.
            match = message->message == WM_CHAR && message->wParam == e.key &&
                    alt == bool(e.flags & FALT);
        }
        if (match) {
            // The high word 1 marks an accelerator: command 100 gives 0x00010064. The handler runs
            // before this returns, and the entries are not touched afterwards.
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(e.command, 1), 0);
            return 1;
        }
    }
    return 0;
}
