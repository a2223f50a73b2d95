// Controls of a dialog by id: messages, texts, numbers and check marks.
#include <string>

#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/errors.h"

namespace {

// Sets the error only when the dialog itself is a window; for a bad dialog handle, whatever
// GetDlgItem left stays in place.
HWND Item(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item && IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return item;
}

}  // namespace

// A missing control returns 0, which looks the same as a control that answers 0.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND item = Item(dialog, id);
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    const HWND item = Item(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferLength) {
    const HWND item = Item(dialog, id);
    if (!item) {
        // The buffer is terminated even on failure, so the caller reads an empty string and not
        // old contents.
        if (buffer && bufferLength > 0) {
            buffer[0] = 0;
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, bufferLength));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits print differently: 0xFFFFFFFF is "-1" when signed and "4294967295" otherwise.
    const std::string digits =
        isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    const std::u16string text(digits.begin(), digits.end());
    return SetDlgItemTextW(dialog, id, text.c_str());
}

// Accepts spaces, a minus sign if signed, digits, then spaces, and nothing else. Failure returns
// 0, so only `translated` tells it from a real zero.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) {
        *translated = FALSE;
    }
    const HWND item = Item(dialog, id);
    if (!item) {
        return 0;
    }
    const int length = GetWindowTextLengthW(item);
    // One extra character holds the terminator; the resize then trims to the count really copied.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), length + 1)));

    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    const bool negative = isSigned && i < text.size() && text[i] == u'-';
    i += negative ? 1 : 0;
    const std::size_t firstDigit = i;
    std::uint64_t value = 0;
    // The negative range reaches one further: "-2147483648" is accepted, but a signed "2147483648"
    // is not.
    const std::uint64_t limit =
        isSigned ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - u'0');
        // Checking after each digit stops a long number before the 64-bit value can wrap.
        if (value > limit) {
            return 0;
        }
    }
    const std::size_t lastDigit = i;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    // Rejects text without digits, such as "-", and text with something after the number, such as
    // "12a".
    if (lastDigit == firstDigit || i != text.size()) {
        return 0;
    }
    if (translated) {
        *translated = TRUE;
    }
    // Negating as unsigned avoids signed overflow for 0x80000000; 5 becomes 0xFFFFFFFB.
    return negative ? static_cast<UINT>(0u - static_cast<UINT>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND item = Item(dialog, id);
    if (!item) {
        return FALSE;
    }
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control reads as unchecked.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}
