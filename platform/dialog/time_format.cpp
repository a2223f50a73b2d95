// GetTimeFormatW: times of day after a picture, in the device's English 24-hour locale.
#include <string>
#include <vector>

#include "ce/dialog.h"
#include "ce/errors.h"

namespace {

// Used when the caller passes no picture. The flags still apply to it: TIME_NOSECONDS turns it
// into HH:mm.
constexpr char16_t kDefaultPicture[] = u"HH:mm:ss";

struct Piece {
    char16_t field = 0;  // h, H, m, s or t; 0 for literal text
    int count = 0;
    std::u16string text;  // literal text
};

// Splits a picture into runs of one field letter and the literal text between them: "HH:mm" gives
// H with count 2, ":" and m with count 2. Adjacent literal characters, quoted or not, join in one
// piece, so two literal pieces never stand side by side. Filter relies on this to remove a whole
// separator at once.
std::vector<Piece> Parse(std::u16string_view picture) {
    std::vector<Piece> pieces;
    auto literal = [&](char16_t c) {
        if (pieces.empty() || pieces.back().field) {
            pieces.push_back({});
        }
        pieces.back().text.push_back(c);
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char16_t c = picture[i];
        if (c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't') {
            std::size_t j = i;
            while (j < picture.size() && picture[j] == c) {
                ++j;
            }
            pieces.push_back({c, static_cast<int>(j - i), {}});
            i = j;
        } else if (c == u'\'') {
            // Quoted text is copied as it is; two quotes in a row stand for one.
            for (++i; i < picture.size(); ++i) {
                // In 'o''clock' the doubled quote adds one quote and the text goes on. A single
                // quote ends the text, and without one it runs to the end of the picture.
                if (picture[i] == u'\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                        literal(u'\'');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal(picture[i]);
            }
        } else {
            literal(c);
            ++i;
        }
    }
    return pieces;
}

// TIME_NOMINUTESORSECONDS removes seconds as well as minutes. Hours and literal text are never
// dropped here; Filter decides about separators.
bool Dropped(const Piece& p, DWORD flags) {
    switch (p.field) {
        case u'm':
            return flags & TIME_NOMINUTESORSECONDS;
        case u's':
            return flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS);
        case u't':
            return flags & TIME_NOTIMEMARKER;
        default:
            return false;
    }
}

// Leaves out the fields the flags remove, each with the separator before it (or after it, for
// a field that leads).
std::vector<Piece> Filter(const std::vector<Piece>& pieces, DWORD flags) {
    // Pieces are marked first and copied afterwards, so that the neighbour tests still see the
    // original positions.
    std::vector<bool> keep(pieces.size(), true);
    bool fieldBefore = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].field) {
            continue;
        }
        if (!Dropped(pieces[i], flags)) {
            fieldBefore = true;
            continue;
        }
        keep[i] = false;
        // From "h:mm:ss tt", TIME_NOSECONDS removes ss and the colon before it, leaving "h:mm tt".
        // From "tt h:mm", TIME_NOTIMEMARKER removes tt and the space after it, since no kept field
        // comes before.
        if (fieldBefore && i > 0 && !pieces[i - 1].field) {
            keep[i - 1] = false;
        } else if (!fieldBefore && i + 1 < pieces.size() && !pieces[i + 1].field) {
            keep[i + 1] = false;
        }
    }
    std::vector<Piece> kept;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (keep[i]) {
            kept.push_back(pieces[i]);
        }
    }
    return kept;
}

// Two or more letters pad to two digits, never further: 5 gives "5" for a count of 1 and "05" for
// 2 or 3.
std::u16string Number(int value, int count) {
    std::u16string digits;
    if (count >= 2 && value < 10) {
        digits.push_back(u'0');
    }
    for (const char c : std::to_string(value)) {
        digits.push_back(static_cast<char16_t>(c));
    }
    return digits;
}

std::u16string Format(const std::vector<Piece>& pieces, const SYSTEMTIME& t, DWORD flags) {
    std::u16string out;
    for (const Piece& p : pieces) {
        switch (p.field) {
            case 0:
                out += p.text;
                break;
            case u'h':
                if (flags & TIME_FORCE24HOURFORMAT) {
                    out += Number(t.wHour, p.count);
                } else {
                    // On the 12-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
                    out += Number(t.wHour % 12 == 0 ? 12 : t.wHour % 12, p.count);
                }
                break;
            case u'H':
                out += Number(t.wHour, p.count);
                break;
            case u'm':
                out += Number(t.wMinute, p.count);
                break;
            case u's':
                out += Number(t.wSecond, p.count);
                break;
            case u't':
                // Noon counts as P and midnight as A; a single t gives just that letter.
                out += t.wHour < 12 ? u'A' : u'P';
                if (p.count >= 2) {
                    out += u'M';
                }
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace

// Returns the units needed or written, including the terminating zero, or 0 with the last error
// set. The locale argument is ignored.
int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer,
                   int capacity) {
    SYSTEMTIME now{};
    if (!time) {
        GetLocalTime(&now);
        time = &now;
    }
    if (capacity < 0 || (capacity > 0 && !buffer) || time->wHour > 23 || time->wMinute > 59 ||
        time->wSecond > 59) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string text =
        Format(Filter(Parse(format ? format : kDefaultPicture), flags), *time, flags);
    const int needed = static_cast<int>(text.size()) + 1;
    // A capacity of 0 asks for the size alone, so the buffer may be null. The default picture at
    // 09:05:07 has 8 units and answers 9; a capacity of 8 then fails with nothing written.
    if (capacity == 0) {
        return needed;
    }
    if (capacity < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return needed;
}
