/*
 * Converts numbers to UTF-16 digits by repeated division.
 */
#include "records/time_text.h"

namespace records {

std::u16string DecimalText(std::uint32_t value) {
    std::u16string digits;
    // The body runs once even for 0, which gives "0" instead of an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

std::u16string MinutesSecondsText(std::uint32_t seconds) {
    // Minutes are not capped: 3725 gives "62:05".
    std::u16string text = DecimalText(seconds / 60);
    const std::uint32_t rest = seconds % 60;
    text += u':';
    text += static_cast<char16_t>(u'0' + rest / 10);
    text += static_cast<char16_t>(u'0' + rest % 10);
    return text;
}

}  // namespace records
