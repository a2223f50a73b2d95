// The state of the two stylus play modes between a press and its release, and of a selection
// waiting for its second tap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ce/types.h"
#include "field/pile_view.h"
#include "skins/memory_image.h"

namespace field {

// Drag-and-drop play, from the press to the release.
struct DragState {
    POINT press{};         // where the stylus went down, or last moved on in the lens
    RECT pressedSpot{};    // the hot spot it went down on
    bool refused = false;  // the pressed card may not be picked up: no drag until the next press
    bool dragging = false;
    std::vector<CardView> lifted;             // the dragged cards, off their pile while dragging
    std::unique_ptr<MemoryImage> image;       // the picture of the lifted cards
    std::unique_ptr<MemoryImage> background;  // what the picture covers in the back buffer
    POINT offset{};                           // from the stylus to the picture's top-left
    POINT position{};                         // the picture's top-left

    // Lets go of the lifted cards and their pictures.
    void Drop() {
        image.reset();
        background.reset();
        lifted.clear();
        dragging = false;
    }
};

// Tap play (the stylus or the act key): a second tap on the selected card within this many
// seconds of selecting it runs its pile's tap event.
struct TapState {
    static constexpr int kSecondTapSeconds = 2;

    std::int64_t selectedAt = 0;  // wall-clock seconds

    bool SecondTapInTime(std::int64_t now) const { return now - selectedAt < kSecondTapSeconds; }
};

}  // namespace field
