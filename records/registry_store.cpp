/*
 * Wraps an open RegistryKey in the engine's key interface. OpenKey and CreateKey turn a key that
 * did not open into nullptr; otherwise the open key moves into the returned object, which owns it,
 * and reads, writes and value deletions go straight through to it.
 */
#include "records/registry_store.h"

#include <utility>

#include "records/registry_key.h"

namespace records {

namespace {

class RegistryStoreKey final : public engine::KeyValueStore::Key {
  public:
    explicit RegistryStoreKey(RegistryKey key) : key_(std::move(key)) {}

    bool ReadValue(std::u16string_view name, std::span<std::uint8_t> buffer,
                   std::size_t& length) override {
        return key_.Read(name, buffer, length);
    }
    bool WriteValue(std::u16string_view name, engine::ValueType type,
                    std::span<const std::uint8_t> bytes) override {
        // The engine's type number is passed on unchanged, so ValueType has to use the registry's
        // own type numbers.
        return key_.Write(name, static_cast<DWORD>(type), bytes);
    }
    bool DeleteValue(std::u16string_view name) override { return key_.DeleteValue(name); }

  private:
    RegistryKey key_;
};

}  // namespace

std::unique_ptr<engine::KeyValueStore::Key> RegistryKeyValueStore::OpenKey(
    std::u16string_view path) {
    RegistryKey key = RegistryKey::Open(path);
    if (!key.IsOpen()) {
        return nullptr;
    }
    return std::make_unique<RegistryStoreKey>(std::move(key));
}

std::unique_ptr<engine::KeyValueStore::Key> RegistryKeyValueStore::CreateKey(
    std::u16string_view path, std::u16string_view className) {
    // Whether the key existed before is not asked for, since the store's interface cannot report
    // it.
    RegistryKey key = RegistryKey::Create(path, nullptr, className);
    if (!key.IsOpen()) {
        return nullptr;
    }
    return std::make_unique<RegistryStoreKey>(std::move(key));
}

bool RegistryKeyValueStore::DeleteKey(std::u16string_view path) {
    return RegistryKey::Delete(path);
}

}  // namespace records
