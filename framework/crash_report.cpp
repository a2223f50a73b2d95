#include "framework/crash_report.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include "ce/dialog.h"
#include "ce/window.h"
#include "device/device.h"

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

// The local time of day in the user's 24-hour form; empty when it cannot be had.
void FormatTimeOfDay(WCHAR* buffer, int capacity) {
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, nullptr, nullptr, buffer,
                       capacity) == 0) {
        buffer[0] = 0;
    }
}

CrashContext& Context() {
    static CrashContext context = nullptr;
    return context;
}

// The text of the exception being handled; nullptr when it is no std::exception.
const char* HandledExceptionText() noexcept {
    try {
        if (std::current_exception()) {
            std::rethrow_exception(std::current_exception());
        }
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return nullptr;
}

}  // namespace

void SetCrashContext(CrashContext context) {
    Context() = context;
}

void FormatCrashLine(char* buffer, std::size_t capacity, const char* program, const char* what,
                     const char* context) {
    if (capacity == 0) {
        return;
    }
    std::snprintf(buffer, capacity, "%s: internal crash: %s%s%s", program,
                  what ? what : "unknown exception", context && *context ? "; " : "",
                  context ? context : "");
}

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
    char context[128] = {};
    if (Context()) {
        Context()(context, sizeof context);
    }
    char line[512];
    FormatCrashLine(line, sizeof line, ce::device::ProgramName(), HandledExceptionText(), context);
    std::fprintf(stderr, "%s\n", line);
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
    MessageBoxW(nullptr, text, u"Software Error", MB_ICONERROR);
    PostQuitMessage(0);
    reporting = false;
}
