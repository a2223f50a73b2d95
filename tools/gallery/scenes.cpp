/*
 * Turns a command line into the list of scenes to show, and a scene into its name. One table
 * drives all of it, so its order is the showing order and a scene left out of it could be neither
 * listed nor named.
 */
#include "scenes.h"

#include <array>
#include <utility>

namespace gallery {
namespace {

// The array size is written out and must grow with each scene added.
constexpr std::array<std::pair<Scene, std::u16string_view>, 6> kNames = {{
    {Scene::kFullScreenDialog, u"dialog"},
    {Scene::kIconMenuBar, u"iconbar"},
    {Scene::kSoftkeyMenuBar, u"softkeys"},
    {Scene::kMessageBox, u"messagebox"},
    {Scene::kColourChooser, u"colour"},
    {Scene::kMarkupPage, u"html"},
}};

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Only narrows the view, so the result points into the caller's text. Blank text ends up empty.
std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

const std::vector<Scene>& AllScenes() {
    static const std::vector<Scene> all = [] {
        std::vector<Scene> scenes;
        for (const auto& [scene, name] : kNames) {
            scenes.push_back(scene);
        }
        return scenes;
    }();
    return all;
}

// Empty for a value that is not in the table.
std::u16string_view SceneName(Scene scene) {
    for (const auto& [s, name] : kNames) {
        if (s == scene) {
            return name;
        }
    }
    return {};
}

// Names must match exactly, including case. Blanks inside are kept, so "dialog iconbar" matches no
// entry and is refused.
std::optional<std::vector<Scene>> ScenesOf(std::u16string_view commandLine) {
    const std::u16string_view name = Trimmed(commandLine);
    if (name.empty()) {
        return AllScenes();
    }
    for (const auto& [scene, known] : kNames) {
        if (name == known) {
            return std::vector<Scene>{scene};
        }
    }
    return std::nullopt;
}

}  // namespace gallery
