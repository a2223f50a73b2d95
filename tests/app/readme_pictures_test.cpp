// The pictures of the game in the README: the program on each screen class, a fixed deal with a
// few moves played. They are drawn into the build tree's screenshots on every run, and into
// the folder PATIORA_DOCS_PICTURES names when it is set (scripts/pictures sets docs/).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "device/headless.h"
#include "program_driver.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;
namespace headless = ce::headless;

constexpr std::uint32_t kDeal = 7;
constexpr int kMoves = 3;

#ifdef PATIORA_VGA_BUILD
constexpr bool kVga = true;
constexpr const char* kProfiles[] = {"vga"};
#else
constexpr bool kVga = false;
constexpr const char* kProfiles[] = {"qvga", "qvga-131"};
#endif

fs::path PictureFolder() {
    const char* docs = std::getenv("PATIORA_DOCS_PICTURES");
    return docs && *docs ? fs::path(docs) : fs::path(PATIORA_SCREENSHOT_DIR);
}

class ReadmePictures : public ProgramTest {};

TEST_F(ReadmePictures, TheGameOnEachScreenClass) {
    for (const char* profile : kProfiles) {
        SCOPED_TRACE(profile);
        StartDevice(profile);
        const fs::path picture = PictureFolder() / (std::string("patiora-") + profile + ".png");
        std::vector<Step> steps = {[] { Main().NewGame(kDeal, true); }};
        for (int i = 0; i < kMoves; ++i) {
            steps.push_back([] { DragMove(FirstMove()); });
        }
        steps.push_back([&] {
            EXPECT_GE(Game().GameHistory().Count(), static_cast<std::uint32_t>(kMoves));
            EXPECT_TRUE(headless::SavePng(picture));
        });
        EXPECT_EQ(Run(std::move(steps), kVga), 0);
        ce::gdi::Surface saved;
        ASSERT_TRUE(headless::LoadPng(picture, saved));
        EXPECT_EQ(saved.width, headless::Screen().width);
    }
}

}  // namespace
}  // namespace app::testing
