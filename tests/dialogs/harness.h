// Running dialogs as the program on the headless device, finding their windows, pressing their
// softkeys and keeping pictures of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ce/windows.h"
#include "device/headless.h"

namespace dialogs_test {

// A fresh headless device of `profile` with the display metrics read from it.
void StartDevice(const char* profile = "qvga");

// Calls `body` as the program's entry point; each time the loop is idle the next step runs.
int RunWithSteps(std::function<int()> body, std::vector<std::function<void()>> steps);

// A visible top-level window standing in for the main window.
HWND CreateMainWindow();

// The frame on top (the active window) and its content (the frame's first dialog child).
HWND ActiveFrame();
HWND ContentOf(HWND frame);

// What a softkey or menu item sends to the frame.
void Command(UINT id);

std::u16string TextOf(HWND window);
std::u16string ItemText(HWND dialog, int id);

// The message box on the screen (class "MessageBox"), or nullptr.
HWND MessageBoxWindow();
// Answers the message box on top: IDYES or IDOK with Enter, IDNO or IDCANCEL with Escape.
void AnswerMessageBox(int id);

// Saves the screen as PNG under the test's pictures folder; answers false when it could not.
bool SaveScreen(const std::string& name);

// The window's rectangle in screen coordinates.
RECT ScreenRect(HWND window);

}  // namespace dialogs_test

namespace dialogs_test {

// The device profiles of the deliverable this test program is built for.
inline std::vector<const char*> ProfileList() {
    if (std::string_view(DIALOGS_VARIANT) == "vga") {
        return {"vga"};
    }
    return {"qvga", "qvga-131"};
}
inline auto Profiles() {
    return ::testing::ValuesIn(ProfileList());
}

}  // namespace dialogs_test
