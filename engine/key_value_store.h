// The store the saved game is kept in: keys named by backslash-separated paths, each holding
// named values of raw bytes. The application supplies one over the registry; MemoryKeyValueStore
// keeps everything in memory for tests and the command-line driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ValueType : std::uint32_t {
    kBinary = 3,
    kDword = 4,
};

class KeyValueStore {
  public:
    class Key {
      public:
        virtual ~Key() = default;
        // Reads the value into buffer and sets length to its size. Fails when the value is
        // missing or larger than the buffer.
        virtual bool ReadValue(std::u16string_view name, std::span<std::uint8_t> buffer,
                               std::size_t& length) = 0;
        virtual bool WriteValue(std::u16string_view name, ValueType type,
                                std::span<const std::uint8_t> bytes) = 0;
        virtual bool DeleteValue(std::u16string_view name) = 0;
    };

    virtual ~KeyValueStore() = default;
    // Null when the key does not exist. The key is closed when the returned object goes.
    virtual std::unique_ptr<Key> OpenKey(std::u16string_view path) = 0;
    // Opens the key, creating it (and its parents) with the given class when missing.
    virtual std::unique_ptr<Key> CreateKey(std::u16string_view path,
                                           std::u16string_view className) = 0;
    // Deletes the key with its values (and any keys below it).
    virtual bool DeleteKey(std::u16string_view path) = 0;
};

// Keys and value names compare without regard to ASCII case, as the registry's do.
class MemoryKeyValueStore final : public KeyValueStore {
  public:
    struct Value {
        ValueType type = ValueType::kBinary;
        std::vector<std::uint8_t> bytes;
    };

    std::unique_ptr<Key> OpenKey(std::u16string_view path) override;
    std::unique_ptr<Key> CreateKey(std::u16string_view path,
                                   std::u16string_view className) override;
    bool DeleteKey(std::u16string_view path) override;

    // For inspection by tests: the value, or null when the key or value is missing.
    const Value* Find(std::u16string_view path, std::u16string_view name) const;
    bool HasKey(std::u16string_view path) const;

  private:
    class MemoryKey;
    struct KeyData {
        std::u16string className;
        std::map<std::u16string, Value> values;  // by folded name
    };

    static std::u16string Fold(std::u16string_view text);

    std::map<std::u16string, KeyData> keys_;  // by folded path
};

}  // namespace engine
