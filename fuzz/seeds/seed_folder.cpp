/*
 * Keeps each target's seeds in a folder of its own, emptied when the SeedFolder is made and filled
 * by Add. Making a second SeedFolder for the same target would therefore delete what the first had
 * written.
 */
#include "seed_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fuzz {

SeedFolder::SeedFolder(const std::filesystem::path& corpora, std::string_view target)
    : folder_(corpora / target) {
    // Seeds of an earlier build go: a changed input layout must not leave stale ones behind.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

void SeedFolder::Add(std::string_view name, std::span<const std::uint8_t> bytes) const {
    const std::filesystem::path file = folder_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out before the check, so a full disk is noticed here; a file
    // that did not open fails here too.
    if (!out.flush()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", file.c_str());
        std::exit(1);
    }
}

void SeedFolder::Add(std::string_view name, std::string_view text) const {
    Add(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace fuzz
