// Finding resources by integer and text names and types, and the errors for what is missing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/errors.h"
#include "ce/resources.h"

namespace {

// One lookup that has to succeed. The name and type may be an integer packed into a pointer by
// MAKEINTRESOURCEW or real text, so they cannot simply be printed; the label in what identifies a
// failing row instead.
struct Known {
    const char* what;
    LPCWSTR name;
    LPCWSTR type;
    // Exact size in bytes. Some rows spell it as a sum, such as 4 + 2 * 14 = 32 for the menu bar,
    // so that a changed entry count is easy to carry over.
    DWORD size;
};

TEST(FindResource, FindsEntriesByIntegerAndTextNames) {
    const Known cases[] = {
        {"raw file under a text type", MAKEINTRESOURCEW(3900), u"SOLDB", 8},
        {"text type without case", MAKEINTRESOURCEW(3900), u"soldb", 8},
        {"integer written as #number", u"#3900", u"SOLDB", 8},
        {"text name and type", u"HI_RES_AWARE", u"CEUX", 2},
        {"text name without case", u"hi_res_aware", u"ceux", 2},
        {"bytes under an integer type", MAKEINTRESOURCEW(9), RT_RCDATA, 2},
        {"menu-bar resource", MAKEINTRESOURCEW(300), RT_RCDATA, 4 + 2 * 14},
        {"accelerator table", MAKEINTRESOURCEW(2), RT_ACCELERATOR, 2 * 8},
        {"bitmap", MAKEINTRESOURCEW(500), RT_BITMAP, 8 + 3 * 2 * 4},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(c.what);
        HRSRC found = FindResourceW(nullptr, c.name, c.type);
        // Stops the test here, since a null handle would make the size and lock checks below
        // meaningless.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SizeofResource(nullptr, found), c.size);
        EXPECT_NE(LockResource(LoadResource(nullptr, found)), nullptr);
        // The program's own handle names the same table as null.
        EXPECT_EQ(FindResourceW(GetModuleHandleW(nullptr), c.name, c.type), found);
    }
}

TEST(FindResource, RawFilesAreEmbeddedByteForByte) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(3900), u"SOLDB");
    ASSERT_NE(found, nullptr);
    const void* bytes = LockResource(LoadResource(nullptr, found));
    // Compares by length because the data holds a zero byte: five letters plus the bytes 0, 1 and
    // 2 make 8, and a string comparison would end after the letters.
    EXPECT_EQ(std::memcmp(bytes, "SOLDB\0\1\2", 8), 0);

    found = FindResourceW(nullptr, u"HI_RES_AWARE", u"CEUX");
    ASSERT_NE(found, nullptr);
    const auto* word =
        static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    // The two bytes are the 16-bit value 1 with its low byte first.
    EXPECT_EQ(word[0], 1);
    EXPECT_EQ(word[1], 0);
}

TEST(FindResource, RefusesWhatIsMissingWithTheMatchingError) {
    struct Missing {
        const char* what;
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    };
    // An absent type gives the type error even when the name exists under another type, as with
    // 3900 under NOPE. A present type with an absent name gives the name error, as with 500, which
    // is a bitmap and not a menu.
    const Missing cases[] = {
        {"unknown integer name", MAKEINTRESOURCEW(3999), u"SOLDB", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown text name", u"LOW_RES", u"CEUX", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"text name where an integer is", u"SOLDB3900", u"SOLDB", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown text type", MAKEINTRESOURCEW(3900), u"NOPE", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"unknown integer type", MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(77),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"integer name under the wrong type", MAKEINTRESOURCEW(500), RT_MENU,
         ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row so that an equal code left by the row before cannot satisfy the
        // check.
        SetLastError(0);
        EXPECT_EQ(FindResourceW(nullptr, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(FindResource, RefusesHandlesThatAreNoResource) {
    HMODULE bogus = reinterpret_cast<HMODULE>(std::uintptr_t{0x1234});
    SetLastError(0);
    // Name 9 under RT_RCDATA is found through the null module in the first test, so the failure
    // here comes from the module handle alone.
    EXPECT_EQ(FindResourceW(bogus, MAKEINTRESOURCEW(9), RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HRSRC bogusResource = reinterpret_cast<HRSRC>(std::uintptr_t{0x5678});
    EXPECT_EQ(LoadResource(nullptr, bogusResource), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, bogusResource), 0u);
}

}  // namespace
