// The scenes the gallery shows, one after another, and how a command line names them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace gallery {

enum class Scene {
    kFullScreenDialog,  // a full-screen dialog with one of every control
    kIconMenuBar,       // the main window with the icon menu bar
    kSoftkeyMenuBar,    // the main window with the softkey menu bar
    kMessageBox,        // a warning with Yes and No over the main window
    kColourChooser,     // the colour chooser
    kMarkupPage,        // a page of markup in the viewer
};

// Every scene, in the order the gallery pages through them.
const std::vector<Scene>& AllScenes();

// The name a command line gives the scene ("dialog", "iconbar", "softkeys", "messagebox",
// "colour", "html").
std::u16string_view SceneName(Scene scene);

// The scenes a command line asks for: none named means all of them; one name means that scene
// alone. An unknown name, or more than one, answers nothing.
std::optional<std::vector<Scene>> ScenesOf(std::u16string_view commandLine);

}  // namespace gallery
