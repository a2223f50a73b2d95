// The device's clocks: ticks since start, system and local time, file times, Sleep, the bell.
#include "ce/errors.h"
#include "ce/window.h"
#include "core/backend.h"

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// 100-ns intervals from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kFileTimeOf1970 = 116444736000000000ull;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the very end of a year.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Taking off 399 first makes the division round down
    // below year 0: y = -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before a month: April (1) gives
    // 31, May (2) gives 61.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, which moves the zero point to 1970.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days, so that dividing by 365 stays within 0 to 399: the
    // era's last day, 146096, becomes 145999 and gives year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the civil year that follows the March-based one.
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

void ToSystemTime(std::int64_t msSince1970, SYSTEMTIME* out) {
    std::int64_t days = msSince1970 / kMsPerDay;
    std::int64_t rest = msSince1970 % kMsPerDay;
    // Division truncates toward zero, so a time before 1970 has to borrow a day: -1 ms becomes day
    // -1 with 86399999 ms, that is 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    out->wYear = static_cast<WORD>(y);
    out->wMonth = static_cast<WORD>(m);
    out->wDay = static_cast<WORD>(d);
    // The remainder lies between -6 and 6, so adding 11 keeps the sum positive. Day 0 gives 11 % 7
    // = 4, with Sunday as 0; day -1 gives 3, a Wednesday.
    out->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    out->wHour = static_cast<WORD>(rest / 3600000);
    out->wMinute = static_cast<WORD>(rest / 60000 % 60);
    out->wSecond = static_cast<WORD>(rest / 1000 % 60);
    out->wMilliseconds = static_cast<WORD>(rest % 1000);
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

DWORD GetTickCount() {
    // A DWORD wraps to 0 after 2^32 ms, about 49.7 days, so spans should be taken by unsigned
    // subtraction of two counts.
    return static_cast<DWORD>(ce::core::CurrentBackend().NowMs());
}

void GetSystemTime(SYSTEMTIME* time) {
    if (time) {
        ToSystemTime(ce::core::CurrentBackend().UtcNowMs(), time);
    }
}

void GetLocalTime(SYSTEMTIME* time) {
    if (time) {
        ce::core::Backend& backend = ce::core::CurrentBackend();
        ToSystemTime(backend.UtcNowMs() + std::int64_t{backend.LocalOffsetMinutes()} * 60000, time);
    }
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime) {
    static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDaysIn, so the order of these tests matters.
    // wDayOfWeek is neither checked nor used.
    if (!time || !fileTime || time->wYear < 1601 || time->wYear > 30827 || time->wMonth < 1 ||
        time->wMonth > 12 || time->wDay < 1 ||
        time->wDay > kDaysIn[time->wMonth - 1] + (time->wMonth == 2 && IsLeap(time->wYear)) ||
        time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59 || time->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::int64_t days = DaysFromCivil(time->wYear, time->wMonth, time->wDay);
    const std::int64_t ms = days * kMsPerDay + time->wHour * 3600000ll + time->wMinute * 60000ll +
                            time->wSecond * 1000ll + time->wMilliseconds;
    // The sum cannot be negative, as years start at 1601: 1601-01-01 gives exactly 0.
    const std::uint64_t value =
        static_cast<std::uint64_t>(ms * 10000 + static_cast<std::int64_t>(kFileTimeOf1970));
    fileTime->dwLowDateTime = static_cast<DWORD>(value);
    fileTime->dwHighDateTime = static_cast<DWORD>(value >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time) {
    if (!fileTime || !time) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::uint64_t value =
        (std::uint64_t{fileTime->dwHighDateTime} << 32) | fileTime->dwLowDateTime;
    // Values with the top bit set are refused, as a file time counts as signed 64-bit here.
    if (value >= 0x8000000000000000ull) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Dividing before subtracting keeps the arithmetic unsigned and rounds down to whole
    // milliseconds, also for times before 1970.
    ToSystemTime(static_cast<std::int64_t>(value / 10000) -
                     static_cast<std::int64_t>(kFileTimeOf1970 / 10000),
                 time);
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    ce::core::CurrentBackend().Sleep(milliseconds);
}

// The requested sound is ignored: each call rings the same bell and reports success.
BOOL MessageBeep(UINT) {
    ce::core::CurrentBackend().Beep();
    return TRUE;
}
