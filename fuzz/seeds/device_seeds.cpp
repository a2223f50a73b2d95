#include "seed_folder.h"

namespace fuzz {

void WriteDeviceSeeds(const std::filesystem::path&) {}

}  // namespace fuzz
