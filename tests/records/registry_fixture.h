// Every test gets its own device folder, so its registry starts empty, and raw access to the
// registry's values to set up and check exact bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ce/types.h"
#include "temp_device.h"

namespace records::testing {

inline constexpr std::u16string_view kBase = u"SOFTWARE\\Velmora Software\\Tessaro\\Fortalis";

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Creates the key when missing.
    static void SetValue(std::u16string_view path, std::u16string_view name, DWORD type,
                         const std::vector<std::uint8_t>& bytes);
    static void DeleteValue(std::u16string_view path, std::u16string_view name);
    // The value's bytes (and type), or nothing when the key or the value is missing.
    static std::optional<std::vector<std::uint8_t>> GetValue(std::u16string_view path,
                                                             std::u16string_view name,
                                                             DWORD* type = nullptr);
    static bool KeyExists(std::u16string_view path);
    static void DeleteKey(std::u16string_view path);
    // Closes the database, so that the next call reads what reached the file.
    static void Reopen();

  private:
    test_support::TempDevice device_{"records"};
};

// Little-endian bytes of a 32-bit value, and UTF-16 text as bytes (no terminator).
std::vector<std::uint8_t> Dword(std::uint32_t value);
std::vector<std::uint8_t> TextBytes(std::u16string_view text);

}  // namespace records::testing
