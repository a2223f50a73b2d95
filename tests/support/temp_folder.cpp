/*
 * Makes the folder on construction and deletes it on destruction, with path_ left empty as the
 * mark that there is nothing to delete.
 */
#include "temp_folder.h"

#include <stdlib.h>

#include <string>

namespace test_support {

TempFolder::TempFolder(std::string_view tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("patiora-" + std::string(tag) + "-XXXXXX"))
            .string();
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

TempFolder::~TempFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace test_support
