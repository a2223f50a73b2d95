/*
 * Turns three row counts into pixels and back. Set stores the total, visible and top rows. Thumb
 * maps them onto the track between the arrow boxes, and Paint and HitTest both build on that
 * rectangle, so what is drawn and what is hit agree as long as both get the same area.
 * TopAfterStep and TopForThumb only propose a new top row; the bar changes when Set is called
 * again.
 */
#include "controls/scroll_bar.h"

#include <algorithm>

#include "ce/gdi.h"
#include "controls/control.h"

namespace ce::controls {
namespace {

void FillColour(HDC dc, const RECT& r, int colourIndex) {
    FillRect(dc, &r, GetSysColorBrush(colourIndex));
}

// A solid triangle pointing up or down, centred in `box`.
void Arrow(HDC dc, const RECT& box, bool up) {
    // A box 13 wide gives 4 rows, 1, 3, 5 and 7 pixels wide.
    const int half = std::max(3, static_cast<int>(box.right - box.left) / 3);
    const int cx = (box.left + box.right) / 2;
    const int top = (box.top + box.bottom - half) / 2;
    for (int row = 0; row < half; ++row) {
        const int w = up ? row : half - 1 - row;
        const RECT line{cx - w - 1, top + row, cx + w, top + row + 1};
        FillColour(dc, line, COLOR_WINDOWTEXT);
    }
}

}  // namespace

int ScrollBar::Width() {
    return Scale(13);
}

RECT ScrollBar::Area(const RECT& client) {
    // The max keeps the bar inside a client narrower than the bar itself.
    return {std::max(client.left, client.right - Width()), client.top, client.right, client.bottom};
}

RECT ScrollBar::Thumb(const RECT& area) const {
    // Halving the height keeps the two arrow boxes from overlapping in a short area; the track
    // then shrinks to nothing.
    const int box = std::min<int>(Width(), (area.bottom - area.top) / 2);
    const int trackTop = area.top + box;
    const int track = std::max(0, static_cast<int>(area.bottom - box) - trackTop);
    const int range = std::max(1, total_ - visible_);
    // With a track of 100, 50 rows and 10 visible, the length is 20. The lower bound keeps a long
    // list's thumb large enough to hit; no rows, or fewer than fit, fill the track.
    const int length = std::clamp(total_ > 0 ? track * visible_ / total_ : track,
                                  std::min(track, Scale(8)), track);
    // Continuing that example, top row 20 of a range of 40 puts the thumb 80 * 20 / 40 = 40 pixels
    // down the track.
    const int at = trackTop + (track - length) * std::clamp(top_, 0, range) / range;
    return {area.left, at, area.right, at + length};
}

// The result is not clamped: LineUp from row 0 gives -1.
int ScrollBar::TopAfterStep(Part part) const {
    switch (part) {
        case Part::LineUp:
            return top_ - 1;
        case Part::LineDown:
            return top_ + 1;
        case Part::PageUp:
            return top_ - visible_;
        case Part::PageDown:
            return top_ + visible_;
        case Part::None:
        case Part::Thumb:
            break;
    }
    return top_;
}

int ScrollBar::TopForThumb(const RECT& area, int thumbTop) const {
    const int box = std::min<int>(Width(), (area.bottom - area.top) / 2);
    const int trackTop = area.top + box;
    const int track = std::max(0, static_cast<int>(area.bottom - box) - trackTop);
    const RECT thumb = Thumb(area);
    const int free = track - (thumb.bottom - thumb.top);
    const int range = std::max(0, total_ - visible_);
    // The thumb fills the track, so there is nowhere to drag it, and the division below needs a
    // positive divisor.
    if (free <= 0) {
        return 0;
    }
    // Adding half the divisor rounds to the nearest row. With 80 free pixels and a range of 40, an
    // offset of 40 gives (1600 + 40) / 80 = row 20, undoing Thumb.
    return std::clamp(((thumbTop - trackTop) * range + free / 2) / free, 0, range);
}

void ScrollBar::Paint(HDC dc, const RECT& area) const {
    const int box = std::min<int>(Width(), (area.bottom - area.top) / 2);
    FillColour(dc, area, COLOR_3DLIGHT);
    const RECT up{area.left, area.top, area.right, area.top + box};
    const RECT down{area.left, area.bottom - box, area.right, area.bottom};
    for (const RECT& r : {up, down}) {
        FillColour(dc, r, COLOR_WINDOW);
        Outline(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    }
    Arrow(dc, up, true);
    Arrow(dc, down, false);
    const RECT thumb = Thumb(area);
    if (thumb.bottom > thumb.top) {
        FillColour(dc, thumb, COLOR_BTNFACE);
        Outline(dc, thumb, GetSysColor(COLOR_WINDOWFRAME));
    }
    // Drawn last, so the dividing line runs unbroken over the boxes and thumb.
    const RECT edge{area.left, area.top, area.left + 1, area.bottom};
    FillColour(dc, edge, COLOR_WINDOWFRAME);
}

ScrollBar::Part ScrollBar::HitTest(const RECT& area, POINT p) const {
    if (!PtInRect(&area, p)) {
        return Part::None;
    }
    const int box = std::min<int>(Width(), (area.bottom - area.top) / 2);
    if (p.y < area.top + box) {
        return Part::LineUp;
    }
    if (p.y >= area.bottom - box) {
        return Part::LineDown;
    }
    const RECT thumb = Thumb(area);
    if (p.y < thumb.top) {
        return Part::PageUp;
    }
    return p.y >= thumb.bottom ? Part::PageDown : Part::Thumb;
}

}  // namespace ce::controls
