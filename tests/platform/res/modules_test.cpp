// Built-in modules: loading by file name, exports by ordinal and name, reference counts.
#include <gtest/gtest.h>

#include "ce/errors.h"
#include "ce/resources.h"
#include "res/modules.h"

namespace {

// Registers a made-up module, Viewer.dll, whose exports are two functions with distinct results,
// so that a call shows which one a lookup found. The tests load it by name, look up exports and
// free it again. The module and its reference count are shared by the whole suite, so each test
// must free as often as it loads; a load left over would keep the handle valid where the
// stale-handle test expects it refused.
INT_PTR WINAPI Initialise() {
    return 11;
}
INT_PTR WINAPI Render() {
    return 22;
}

class Modules : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the module is registered a single time.
    static void SetUpTestSuite() {
        ce::res::RegisterBuiltinModule(u"Viewer.dll",
                                       {{1, "InitViewer", &Initialise}, {0, "Render", &Render}});
    }
};

TEST_F(Modules, UnknownModuleIsNotFound) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"Nowhere.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandleW(u"Nowhere.dll"), nullptr);
}

TEST_F(Modules, FileNameMatchesWithoutCaseFolderOrExtension) {
    for (LPCWSTR name : {u"Viewer.dll", u"VIEWER.DLL", u"\\Windows\\viewer.dll", u"viewer"}) {
        HMODULE module = LoadLibraryW(name);
        ASSERT_NE(module, nullptr);
        // A null name answers the program's own module, which must not be mistaken for the
        // built-in one.
        EXPECT_NE(module, GetModuleHandleW(nullptr));
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(Modules, ExportsByOrdinalAndByName) {
    HMODULE module = LoadLibraryW(u"Viewer.dll");
    ASSERT_NE(module, nullptr);
    // MAKEINTRESOURCEW puts the ordinal where a name pointer would go, so 1 finds the export
    // registered with ordinal 1.
    FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEW(1));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal(), 11);
    FARPROC byName = GetProcAddressW(module, u"Render");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName(), 22);

    SetLastError(0);
    EXPECT_EQ(GetProcAddressW(module, u"render"), nullptr);  // export names keep their case
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddressW(module, MAKEINTRESOURCEW(2)), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, StaysLoadedUntilTheLastFree) {
    HMODULE first = LoadLibraryW(u"Viewer.dll");
    HMODULE second = LoadLibraryW(u"Viewer.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Asking for the handle adds no reference: the two frees below still balance the two loads.
    EXPECT_EQ(GetModuleHandleW(u"viewer.dll"), first);
    EXPECT_TRUE(FreeLibrary(first));
    // One reference is left after the first free, so exports can still be found.
    EXPECT_NE(GetProcAddressW(second, u"Render"), nullptr);
    EXPECT_TRUE(FreeLibrary(second));

    // The handle is stale now: refused, not followed.
    SetLastError(0);
    EXPECT_EQ(GetProcAddressW(first, u"Render"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_FALSE(FreeLibrary(GetModuleHandleW(nullptr)));  // the program is never unloaded
}

TEST_F(Modules, BuiltinModulesHaveNoResources) {
    HMODULE module = LoadLibraryW(u"Viewer.dll");
    SetLastError(0);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(9), RT_RCDATA), nullptr);
    // The error differs from the one for a missing name in the program's own resources, which is
    // ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    FreeLibrary(module);
}

}  // namespace
