// fuzz_seeds: writes the seed corpus of every fuzz target from the program's real files and
// records, run by the build.
//
//   fuzz_seeds CORPORA_FOLDER SKIN_FOLDER
#include <cstdio>
#include <filesystem>

#include "seed_folder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds CORPORA_FOLDER SKIN_FOLDER\n");
        return 2;
    }
    const std::filesystem::path corpora(argv[1]);
    const fuzz::SeedSources sources{argv[2]};
    fuzz::WriteEngineSeeds(corpora);
    fuzz::WriteSkinSeeds(corpora, sources);
    fuzz::WriteDeviceSeeds(corpora);
    return 0;
}
