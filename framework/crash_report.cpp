#include "framework/crash_report.h"

#include <cstdio>
#include <string_view>

#include "ce/dialog.h"
#include "ce/window.h"

namespace {

constexpr std::size_t kTextUnits = 2048 / sizeof(WCHAR);
constexpr int kWindowTextUnits = 256;  // 255 characters and the NUL
constexpr int kTimeUnits = 26;         // 25 characters and the NUL

// Appends `part` at `at`, keeping room for the NUL.
std::size_t Append(WCHAR* buffer, std::size_t capacity, std::size_t at, std::u16string_view part) {
    for (char16_t c : part) {
        if (at + 1 >= capacity) {
            break;
        }
        buffer[at++] = c;
    }
    return at;
}

// The local time of day in 24-hour form.
void FormatTimeOfDay(WCHAR* buffer, int capacity) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char narrow[16];
    std::snprintf(narrow, sizeof narrow, "%02u:%02u:%02u", now.wHour % 100u, now.wMinute % 100u,
                  now.wSecond % 100u);
    int i = 0;
    for (; narrow[i] && i + 1 < capacity; ++i) {
        buffer[i] = static_cast<WCHAR>(narrow[i]);
    }
    buffer[i] = 0;
}

// Shows the text to the user.
void Show(LPCWSTR text) {
    std::fputs("patiora: ", stderr);
    for (const WCHAR* c = text; *c; ++c) {
        std::fputc(*c < 0x80 ? static_cast<char>(*c) : '?', stderr);
    }
    std::fputc('\n', stderr);
}

}  // namespace

void FormatCrashText(WCHAR* buffer, std::size_t capacity, LPCWSTR windowText, LPCWSTR time) {
    if (capacity == 0) {
        return;
    }
    std::size_t at = 0;
    at = Append(buffer, capacity, at, windowText ? windowText : u"No Window");
    at = Append(buffer, capacity, at, u" at ");
    at = Append(buffer, capacity, at, time ? time : u"");
    at = Append(buffer, capacity, at, u" had an internal crash. Now closing program.");
    buffer[at] = 0;
}

void ReportCrashAndQuit(HWND window) noexcept {
    // Reading the window's text sends it a message; a handler that fails again must not start a
    // second report inside the first.
    static bool reporting = false;
    if (reporting) {
        PostQuitMessage(0);
        return;
    }
    reporting = true;
    WCHAR windowText[kWindowTextUnits] = {};
    const WCHAR* name = nullptr;
    if (window) {
        GetWindowTextW(window, windowText, kWindowTextUnits);
        name = windowText;
    }
    WCHAR time[kTimeUnits] = {};
    FormatTimeOfDay(time, kTimeUnits);
    WCHAR text[kTextUnits];
    FormatCrashText(text, kTextUnits, name, time);
    Show(text);
    PostQuitMessage(0);
    reporting = false;
}
