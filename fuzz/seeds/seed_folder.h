// Where the seed generator writes: one folder per fuzz target, one file per seed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

class SeedFolder {
  public:
    SeedFolder(const std::filesystem::path& corpora, std::string_view target);
    // Writes one seed; a failed write ends the generator (the corpus would be incomplete).
    void Add(std::string_view name, std::span<const std::uint8_t> bytes) const;
    void Add(std::string_view name, std::string_view text) const;

  private:
    std::filesystem::path folder_;
};

// The seeds of each target, made from the real files and records of the program.
struct SeedSources {
    std::filesystem::path skinFolder;  // the generated default skins, one folder per screen class
};

void WriteEngineSeeds(const std::filesystem::path& corpora);
void WriteSkinSeeds(const std::filesystem::path& corpora, const SeedSources& sources);
void WriteDeviceSeeds(const std::filesystem::path& corpora);

}  // namespace fuzz
