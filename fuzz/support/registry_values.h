// Every registry value the program reads, by key (below the edition's base key) and name, for
// the registry target and its seeds.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

struct RegistryValue {
    std::u16string key;  // relative to the base path, without a leading backslash
    std::u16string name;
};

// The base path the program uses, from the edition name.
std::u16string RegistryBase();

// The preferences, the install record, and for each built-in game its saved game, best times
// and statistics.
const std::vector<RegistryValue>& ProgramValues();

// The program's keys, children before their parents, so that each can be deleted in turn.
const std::vector<std::u16string>& ProgramKeys();

}  // namespace fuzz
