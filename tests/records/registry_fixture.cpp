/*
 * Gives the registry tests raw access to the keys and bytes under HKEY_CURRENT_USER. The helpers
 * take full paths, so a test can plant damaged values or check exact types without going through
 * the stores under test. Those that open a key close it before they return, so none holds a handle
 * when Reopen closes the database. Dword and TextBytes build the byte lists that SetValue stores
 * and that tests compare with.
 */
#include "registry_fixture.h"

#include <string>

#include "ce/errors.h"
#include "ce/registry.h"
#include "device/registry_session.h"

namespace records::testing {

namespace fs = std::filesystem;

void RegistryTest::SetUp() {
    ASSERT_FALSE(device_.Path().empty());
}

void RegistryTest::SetValue(std::u16string_view path, std::u16string_view name, DWORD type,
                            const std::vector<std::uint8_t>& bytes) {
    // A string_view need not end in a zero, which the registry calls require, so paths and names
    // are copied first.
    const std::u16string subKey(path);
    const std::u16string valueName(name);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, u"appData",
                              REG_OPTION_NON_VOLATILE, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, valueName.c_str(), 0, type, bytes.data(),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void RegistryTest::DeleteValue(std::u16string_view path, std::u16string_view name) {
    const std::u16string subKey(path);
    const std::u16string valueName(name);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, 0, &key), ERROR_SUCCESS);
    RegDeleteValueW(key, valueName.c_str());
    RegCloseKey(key);
}

std::optional<std::vector<std::uint8_t>> RegistryTest::GetValue(std::u16string_view path,
                                                                std::u16string_view name,
                                                                DWORD* type) {
    const std::u16string subKey(path);
    const std::u16string valueName(name);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD size = 0;
    std::optional<std::vector<std::uint8_t>> bytes;
    // The first query, without a buffer, yields the size and the second fills a buffer of that
    // size. A value that disappears or fails in between is reported as nothing, not as zeros.
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, type, nullptr, &size) == ERROR_SUCCESS) {
        bytes.emplace(size);
        if (RegQueryValueExW(key, valueName.c_str(), nullptr, type, bytes->data(), &size) !=
            ERROR_SUCCESS) {
            bytes.reset();
        }
    }
    RegCloseKey(key);
    return bytes;
}

bool RegistryTest::KeyExists(std::u16string_view path) {
    const std::u16string subKey(path);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void RegistryTest::DeleteKey(std::u16string_view path) {
    const std::u16string subKey(path);
    // The result is ignored, so a test may delete a key that does not exist.
    RegDeleteKeyW(HKEY_CURRENT_USER, subKey.c_str());
}

void RegistryTest::Reopen() {
    ce::registry::CloseDatabase();
}

std::vector<std::uint8_t> Dword(std::uint32_t value) {
    // The low byte comes first: 1441 (0x05A1) becomes A1 05 00 00.
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::vector<std::uint8_t> TextBytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

}  // namespace records::testing
