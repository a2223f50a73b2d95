/*
 * Folds UTF-16 names to a lower-case form by range tests and fixed offsets, without consulting the
 * locale. The string versions apply the one-unit FoldCase to each unit in turn, so a change to one
 * range alters both folding and comparison. Folding never changes a length, which
 * EqualIgnoringCase uses to reject names of different sizes at once.
 */
#include "files/case_fold.h"

namespace ce::text {
namespace {

bool Between(char16_t u, char16_t first, char16_t last) {
    return u >= first && u <= last;
}
bool IsEven(char16_t u) {
    return (u & 1) == 0;
}

}  // namespace

char16_t FoldCase(char16_t u) {
    if (u < 0x80) {
        return Between(u, u'A', u'Z') ? static_cast<char16_t>(u + 32) : u;
    }
    // Latin-1 Supplement.
    if (Between(u, 0xC0, 0xDE) && u != 0xD7) {
        return static_cast<char16_t>(u + 32);
    }
    if (u == 0xB5) {
        return 0x3BC;  // micro sign folds to Greek mu
    }
    if (u < 0x100) {
        return u;
    }
    // Latin Extended-A: upper and lower case alternate, in two phases.
    if (Between(u, 0x100, 0x12F) || Between(u, 0x132, 0x137) || Between(u, 0x14A, 0x177)) {
        return IsEven(u) ? static_cast<char16_t>(u + 1) : u;
    }
    // Capitals are odd here: 0x139 folds to 0x13A.
    if (Between(u, 0x139, 0x148) || Between(u, 0x179, 0x17E)) {
        return IsEven(u) ? u : static_cast<char16_t>(u + 1);
    }
    if (u == 0x178) {
        return 0xFF;
    }
    if (u == 0x17F) {
        return u's';
    }
    // Greek.
    if (Between(u, 0x391, 0x3A1) || Between(u, 0x3A3, 0x3AB)) {
        return static_cast<char16_t>(u + 32);
    }
    if (u == 0x386) {
        return 0x3AC;
    }
    if (Between(u, 0x388, 0x38A)) {
        return static_cast<char16_t>(u + 37);
    }
    if (u == 0x38C) {
        return 0x3CC;
    }
    if (Between(u, 0x38E, 0x38F)) {
        return static_cast<char16_t>(u + 63);
    }
    if (u == 0x3C2) {
        return 0x3C3;  // final sigma
    }
    // Cyrillic.
    if (Between(u, 0x400, 0x40F)) {
        return static_cast<char16_t>(u + 80);
    }
    if (Between(u, 0x410, 0x42F)) {
        return static_cast<char16_t>(u + 32);
    }
    if (Between(u, 0x460, 0x481) || Between(u, 0x48A, 0x4BF) || Between(u, 0x4D0, 0x52F)) {
        return IsEven(u) ? static_cast<char16_t>(u + 1) : u;
    }
    if (u == 0x4C0) {
        return 0x4CF;
    }
    // The phase shifts to odd capitals here, because 0x4C0 has its partner at 0x4CF, beyond this
    // run.
    if (Between(u, 0x4C1, 0x4CE)) {
        return IsEven(u) ? u : static_cast<char16_t>(u + 1);
    }
    // Armenian.
    if (Between(u, 0x531, 0x556)) {
        return static_cast<char16_t>(u + 48);
    }
    // Latin Extended Additional.
    if (Between(u, 0x1E00, 0x1E95) || Between(u, 0x1EA0, 0x1EFF)) {
        return IsEven(u) ? static_cast<char16_t>(u + 1) : u;
    }
    if (u == 0x1E9E) {
        return 0xDF;  // capital sharp s
    }
    // Fullwidth Latin.
    if (Between(u, 0xFF21, 0xFF3A)) {
        return static_cast<char16_t>(u + 32);
    }
    return u;
}

// Surrogate units match no range, so characters beyond 16 bits pass through unchanged.
std::u16string FoldCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& u : folded) {
        u = FoldCase(u);
    }
    return folded;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace ce::text
