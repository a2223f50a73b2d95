/*
 * Owns one open registry key below HKEY_CURRENT_USER and closes it on destruction. Create and Open
 * report failure by returning an object without a key, and reading, writing or deleting a value
 * through such an object simply answers false. Callers may therefore go on without a check when a
 * failed access is acceptable to them.
 */
#include "records/registry_key.h"

#include <string>
#include <utility>

#include "ce/errors.h"

namespace records {

RegistryKey::~RegistryKey() {
    if (key_ != nullptr) {
        RegCloseKey(key_);
    }
}

// The source is left without a key, so the handle is closed once only.
RegistryKey::RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
    // Without this test, a self-move would close the handle and then keep it as if it were open.
    if (this != &other) {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
        key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
}

RegistryKey RegistryKey::Create(std::u16string_view path, bool* existed,
                                std::u16string_view keyClass) {
    // The registry takes terminated texts.
    const std::u16string subKey(path);
    const std::u16string className(keyClass);
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, className.c_str(),
                        REG_OPTION_NON_VOLATILE, 0, nullptr, &key, &disposition) != ERROR_SUCCESS) {
        return RegistryKey();
    }
    // Written only on success: a caller that passes existed must give it a starting value, as Load
    // does with false.
    if (existed != nullptr) {
        *existed = disposition == REG_OPENED_EXISTING_KEY;
    }
    return RegistryKey(key);
}

RegistryKey RegistryKey::Open(std::u16string_view path) {
    const std::u16string subKey(path);
    HKEY key = nullptr;
    // Unlike Create, this makes no key; a missing one gives an object that is not open.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, 0, &key) != ERROR_SUCCESS) {
        return RegistryKey();
    }
    return RegistryKey(key);
}

bool RegistryKey::Delete(std::u16string_view path) {
    const std::u16string subKey(path);
    return RegDeleteKeyW(HKEY_CURRENT_USER, subKey.c_str()) == ERROR_SUCCESS;
}

bool RegistryKey::Read(std::u16string_view name, std::span<std::uint8_t> buffer,
                       std::size_t& length) const {
    if (key_ == nullptr) {
        return false;
    }
    const std::u16string valueName(name);
    DWORD size = static_cast<DWORD>(buffer.size());
    // A null buffer only asks for the size, which is what an empty buffer wants as well.
    const LONG result = RegQueryValueExW(key_, valueName.c_str(), nullptr, nullptr,
                                         buffer.empty() ? nullptr : buffer.data(), &size);
    if (static_cast<DWORD>(result) == ERROR_MORE_DATA) {
        // The size needed is reported although the call fails, so a caller can retry with a larger
        // buffer. The other failures leave length as it was.
        length = size;
        return false;
    }
    if (result != ERROR_SUCCESS) {
        return false;
    }
    length = size;
    // A size query succeeds in the registry but has copied nothing: for an 8-byte value and an
    // empty buffer, length becomes 8 and the answer is false.
    return size <= buffer.size();
}

bool RegistryKey::Write(std::u16string_view name, DWORD type,
                        std::span<const std::uint8_t> bytes) const {
    if (key_ == nullptr) {
        return false;
    }
    const std::u16string valueName(name);
    // The bytes are stored exactly as given, so a text must bring its own terminating NUL.
    return RegSetValueExW(key_, valueName.c_str(), 0, type, bytes.data(),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool RegistryKey::DeleteValue(std::u16string_view name) const {
    if (key_ == nullptr) {
        return false;
    }
    const std::u16string valueName(name);
    // A value that does not exist also answers false.
    return RegDeleteValueW(key_, valueName.c_str()) == ERROR_SUCCESS;
}

}  // namespace records
