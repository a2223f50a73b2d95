// The window place file: what is stored comes back, and anything damaged is refused whole.
#include "backend/window_place.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder name carries the process id, so test processes running side by side do not touch each
// other's file. Tests within one process share the name, which is why TearDown removes the whole
// folder.
class WindowPlaceFile : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(folder_); }
    void TearDown() override { fs::remove_all(folder_); }
    // Binary mode stores newlines and the null byte exactly as given, and the temporary stream
    // closes at the end of the statement, so the text is on disk before a read follows.
    void Write(const std::string& text) {
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path folder_ = fs::temp_directory_path() / ("ce-place-" + std::to_string(getpid()));
    fs::path file_ = folder_ / "window.conf";
};

TEST_F(WindowPlaceFile, KeepsZoomAndPositionAcrossAWrite) {
    EXPECT_FALSE(ce::backend::ReadWindowPlace(file_)) << "no file yet";
    ASSERT_TRUE(ce::backend::WriteWindowPlace(file_, {3, -40, 1200}));
    const auto place = ce::backend::ReadWindowPlace(file_);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->zoom, 3);
    EXPECT_EQ(place->x, -40);
    EXPECT_EQ(place->y, 1200);
    EXPECT_FALSE(fs::exists(folder_ / "window.conf.new"));
}

TEST_F(WindowPlaceFile, RefusesDamagedFiles) {
    // Each text breaks one rule of the two-line form. The explicit length 20 carries the null byte
    // into the string and stops just before the final newline.
    for (const std::string& text :
         {std::string(), std::string("zoom 2\n"), std::string("zoom 0\nposition 1 2\n"),
          std::string("zoom 17\nposition 1 2\n"), std::string("zoom 2\nposition 1\n"),
          std::string("zoom 2\nposition 1 2 3\n"), std::string("zoom 2\nposition 1 x\n"),
          std::string("zoom  2\nposition 1 2\n"), std::string("zoom 2\nposition 1 2\nmore\n"),
          std::string("zoom 2\nposition 1 2\n\n"), std::string("zoom 2\n\n"),
          std::string("zoom 2\nposition 99999999999 2\n"),
          std::string("zoom 2\0\nposition 1 2\n", 20),
          "zoom 2\nposition 1 2\n" + std::string(300, ' ')}) {
        Write(text);
        EXPECT_FALSE(ce::backend::ReadWindowPlace(file_)) << text;
    }
    // The newline after the position line is optional; the one between the two lines is there in
    // both.
    for (const char* undamaged : {"zoom 2\nposition 1 2\n", "zoom 2\nposition 1 2"}) {
        Write(undamaged);
        EXPECT_TRUE(ce::backend::ReadWindowPlace(file_)) << undamaged;
    }
}

}  // namespace
