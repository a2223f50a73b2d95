// The texts of the system: error messages and times of day.
#include <gtest/gtest.h>

#include <string>

#include "probe.h"

namespace {

// The string is built from the returned length, so a code without a text gives an empty string.
// Inserts are ignored because no arguments are passed for them.
std::u16string Message(DWORD code) {
    WCHAR text[256] = {};
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, text, 256, nullptr);
    return std::u16string(text, n);
}

TEST(SystemTexts, EveryErrorTheDeviceReportsHasAText) {
    const DWORD codes[] = {
        ERROR_INVALID_FUNCTION,
        ERROR_FILE_NOT_FOUND,
        ERROR_PATH_NOT_FOUND,
        ERROR_ACCESS_DENIED,
        ERROR_INVALID_HANDLE,
        ERROR_NOT_ENOUGH_MEMORY,
        ERROR_OUTOFMEMORY,
        ERROR_NO_MORE_FILES,
        ERROR_WRITE_FAULT,
        ERROR_READ_FAULT,
        ERROR_SHARING_VIOLATION,
        ERROR_HANDLE_EOF,
        ERROR_NOT_SUPPORTED,
        ERROR_FILE_EXISTS,
        ERROR_INVALID_PARAMETER,
        ERROR_INSUFFICIENT_BUFFER,
        ERROR_INVALID_NAME,
        ERROR_MOD_NOT_FOUND,
        ERROR_PROC_NOT_FOUND,
        ERROR_DIR_NOT_EMPTY,
        ERROR_ALREADY_EXISTS,
        ERROR_MORE_DATA,
        ERROR_NO_MORE_ITEMS,
        ERROR_CANTOPEN,
        ERROR_CANTREAD,
        ERROR_CANTWRITE,
        ERROR_REGISTRY_CORRUPT,
        ERROR_KEY_DELETED,
        ERROR_INVALID_WINDOW_HANDLE,
        ERROR_INVALID_MENU_HANDLE,
        ERROR_CLASS_ALREADY_EXISTS,
        ERROR_CLASS_DOES_NOT_EXIST,
        ERROR_CLASS_HAS_WINDOWS,
        ERROR_RESOURCE_DATA_NOT_FOUND,
        ERROR_RESOURCE_TYPE_NOT_FOUND,
        ERROR_RESOURCE_NAME_NOT_FOUND,
        ERROR_MR_MID_NOT_FOUND,
    };
    for (DWORD code : codes) {
        SCOPED_TRACE(code);
        const std::u16string text = Message(code);
        // This has to be an assertion that stops the test, because back() on an empty string is
        // undefined.
        ASSERT_GT(text.size(), 10u);
        EXPECT_EQ(text.back(), u'.');
    }
    EXPECT_EQ(Message(ERROR_FILE_NOT_FOUND), u"The file cannot be found.");
    // 0x8007000E is a Win32 error wrapped as an HRESULT. Its low 16 bits are 0x000E, or 14, which
    // is ERROR_OUTOFMEMORY, so both forms must give the same text.
    EXPECT_EQ(Message(0x8007000E), Message(ERROR_OUTOFMEMORY)) << "the result form of a code";
}

TEST(SystemTexts, UnknownCodesAndBuffers) {
    WCHAR text[8] = {u'x'};
    // The last error is cleared so that the code checked below can only come from the failing
    // call.
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 12345, 0, text, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    // The text has 25 characters and needs 26 with its null, so a buffer of 8 is refused outright
    // and not filled with a shortened text.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, text, 8,
                             nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(FormatMessageW(0, nullptr, ERROR_FILE_NOT_FOUND, 0, text, 8, nullptr), 0u)
        << "only the system's texts";

    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer,
    // hence the cast. The function stores a new block there, which the caller must release with
    // LocalFree.
    LPWSTR allocated = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ERROR_ACCESS_DENIED, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
    ASSERT_TRUE(allocated);
    EXPECT_EQ(std::u16string(allocated), u"Access is denied.");
    // The length leaves out the terminating null: "Access is denied." has 17 characters.
    EXPECT_EQ(n, 17u);
    // LocalFree answers null when it has released the block and gives the handle back when it has
    // not. The array on the stack therefore comes back unchanged, while null is accepted and stays
    // null.
    EXPECT_EQ(LocalFree(allocated), nullptr);
    EXPECT_EQ(LocalFree(text), static_cast<HLOCAL>(text)) << "not a block of the system";
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(SystemTexts, TimesOfDay) {
    struct Case {
        WORD hour, minute, second;
        DWORD flags;
        const char16_t* picture;
        const char16_t* text;
    };
    // A null picture means the locale's own format. In a 12-hour picture hour 0 is written 12 and
    // hour 13 is 01, unless TIME_FORCE24HOURFORMAT keeps it as 13. Leaving out a part also removes
    // the separator beside it: "tt h:mm" without its marker gives "1:07" with no leading space.
    // Within quoted text, two quotes stand for one.
    const Case cases[] = {
        {9, 5, 3, 0, nullptr, u"09:05:03"},
        {21, 45, 0, 0, nullptr, u"21:45:00"},
        {9, 5, 3, TIME_NOSECONDS, nullptr, u"09:05"},
        {0, 0, 0, 0, u"H:m:s", u"0:0:0"},
        {0, 30, 0, 0, u"h:mm tt", u"12:30 AM"},
        {13, 7, 0, 0, u"hh:mm t", u"01:07 P"},
        {13, 7, 0, TIME_FORCE24HOURFORMAT, u"hh:mm", u"13:07"},
        {13, 7, 0, TIME_NOTIMEMARKER, u"tt h:mm", u"1:07"},
        {13, 7, 9, TIME_NOMINUTESORSECONDS, u"HH:mm:ss", u"13"},
        {8, 0, 0, 0, u"HH 'o''clock'", u"08 o'clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        SYSTEMTIME t{};
        t.wYear = 2026;
        t.wMonth = 3;
        t.wDay = 14;
        t.wHour = c.hour;
        t.wMinute = c.minute;
        t.wSecond = c.second;
        WCHAR out[32] = {};
        const int n = GetTimeFormatW(LOCALE_USER_DEFAULT, c.flags, &t, c.picture, out, 32);
        EXPECT_EQ(std::u16string(out), c.text);
        // Unlike FormatMessageW, this function counts the terminating null, so the 8 characters of
        // "09:05:03" give 9.
        EXPECT_EQ(n, static_cast<int>(std::char_traits<char16_t>::length(c.text)) + 1);
    }
}

TEST(SystemTexts, TimeNowSizesAndRefusals) {
    ce::testing::StartDevice();
    // The offset is set before the time is read, so the expected time already includes these 60
    // minutes.
    ce::headless::SetLocalOffsetMinutes(60);
    WCHAR out[25];
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, out, 25), 9);
    EXPECT_EQ(std::u16string(out), u"10:26:53") << "the device's local time";
    // A size of 0 asks only for the space needed. The answer is 9, for 8 characters and the null,
    // which is why the buffer of 8 in the next call is one too small.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, nullptr, 0), 9);
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, out, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    SYSTEMTIME bad{};
    // Hours run from 0 to 23, so 24 is refused as a bad parameter and is not taken as midnight.
    bad.wHour = 24;
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &bad, nullptr, out, 25), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
