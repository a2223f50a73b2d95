// Changes of the window tree that the device's shell follows (the taskbar shows the active
// window's text; a menu bar comes and goes with its window's activation).
#pragma once

#include <functional>

#include "ce/window.h"

namespace ce::core {

enum class WindowEvent {
    Activated,    // `window` is now the active top-level window (nullptr: none is)
    TextChanged,  // `window`'s text changed
    Shown,
    Hidden,
    Destroyed,  // `window` is about to be forgotten; its handle is still valid
};

using WindowEventListener = std::function<void(HWND window, WindowEvent event)>;

// Listeners are called in the order they were added, after the change.
void AddWindowEventListener(WindowEventListener listener);
void NotifyWindowEvent(HWND window, WindowEvent event);

}  // namespace ce::core
