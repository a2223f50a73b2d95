// The engine's key-value store over the device registry: the saved games live here.
#pragma once

#include <memory>
#include <string_view>

#include "engine/key_value_store.h"

namespace records {

// Paths are relative to the current user's root. Deleting a key that still has sub-keys is
// refused by the registry; the saved-game keys the engine deletes have none.
class RegistryKeyValueStore final : public engine::KeyValueStore {
  public:
    std::unique_ptr<Key> OpenKey(std::u16string_view path) override;
    std::unique_ptr<Key> CreateKey(std::u16string_view path,
                                   std::u16string_view className) override;
    bool DeleteKey(std::u16string_view path) override;
};

}  // namespace records
