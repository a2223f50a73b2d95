/*
 * Lends a std::function to the headless device, whose entry point is a plain function: the body
 * and its answer pass through two file-level variables, so one run must finish before the next
 * starts. The box reader finds the window by its class name and copies the texts out.
 */
#include "program_run.h"

#include "ce/windows.h"
#include "device/headless.h"

namespace framework_test {
namespace {

std::function<INT_PTR()>* g_body = nullptr;
INT_PTR g_result = 0;

int WINAPI Entry(HINSTANCE, HINSTANCE, LPWSTR, int) {
    g_result = (*g_body)();
    return 0;
}

std::u16string TextOf(HWND window) {
    WCHAR buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return buffer;
}

}  // namespace

INT_PTR RunWithSteps(std::function<INT_PTR()> body, std::vector<std::function<void()>> steps) {
    g_body = &body;
    g_result = 0;
    ce::headless::RunProgram(Entry, std::move(steps));
    g_body = nullptr;
    return g_result;
}

ShownBox TheBox() {
    ShownBox box;
    HWND window = FindWindowW(u"MessageBox", nullptr);
    if (!window) {
        return box;
    }
    box.caption = TextOf(window);
    // The message is the longest text among the box's controls (the others are its buttons).
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::u16string text = TextOf(child);
        // Strictly longer, so the first of two equally long texts stays.
        if (text.size() > box.text.size()) {
            box.text = std::move(text);
        }
    }
    return box;
}

}  // namespace framework_test
