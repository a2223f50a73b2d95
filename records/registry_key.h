// One open key of the device registry under the current user, closed when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ce/registry.h"
#include "records/registry_paths.h"

namespace records {

class RegistryKey {
  public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens path, creating it and any missing parent with keyClass. existed (when given) tells
    // whether the key was there before. Not open when the registry refused.
    static RegistryKey Create(std::u16string_view path, bool* existed = nullptr,
                              std::u16string_view keyClass = kKeyClass);
    // Opens an existing key; not open when it is missing.
    static RegistryKey Open(std::u16string_view path);
    // Deletes a key and its values. The registry refuses a key that still has sub-keys.
    static bool Delete(std::u16string_view path);

    bool IsOpen() const { return key_ != nullptr; }

    // Reads the value's bytes into buffer and sets length to the value's size. False when the
    // value is missing or larger than the buffer (length then tells its size, when known).
    bool Read(std::u16string_view name, std::span<std::uint8_t> buffer, std::size_t& length) const;
    bool Write(std::u16string_view name, DWORD type, std::span<const std::uint8_t> bytes) const;
    bool DeleteValue(std::u16string_view name) const;

  private:
    explicit RegistryKey(HKEY key) : key_(key) {}

    HKEY key_ = nullptr;
};

}  // namespace records
