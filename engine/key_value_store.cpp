/*
 * Keeps all keys in one sorted map from folded path to key data, with no tree behind it: a key
 * lies below another when its path begins with the other's path and a backslash. Paths and value
 * names go through Fold before they are looked up, which makes them case-blind. An open key holds
 * just the store and its path, so several open keys on one path see the same data.
 */
#include "engine/key_value_store.h"

#include <algorithm>

namespace engine {

// Refers to the store without owning it, so it must not outlive it. The path must arrive already
// folded, as OpenKey and CreateKey pass it. Once its key is deleted, calls fail until a key is
// created at that path again.
class MemoryKeyValueStore::MemoryKey final : public KeyValueStore::Key {
  public:
    MemoryKey(MemoryKeyValueStore& store, std::u16string path)
        : store_(store), path_(std::move(path)) {}

    bool ReadValue(std::u16string_view name, std::span<std::uint8_t> buffer,
                   std::size_t& length) override {
        KeyData* key = Data();
        if (key == nullptr) {
            return false;
        }
        const auto found = key->values.find(Fold(name));
        if (found == key->values.end()) {
            return false;
        }
        const auto& bytes = found->second.bytes;
        // Set before the size test, so a caller whose buffer is too small still learns the size
        // needed.
        length = bytes.size();
        if (bytes.size() > buffer.size()) {
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        return true;
    }

    bool WriteValue(std::u16string_view name, ValueType type,
                    std::span<const std::uint8_t> bytes) override {
        KeyData* key = Data();
        if (key == nullptr) {
            return false;
        }
        // Adds the value or replaces both its type and its bytes.
        key->values[Fold(name)] = Value{type, {bytes.begin(), bytes.end()}};
        return true;
    }

    bool DeleteValue(std::u16string_view name) override {
        KeyData* key = Data();
        return key != nullptr && key->values.erase(Fold(name)) != 0;
    }

  private:
    // Looked up on every use: the key may have been deleted while open.
    KeyData* Data() {
        const auto found = store_.keys_.find(path_);
        return found == store_.keys_.end() ? nullptr : &found->second;
    }

    MemoryKeyValueStore& store_;
    std::u16string path_;
};

// Lowers A to Z only; letters outside ASCII stay as they are, so É and é name different keys.
std::u16string MemoryKeyValueStore::Fold(std::u16string_view text) {
    std::u16string folded(text);
    for (auto& ch : folded) {
        if (ch >= u'A' && ch <= u'Z') {
            ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
    }
    return folded;
}

std::unique_ptr<KeyValueStore::Key> MemoryKeyValueStore::OpenKey(std::u16string_view path) {
    auto folded = Fold(path);
    if (keys_.find(folded) == keys_.end()) {
        return nullptr;
    }
    return std::make_unique<MemoryKey>(*this, std::move(folded));
}

std::unique_ptr<KeyValueStore::Key> MemoryKeyValueStore::CreateKey(std::u16string_view path,
                                                                   std::u16string_view className) {
    auto folded = Fold(path);
    // Parents come into being with their child, as in the registry.
    for (std::size_t at = folded.find(u'\\'); at != std::u16string::npos;
         at = folded.find(u'\\', at + 1)) {
        // For a\b\c this adds a, then a\b. Keys already there keep their values, and new parents
        // get no class name.
        keys_.try_emplace(folded.substr(0, at));
    }
    auto [entry, created] = keys_.try_emplace(folded);
    // A key that already exists keeps the class it has.
    if (created) {
        entry->second.className = std::u16string(className);
    }
    return std::make_unique<MemoryKey>(*this, std::move(folded));
}

bool MemoryKeyValueStore::DeleteKey(std::u16string_view path) {
    const auto folded = Fold(path);
    const auto found = keys_.find(folded);
    if (found == keys_.end()) {
        return false;
    }
    // The backslash keeps neighbours out: deleting a\b takes a\b\c with it but not a\bc.
    const std::u16string prefix = folded + u'\\';
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (it->first == folded || it->first.starts_with(prefix)) {
            // The erased iterator can no longer be advanced, so the walk goes on from the one
            // erase returns.
            it = keys_.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

// The pointer leads into the store: it lasts until the value or its key is deleted, and a later
// write to the same name changes what it shows.
const MemoryKeyValueStore::Value* MemoryKeyValueStore::Find(std::u16string_view path,
                                                            std::u16string_view name) const {
    const auto key = keys_.find(Fold(path));
    if (key == keys_.end()) {
        return nullptr;
    }
    const auto value = key->second.values.find(Fold(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

bool MemoryKeyValueStore::HasKey(std::u16string_view path) const {
    return keys_.find(Fold(path)) != keys_.end();
}

}  // namespace engine
