// A folder of a test's own under the temporary folder, removed with all it holds at the end.
#pragma once

#include <filesystem>
#include <string_view>

namespace test_support {

class TempFolder {
  public:
    // "<temporary folder>/patiora-<tag>-XXXXXX"; Path() is empty when it could not be made.
    explicit TempFolder(std::string_view tag);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace test_support
