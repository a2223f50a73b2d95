/*
 * Owns the single screen surface and keeps account of which parts of it must be presented, and
 * also turns bitmap handles into surfaces. Drawing code writes pixels and then notes the area; the
 * notes are merged into a short list of disjoint rectangles, which the presenting side takes and
 * clears in one call. The list and the dirty flag have to be read together, because a set flag
 * with an empty list stands for the whole screen.
 */
#include "gdi/surface.h"

#include <algorithm>
#include <memory>

#include "ce/errors.h"
#include "device/device.h"
#include "gdi/objects.h"

namespace ce::gdi {
namespace {

// More changed rectangles than this are presented as their bounding box.
constexpr std::size_t kMaxChanges = 8;

struct Screen {
    Surface surface;
    bool sized = false;
    bool dirty = false;
    // Screen pixels, disjoint; empty while dirty means all of the screen.
    std::vector<RECT> changes;
};

// Rectangles that merely share an edge do not overlap and stay separate entries.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Built on first use and kept at one address, so device contexts can hold a pointer to its surface
// across resizes.
Screen& TheScreen() {
    static Screen screen;
    return screen;
}

}  // namespace

Surface& ScreenSurface() {
    Screen& screen = TheScreen();
    // The first caller sizes the screen from the profile unless ResizeScreen has already run.
    if (!screen.sized) {
        const device::Profile& profile = device::CurrentProfile();
        ResizeScreen(profile.width, profile.height);
    }
    return screen.surface;
}

// Discards the old picture: each pixel becomes white, and the emptied change list with the flag
// set requests a full presentation. Row pointers taken earlier must not be used afterwards, as the
// pixel storage may move.
void ResizeScreen(int width, int height) {
    Screen& screen = TheScreen();
    width = std::max(width, 0);
    height = std::max(height, 0);
    screen.surface.width = width;
    screen.surface.height = height;
    screen.surface.pixels.assign(static_cast<std::size_t>(width) * height, 0xFFFFFF);
    screen.sized = true;
    screen.dirty = true;
    screen.changes.clear();
}

// Hands out the flag itself, so a caller can set it without naming a place or reset it without
// touching the change list.
bool& ScreenDirty() {
    return TheScreen().dirty;
}

void NoteScreenChanged(const RECT& area) {
    Screen& screen = TheScreen();
    const RECT r{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                 std::min<LONG>(area.right, screen.surface.width),
                 std::min<LONG>(area.bottom, screen.surface.height)};
    if (r.left >= r.right || r.top >= r.bottom) {
        return;
    }
    if (!screen.dirty) {
        screen.changes.clear();  // whoever reset the flag has shown what was noted
        screen.dirty = true;
    } else if (screen.changes.empty()) {
        return;  // dirty without a place: all of the screen is to be shown anyway
    }
    // Overlapping changes become one, so a drag's steps do not pile up.
    RECT merged = r;
    // A union can reach entries the original area missed, so the search restarts after each merge.
    // With {0, 0, 10, 10} and {12, 0, 20, 10} noted, adding {8, 0, 14, 10} first gives {0, 0, 14,
    // 10}, then {0, 0, 20, 10}. Erasing invalidates the iterator, hence the break; each round
    // removes an entry, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = screen.changes.begin(); it != screen.changes.end(); ++it) {
            if (Overlap(*it, merged)) {
                merged = Union(*it, merged);
                screen.changes.erase(it);
                grew = true;
                break;
            }
        }
    }
    screen.changes.push_back(merged);
    if (screen.changes.size() > kMaxChanges) {
        RECT bounds = screen.changes.front();
        for (const RECT& c : screen.changes) {
            bounds = Union(bounds, c);
        }
        screen.changes.assign(1, bounds);
    }
}

std::vector<RECT> TakeScreenChanges() {
    Screen& screen = TheScreen();
    std::vector<RECT> changes;
    if (screen.dirty) {
        changes.swap(screen.changes);
        if (changes.empty()) {
            changes.push_back(RECT{0, 0, screen.surface.width, screen.surface.height});
        }
    }
    // Also drops entries left behind when the flag was reset from outside.
    screen.changes.clear();
    screen.dirty = false;
    return changes;
}

// `pixels` may be null; otherwise it must hold width * height values, row after row, whose top
// byte is dropped.
HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>(width, height);
    if (pixels) {
        for (std::size_t i = 0; i < bitmap->surface.pixels.size(); ++i) {
            bitmap->surface.pixels[i] = pixels[i] & 0xFFFFFF;
        }
    }
    return core::ToHandle<HBITMAP>(GdiObjects().Insert(std::move(bitmap)));
}

// The surface belongs to the bitmap, so the pointer lasts no longer than it does. Separate DIB
// rows are read in on each call, but nothing is written back here.
Surface* BitmapSurface(HBITMAP handle) {
    Bitmap* bitmap = FindGdiObject<Bitmap>(handle);
    if (!bitmap) {
        return nullptr;
    }
    if (bitmap->DibSeparate()) {
        bitmap->LoadFromDib();
    }
    return &bitmap->surface;
}

}  // namespace ce::gdi
