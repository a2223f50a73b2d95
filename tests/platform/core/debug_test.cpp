// The trace channels: CE_DEBUG names the ones that write to standard error; none is on by
// default.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "ce/windows.h"
#include "device/headless.h"

namespace {

// What a window's life and one registry write say on standard error with CE_DEBUG as given.
std::string TraceOf(const char* channels) {
    // The variable is set before the device starts and removed before it is started again at the
    // end, so one call's channels do not carry over to the next.
    if (channels) {
        setenv("CE_DEBUG", channels, 1);
    } else {
        unsetenv("CE_DEBUG");
    }
    // Capturing begins after the start, which keeps anything the start itself writes out of the
    // result.
    ce::headless::Start("qvga");
    ::testing::internal::CaptureStderr();
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Traced";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"Traced", u"Seen", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    // WM_USER is 0x0400, so this message shows up in the trace as 0x0405.
    SendMessageW(window, WM_USER + 5, 0, 0);
    DestroyWindow(window);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Traced", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    const BYTE byte = 1;
    // REG_BINARY is type 3 and one byte is written, which gives the "type 3, 1 bytes" looked for
    // below.
    RegSetValueExW(key, u"flag", 0, REG_BINARY, &byte, 1);
    RegCloseKey(key);
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("CE_DEBUG");
    ce::headless::Start("qvga");
    return said;
}

bool Says(const std::string& said, const std::string& what) {
    return said.find(what) != std::string::npos;
}

TEST(DebugChannels, WriteOnlyWhatCeDebugNames) {
    EXPECT_EQ(TraceOf(nullptr), "") << "off by default";
    // Names that match no channel are ignored without a complaint on standard error.
    EXPECT_EQ(TraceOf("nothing,known"), "");

    const std::string windows = TraceOf("win");
    EXPECT_TRUE(Says(windows, " win create ")) << windows;
    EXPECT_TRUE(Says(windows, "class \"Traced\" text \"Seen\"")) << windows;
    EXPECT_TRUE(Says(windows, " win destroy ")) << windows;
    // The spaces around a channel's name keep the search from matching the same letters inside a
    // longer word.
    EXPECT_FALSE(Says(windows, " msg ")) << windows;
    EXPECT_FALSE(Says(windows, " reg ")) << windows;

    // A comma separates several channels, and those not listed stay silent.
    const std::string messages = TraceOf("msg,reg");
    EXPECT_TRUE(Says(messages, "message 0x0405")) << "WM_USER + 5 was delivered";
    EXPECT_TRUE(Says(messages, " reg set \"flag\" type 3, 1 bytes")) << messages;
    EXPECT_FALSE(Says(messages, " win ")) << messages;

    const std::string all = TraceOf("all");
    EXPECT_TRUE(Says(all, " msg ") && Says(all, " win ") && Says(all, " reg ")) << all;
}

}  // namespace
