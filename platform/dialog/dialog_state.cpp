/*
 * Keeps one table from window handle to dialog state and registers the window class those dialogs
 * use. A state's address holds until ForgetDialog erases its entry, since unordered_map elements
 * do not move when others are added.
 */
#include "dialog/dialog_state.h"

#include <unordered_map>

namespace ce::dialog {
namespace {

std::unordered_map<HWND, DialogState>& States() {
    static std::unordered_map<HWND, DialogState> states;
    return states;
}

}  // namespace

bool EnsureDialogClass() {
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, kDialogClass, &existing)) {
        return true;
    }
    WNDCLASSW wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = kDialogClass;
    return RegisterClassW(&wc) != 0;
}

// A destroyed window yields null even while its entry is still in the table.
DialogState* FindDialog(HWND window) {
    if (!window || !IsWindow(window)) {
        return nullptr;
    }
    auto& states = States();
    const auto it = states.find(window);
    return it == states.end() ? nullptr : &it->second;
}

// Adding a window twice returns its existing state unchanged rather than a fresh one.
DialogState& AddDialog(HWND window) {
    return States()[window];
}

void ForgetDialog(HWND window) {
    States().erase(window);
}

}  // namespace ce::dialog
