// Where the desktop window was and how big: kept in a small file of the device folder so the
// next start opens the window the same way.
#pragma once

#include <filesystem>
#include <optional>

namespace ce::backend {

struct WindowPlace {
    int zoom = 1;  // device pixels to window pixels, 1 to kMaxPlaceZoom
    int x = 0;     // the window's position on the desktop
    int y = 0;
};

constexpr int kMaxPlaceZoom = 16;

// The file beside the registry that holds the place.
std::filesystem::path WindowPlaceFile();

// The place stored in `file`; nothing when there is no file, or (with a line on standard
// error) when it is damaged.
std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file);

// Replaces `file` with `place` as a whole (a kill leaves the old file or the new one).
bool WriteWindowPlace(const std::filesystem::path& file, const WindowPlace& place);

}  // namespace ce::backend
