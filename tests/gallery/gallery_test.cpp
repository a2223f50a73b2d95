// The gallery's scenes rendered on the headless device (QVGA, the intermediate density and
// VGA), compared pixel for pixel with the pictures stored under data/.
// PATIORA_UPDATE_PICTURES=1 stores the current rendering instead (look at every picture before
// committing it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ce/windows.h"
#include "device/device.h"
#include "device/headless.h"
#include "device/surface.h"
#include "gallery_ids.h"
#include "gallery_window.h"
#include "scenes.h"

namespace {

namespace headless = ce::headless;
using gallery::Scene;

int Scaled(int pixels96) {
    return (pixels96 * ce::device::CurrentProfile().dpi + 48) / 96;
}
int Width() {
    return headless::Screen().width;
}
int BarKeyY() {
    return headless::Screen().height - Scaled(13);
}
// The middle of a button of the icon bar: image buttons (the image and a margin) and separators
// side by side from the left edge.
int IconKeyX(int buttonsBefore, int separatorsBefore) {
    const int image = ce::device::CurrentProfile().dpi >= 192 ? 32 : 16;
    const int button = image + Scaled(8);
    return buttonsBefore * button + separatorsBefore * Scaled(6) + button / 2;
}

// A tap in the middle of a control of the active dialog.
void TapControl(int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(GetActiveWindow(), id), &r);
    headless::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// What a step does once the program waits for input: first the picture is taken (when named),
// then the user acts.
struct Step {
    const char* picture;
    void (*act)();
};

struct Case {
    const char* scene;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.scene;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"dialog",
         {{"", [] { TapControl(gallery::kGameType); }},
          {"open", [] { headless::Key(VK_ESCAPE); }},
          {nullptr, [] { headless::Tap(Width() - Scaled(16), Scaled(13)); }}}},  // "ok"
        {"iconbar",
         {{"",
           [] {
               headless::StylusDown(IconKeyX(1, 0), BarKeyY());  // held: the tool tip
               headless::Advance(600);
           }},
          {"tip",
           [] {
               headless::StylusUp(IconKeyX(1, 0), BarKeyY());
               headless::Tap(IconKeyX(3, 2), BarKeyY());  // the menu's drop-down arrow
           }},
          {"menu", [] { headless::Key(VK_ESCAPE); }}}},
        {"softkeys",
         {{nullptr, [] { headless::Tap(Width() * 3 / 4, BarKeyY()); }},
          {"", [] { headless::Key(VK_ESCAPE); }}}},
        {"messagebox", {{"", [] { headless::Key(VK_RETURN); }}}},
        {"colour", {{"", [] { headless::Key(VK_ESCAPE); }}}},
        {"html", {{"", [] { headless::Key(VK_END); }}, {"end", [] { headless::Key(VK_ESCAPE); }}}},
    };
    return cases;
}

std::u16string& SceneArgument() {
    static std::u16string argument;
    return argument;
}

int WINAPI GalleryEntry(HINSTANCE instance, HINSTANCE previous, LPWSTR, int show) {
    return gallery::Main(instance, previous, SceneArgument().data(), show);
}

std::string PictureName(const Case& c, const Step& step, const std::string& profile) {
    std::string name = std::string(c.scene) + "_" + profile;
    if (*step.picture) {
        name += std::string("_") + step.picture;
    }
    return name + ".png";
}

bool Updating() {
    const char* update = std::getenv("PATIORA_UPDATE_PICTURES");
    return update && *update == '1';
}

void ExpectStored(const ce::gdi::Surface& rendered, const std::string& name) {
    const std::filesystem::path stored = std::filesystem::path(GALLERY_PICTURES) / name;
    if (Updating()) {
        EXPECT_TRUE(headless::SavePng(rendered, stored)) << stored;
        return;
    }
    ce::gdi::Surface expected;
    ASSERT_TRUE(headless::LoadPng(stored, expected)) << stored;
    ASSERT_EQ(rendered.width, expected.width) << name;
    ASSERT_EQ(rendered.height, expected.height) << name;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < rendered.pixels.size(); ++i) {
        differing += rendered.pixels[i] != expected.pixels[i];
    }
    if (differing != 0) {
        const std::filesystem::path actual =
            std::filesystem::absolute(name.substr(0, name.size() - 4) + ".actual.png");
        headless::SavePng(rendered, actual);
        ADD_FAILURE() << differing << " pixels differ from " << stored << "; rendering in "
                      << actual;
    }
}

class GalleryPicture : public testing::TestWithParam<std::tuple<Case, const char*>> {};

TEST_P(GalleryPicture, MatchesTheStoredPictures) {
    const Case& c = std::get<0>(GetParam());
    const char* const profile = std::get<1>(GetParam());
    headless::Start(profile);
    const std::string name(c.scene);
    SceneArgument() = std::u16string(name.begin(), name.end());

    std::vector<std::pair<std::string, ce::gdi::Surface>> pictures;
    std::vector<std::function<void()>> steps;
    for (const Step& step : c.steps) {
        steps.push_back([&, step] {
            if (step.picture) {
                pictures.emplace_back(PictureName(c, step, profile), headless::Screen());
            }
            if (step.act) {
                step.act();
            }
        });
    }
    EXPECT_EQ(headless::RunProgram(GalleryEntry, steps), 0);

    for (const auto& [picture, rendered] : pictures) {
        ExpectStored(rendered, picture);
    }
    if (Updating()) {
        GTEST_SKIP() << "stored the pictures of " << c.scene;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GalleryPicture,
                         testing::Combine(testing::ValuesIn(Cases()),
                                          testing::Values("qvga", "vga", "qvga-131")),
                         [](const testing::TestParamInfo<GalleryPicture::ParamType>& param) {
                             std::string name = std::string(std::get<0>(param.param).scene) + "_" +
                                                std::get<1>(param.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Every scene has a test case above, under the name the command line gives it.
TEST(GalleryScenes, EachSceneIsPictured) {
    for (gallery::Scene scene : gallery::AllScenes()) {
        const std::u16string_view name = gallery::SceneName(scene);
        bool pictured = false;
        for (const Case& c : Cases()) {
            pictured = pictured || name == std::u16string(c.scene, c.scene + std::strlen(c.scene));
        }
        EXPECT_TRUE(pictured) << std::string(name.begin(), name.end());
    }
}

TEST(GalleryScenes, CommandLineNamesOneSceneOrAll) {
    const struct {
        std::u16string_view line;
        std::optional<std::vector<Scene>> scenes;
    } cases[] = {
        {u"", gallery::AllScenes()},
        {u"  ", gallery::AllScenes()},
        {u"dialog", std::vector<Scene>{Scene::kFullScreenDialog}},
        {u" html\n", std::vector<Scene>{Scene::kMarkupPage}},
        {u"colour", std::vector<Scene>{Scene::kColourChooser}},
        {u"Dialog", std::nullopt},
        {u"dialog html", std::nullopt},
        {u"cards", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gallery::ScenesOf(c.line), c.scenes) << std::string(c.line.begin(), c.line.end());
    }
}

std::string ActiveWindowText() {
    char16_t text[64] = {};
    GetWindowTextW(GetActiveWindow(), text, 64);
    return std::string(text, text + std::char_traits<char16_t>::length(text));
}

// With no scene named, Enter shows the next scene (it closes a modal one; Space does it on a
// menu-bar scene too), and the program ends after the last.
TEST(GalleryScenes, PagesThroughEveryScene) {
    headless::Start("qvga");
    SceneArgument().clear();
    std::vector<std::string> shown;
    auto step = [&](void (*act)()) {
        return [&shown, act] {
            shown.push_back(ActiveWindowText());
            act();
        };
    };
    const int result = headless::RunProgram(
        GalleryEntry,
        {step([] { headless::Key(VK_RETURN); }), step([] { headless::Key(VK_RETURN); }),
         step([] { headless::Key(VK_SPACE); }), step([] { headless::Key(VK_RETURN); }),
         step([] { headless::Key(VK_RETURN); }), step([] { headless::Key(VK_RETURN); })});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Options", "Fortalis", "Fortalis", "Fortalis",
                                               "Color", "Game Rules"}));
}

// "Help…" in the options dialog's menu opens the rules page over it; closing the page goes
// back to the dialog.
TEST(GalleryScenes, HelpFromTheDialogOpensTheRulesPage) {
    headless::Start("qvga");
    SceneArgument() = u"dialog";
    std::vector<std::string> shown;
    headless::RunProgram(GalleryEntry, {[] { headless::Tap(Width() * 3 / 4, BarKeyY()); },
                                        [] {
                                            headless::Key(VK_DOWN);
                                            headless::Key(VK_RETURN);
                                        },
                                        [&] {
                                            shown.push_back(ActiveWindowText());
                                            headless::Key(VK_ESCAPE);
                                        },
                                        [&] { shown.push_back(ActiveWindowText()); }});
    EXPECT_EQ(shown, (std::vector<std::string>{"Game Rules", "Options"}));
}

// Closing the program while a scene is up (the host window's close box) ends it cleanly.
TEST(GalleryScenes, ClosingTheProgramEndsEveryScene) {
    for (Scene scene : gallery::AllScenes()) {
        headless::Start("qvga");
        const std::u16string_view name = gallery::SceneName(scene);
        SceneArgument() = std::u16string(name);
        EXPECT_EQ(headless::RunProgram(GalleryEntry, {}), 0)
            << std::string(name.begin(), name.end());
    }
}

TEST(GalleryScenes, AnUnknownSceneEndsTheProgramAtOnce) {
    headless::Start("qvga");
    SceneArgument() = u"cards";
    EXPECT_EQ(headless::RunProgram(GalleryEntry, {}), 2);
}

}  // namespace
