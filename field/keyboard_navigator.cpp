/*
 * Keeps the drawn card places as a list in drawing order, so a later spot lies above an earlier
 * one, and steers a cursor over them. Rebuild derives the enabled flags, then the visible parts,
 * then the row and column lines, then the cursor; each stage reads the one before. Line entries
 * are spot indexes in card-wise mode and pile indexes in pile-wise mode, so lines and algorithm_
 * must change together. The direction keys look up the current entry in these lines, and
 * reference_ remembers the cursor's corner for the next nearest-place search. Because current_ is
 * an index into the list, spots registered anew call for another Rebuild.
 */
#include "field/keyboard_navigator.h"

#include <algorithm>
#include <cstdlib>

#include "ce/gdi.h"
#include "engine/solitaire_game.h"

namespace field {

namespace {

// Starting value of the nearest-place searches. They need a strictly smaller distance, so a place
// this far away or farther is not chosen.
constexpr int kFarAway = 65535;

// Right and bottom edges are outside, so two cards side by side don't both claim a pixel: a card
// 30 wide at 100 covers 100 to 129.
bool Contains(const RECT& r, POINT p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Sum of the horizontal and vertical gaps: 3 across and 4 down make 7.
int Distance(POINT a, POINT b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// The entries whose key lies in a band, ordered by `order`; of entries with the same order value
// only the one with the smallest `tie` stays (the first met on equal ties).
template <typename Entry>
std::vector<std::uint16_t> BandLine(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<std::uint16_t> line;
    for (std::size_t i = 0; i < entries.size();) {
        std::size_t best = i;
        std::size_t j = i + 1;
        for (; j < entries.size() && entries[j].order == entries[i].order; ++j) {
            if (entries[j].tie < entries[best].tie) {
                best = j;
            }
        }
        line.push_back(entries[best].id);
        // Jumps past the whole group of equal order values, of which just one entry was kept.
        i = j;
    }
    return line;
}

// The id is a spot index or a pile index, depending on the builder. For a row, order is the left
// edge and tie the top edge; for a column they swap.
struct LineEntry {
    std::uint16_t id;
    int order;
    int tie;
};

}  // namespace

// Layout and selection are held by reference: both must outlive the navigator, and later changes
// to them take effect without a call.
KeyboardNavigator::KeyboardNavigator(const FieldLayout& layout, const NavigatorSelection& selection)
    : layout_(layout), selection_(selection) {
    spots_.reserve(kGrowth);
}

// Call in drawing order, since hit tests and covering both read list position as height. The
// visible part is the full card until Rebuild cuts it.
void KeyboardNavigator::Register(int x, int y, std::uint16_t pile, std::uint16_t card,
                                 bool enabled) {
    if (spots_.size() == spots_.capacity()) {
        spots_.reserve(spots_.capacity() + kGrowth);
    }
    HotSpot spot;
    spot.rect = RECT{x, y, x + layout_.cardWidth, y + layout_.cardHeight};
    spot.visible = spot.rect;
    spot.pile = pile;
    spot.card = card;
    spot.enabled = enabled;
    spots_.push_back(spot);
}

// Moves the full rectangle of the first matching spot only. The stored visible part, the enabled
// flag and the lines stay as they were until Rebuild; an unknown card changes nothing.
void KeyboardNavigator::MoveSpot(int x, int y, std::uint16_t pile, std::uint16_t card) {
    for (HotSpot& spot : spots_) {
        if (spot.pile == pile && spot.card == card) {
            spot.rect = RECT{x, y, x + layout_.cardWidth, y + layout_.cardHeight};
            return;
        }
    }
}

std::optional<HitResult> KeyboardNavigator::HitTest(POINT point) const {
    // Backwards, so that the topmost card under the point wins. The enabled flag plays no part
    // here.
    for (auto it = spots_.rbegin(); it != spots_.rend(); ++it) {
        if (!Contains(it->rect, point)) {
            continue;
        }
        const bool hasCards =
            it->pile < layout_.piles.size() && layout_.piles[it->pile].Count() > 0;
        const bool marked = it->pile < layout_.piles.size() &&
                            layout_.piles[it->pile].markKind != engine::kMarkNone;
        // An empty pile without a mark lets the hit fall through to whatever lies beneath it.
        if (hasCards || marked) {
            return HitResult{it->pile, it->card, it->rect};
        }
    }
    return std::nullopt;
}

// The index counts from one, so 5 looks for card 4, and 0 goes straight to the first card or empty
// place.
POINT KeyboardNavigator::FindPlace(std::uint16_t pile, int index) const {
    const auto find = [&](auto&& match) -> const HotSpot* {
        for (const HotSpot& spot : spots_) {
            if (spot.pile == pile && match(spot)) {
                return &spot;
            }
        }
        return nullptr;
    };
    const HotSpot* spot = nullptr;
    if (index >= 1) {
        spot = find([&](const HotSpot& s) { return s.card == index - 1; });
    }
    if (!spot) {
        spot = find([](const HotSpot& s) { return s.card == 0 || s.card == kNone; });
    }
    if (!spot) {
        spot = find([](const HotSpot&) { return true; });
    }
    return spot ? POINT{spot->rect.left, spot->rect.top} : POINT{0, 0};
}

// --- Lines and cursor -------------------------------------------------------------------------

int KeyboardNavigator::CardCount(std::uint16_t pile) const {
    // A pile number outside the layout counts as empty, which the callers use as their bounds
    // check.
    return pile < layout_.piles.size() ? layout_.piles[pile].Count() : 0;
}

bool KeyboardNavigator::IsTopOrEmpty(const HotSpot& spot) const {
    return spot.card == kNone || spot.card + 1 == CardCount(spot.pile);
}

// A spot qualifies in two ways: its pile accepts a tap at the top or empty place, or the card
// itself can be picked up. Without a game nothing qualifies.
bool KeyboardNavigator::IsEnabledNormal(const HotSpot& spot) const {
    if (!game_) {
        return false;
    }
    if (IsTopOrEmpty(spot) && game_->CanTap(spot.pile)) {
        return true;
    }
    // Guards the two index accesses below; an unknown pile has a count of 0 and so stops here too.
    if (spot.card == kNone || spot.card >= CardCount(spot.pile)) {
        return false;
    }
    const std::uint16_t id = layout_.piles[spot.pile].cards[spot.card].id;
    return game_->Card(id).movable != 0 && game_->CanPickUp(id);
}

bool KeyboardNavigator::IsEnabledDestination(const HotSpot& spot) const {
    // The pressed card's own spot stays a destination without asking the game, so the cursor can
    // remain on or return to it.
    if (spot.pile == selection_.pressedPile && spot.card == selection_.pressedCard) {
        return true;
    }
    return game_ && IsTopOrEmpty(spot) && game_->CanDrop(selection_.pressedCardId, spot.pile);
}

// Cuts away the later enabled cards one by one. With a card 40 high at top 0 and the next at top
// 10 in the same column, the strip from 0 to 10 remains. Disabled spots cover nothing here, and an
// index out of range yields an empty rectangle.
RECT KeyboardNavigator::VisiblePart(int index) const {
    if (index < 0 || index >= static_cast<int>(spots_.size())) {
        return RECT{};
    }
    RECT visible = spots_[static_cast<std::size_t>(index)].rect;
    for (std::size_t j = static_cast<std::size_t>(index) + 1; j < spots_.size(); ++j) {
        const HotSpot& later = spots_[j];
        if (!later.enabled) {
            continue;
        }
        RECT inner = later.rect;
        // Shrinking the later card by a pixel on each side means that an overlap of its border
        // alone does not count as covering.
        InflateRect(&inner, -1, -1);
        RECT overlap;
        while (IntersectRect(&overlap, &visible, &inner)) {
            RECT rest;
            SubtractRect(&rest, &visible, &later.rect);
            // SubtractRect cuts only when the remainder is a rectangle. For a card shifted both
            // ways it returns the source unchanged, and without this exit the loop would not end.
            if (EqualRect(&rest, &visible)) {
                break;
            }
            visible = rest;
        }
    }
    return visible;
}

POINT KeyboardNavigator::VisibleTopLeft(int index) const {
    const RECT r = VisiblePart(index);
    return POINT{r.left, r.top};
}

void KeyboardNavigator::ClearLines() {
    rows_.clear();
    columns_.clear();
    boxes_.clear();
}

// The shared empty value lets a reference be returned for an unknown pile too. A reference to a
// real box lasts until the lines are cleared or rebuilt.
const std::optional<PileBox>& KeyboardNavigator::Box(std::uint16_t pile) const {
    static const std::optional<PileBox> kNoBox;
    return pile < boxes_.size() ? boxes_[pile] : kNoBox;
}

std::pair<std::uint16_t, std::uint16_t> KeyboardNavigator::CurrentSpot() const {
    if (current_ < 0 || current_ >= static_cast<int>(spots_.size())) {
        return {kNone, kNone};
    }
    const HotSpot& spot = spots_[static_cast<std::size_t>(current_)];
    return {spot.pile, spot.card};
}

// Takes the index unchecked, as the readers test its range, and leaves the reference point alone.
void KeyboardNavigator::SetCurrent(int index) {
    current_ = index;
}

void KeyboardNavigator::Rebuild(bool normal, bool destination, bool keyboardMode,
                                NavigationAlgorithm algorithm) {
    ClearLines();
    // Outside keyboard play only the lines and boxes go; flags, cursor and reference point keep
    // their values.
    if (!keyboardMode) {
        return;
    }
    algorithm_ = algorithm;
    for (HotSpot& spot : spots_) {
        spot.enabled = true;
    }
    // Both flags set has the same effect as neither: every spot stays enabled.
    if (normal != destination) {
        for (HotSpot& spot : spots_) {
            spot.enabled = normal ? IsEnabledNormal(spot) : IsEnabledDestination(spot);
        }
    }
    bool any = false;
    // Needs the final flags of all spots, because a later disabled card must not cut an earlier
    // one. Disabled spots keep an old visible part, which the line builders skip.
    for (std::size_t i = 0; i < spots_.size(); ++i) {
        if (spots_[i].enabled) {
            spots_[i].visible = VisiblePart(static_cast<int>(i));
            any = true;
        }
    }
    // With nothing enabled the lines stay empty and the cursor is not moved.
    if (!any) {
        return;
    }
    if (algorithm_ == NavigationAlgorithm::kCardWise) {
        BuildCardWiseLines();
    } else {
        BuildPileWiseLines();
    }
    ChooseCursor(destination && !normal);
    // Set last, since the cursor choice above still measures from the previous place.
    reference_ = VisibleTopLeft(current_);
}

// Example for rows: visible parts 10 to 50, 30 to 70 and 60 to 100 give a first band from 10 to 50
// with the first two, then one starting at 60 with the third. Spots starting at a negative
// coordinate enter no line.
void KeyboardNavigator::BuildCardWiseLines() {
    // Bands along one axis: each starts at the smallest visible start at or after the search
    // start and is as long as that spot's visible part.
    const auto build = [&](bool rows) {
        Lines lines;
        int searchStart = 0;
        for (;;) {
            int bandStart = 0;
            int bandEnd = 0;
            bool found = false;
            for (const HotSpot& spot : spots_) {
                // Fully covered spots can't hold the cursor. Skipping them also makes each band
                // longer than zero, so the search moves on and ends.
                if (!spot.enabled || Empty(spot.visible)) {
                    continue;
                }
                const int start = rows ? spot.visible.top : spot.visible.left;
                if (start >= searchStart && (!found || start < bandStart)) {
                    found = true;
                    bandStart = start;
                    bandEnd = rows ? spot.visible.bottom : spot.visible.right;
                }
            }
            if (!found) {
                break;
            }
            std::vector<LineEntry> entries;
            for (std::size_t i = 0; i < spots_.size(); ++i) {
                const HotSpot& spot = spots_[i];
                if (!spot.enabled || Empty(spot.visible)) {
                    continue;
                }
                const int start = rows ? spot.visible.top : spot.visible.left;
                if (start >= bandStart && start < bandEnd) {
                    entries.push_back(LineEntry{static_cast<std::uint16_t>(i),
                                                rows ? spot.visible.left : spot.visible.top,
                                                rows ? spot.visible.top : spot.visible.left});
                }
            }
            // Spots with the same left edge in one row shrink to the topmost, so a spot can be
            // absent from the rows yet present in the columns.
            lines.push_back(BandLine(std::move(entries)));
            searchStart = bandEnd;
        }
        return lines;
    };
    rows_ = build(true);
    columns_ = build(false);
}

void KeyboardNavigator::BuildPileWiseLines() {
    boxes_.assign(layout_.piles.size(), std::nullopt);
    // A separate pass, because a pile gets a box as soon as one spot is enabled, while the box
    // must also span disabled spots registered before that one.
    for (const HotSpot& spot : spots_) {
        if (spot.enabled && spot.pile < boxes_.size() && !boxes_[spot.pile]) {
            boxes_[spot.pile] = PileBox{};
        }
    }
    for (const HotSpot& spot : spots_) {
        if (spot.pile >= boxes_.size() || !boxes_[spot.pile]) {
            continue;
        }
        PileBox& box = *boxes_[spot.pile];
        // The first spot replaces the empty default box.
        if (Empty(box.rect)) {
            box.rect = spot.rect;
        } else {
            UnionRect(&box.rect, &box.rect, &spot.rect);
        }
        if (spot.enabled) {
            box.lowest = std::min(box.lowest, spot.card);
        }
    }
    // A band ends at the nearest end among the boxes that start in or after it, so a long fan
    // doesn't swallow the piles beyond. Boxes from 5 to 45, 5 to 120 and 50 to 90 give one band
    // with the first two and another with the third.
    const auto build = [&](bool rows) {
        Lines lines;
        int bandStart = 0;
        for (;;) {
            bool found = false;
            int bandEnd = 0;
            for (const auto& box : boxes_) {
                if (!box) {
                    continue;
                }
                const int start = rows ? box->rect.top : box->rect.left;
                const int end = rows ? box->rect.bottom : box->rect.right;
                if (start >= bandStart && (!found || end < bandEnd)) {
                    found = true;
                    bandEnd = end;
                }
            }
            if (!found) {
                break;
            }
            std::vector<LineEntry> entries;
            for (std::size_t p = 0; p < boxes_.size(); ++p) {
                if (!boxes_[p]) {
                    continue;
                }
                const RECT& r = boxes_[p]->rect;
                const int start = rows ? r.top : r.left;
                if (start >= bandStart && start < bandEnd) {
                    entries.push_back(LineEntry{static_cast<std::uint16_t>(p),
                                                rows ? r.left : r.top, rows ? r.top : r.left});
                }
            }
            lines.push_back(BandLine(std::move(entries)));
            bandStart = bandEnd;
        }
        return lines;
    };
    rows_ = build(true);
    columns_ = build(false);
}

// Puts the cursor on the entry nearest to the reference point; on equal distance the first met
// stays, rows before columns. Without a closer entry current_ is unchanged.
void KeyboardNavigator::ChooseCursor(bool destination) {
    int best = kFarAway;
    if (algorithm_ == NavigationAlgorithm::kCardWise) {
        for (const Lines* lines : {&rows_, &columns_}) {
            for (const auto& line : *lines) {
                for (const std::uint16_t spot : line) {
                    const int d = Distance(VisibleTopLeft(spot), reference_);
                    if (d < best) {
                        best = d;
                        current_ = spot;
                    }
                }
            }
        }
        return;
    }
    // While a destination is sought pile by pile, the cursor stays on its spot.
    if (destination) {
        return;
    }
    int pile = -1;
    for (const Lines* lines : {&rows_, &columns_}) {
        for (const auto& line : *lines) {
            for (const std::uint16_t p : line) {
                const RECT& r = boxes_[p]->rect;
                const int d = Distance(POINT{r.left, r.top}, reference_);
                if (d < best) {
                    best = d;
                    pile = p;
                }
            }
        }
    }
    if (pile >= 0) {
        // The box corner only selects the pile; the spot within it is found separately.
        PileToSpot(static_cast<std::uint16_t>(pile));
    }
}

// With no selected pile this takes the nearest spot from the lowest enabled card upwards: with a
// lowest of 3 and six cards, cards 3 to 5 compete. With one, it goes to the selected card in that
// pile and to the top card or empty place in others. If nothing matches, the cursor stays.
void KeyboardNavigator::PileToSpot(std::uint16_t pile) {
    if (selection_.selectedPile == kNone) {
        const std::uint16_t lowest = Box(pile) ? Box(pile)->lowest : kNone;
        int best = kFarAway;
        for (std::size_t i = 0; i < spots_.size(); ++i) {
            const HotSpot& spot = spots_[i];
            if (spot.pile != pile || (spot.card != kNone && spot.card < lowest)) {
                continue;
            }
            // Measures from the old reference point, so callers may update it only after this
            // returns.
            const int d = Distance(VisibleTopLeft(static_cast<int>(i)), reference_);
            if (d < best) {
                best = d;
                current_ = static_cast<int>(i);
            }
        }
        return;
    }
    std::uint16_t target = kNone;
    if (pile == selection_.selectedPile) {
        target = static_cast<std::uint16_t>(selection_.selectedCard);
    } else if (CardCount(pile) > 0) {
        target = static_cast<std::uint16_t>(CardCount(pile) - 1);
    }
    for (std::size_t i = 0; i < spots_.size(); ++i) {
        if (spots_[i].pile == pile && spots_[i].card == target) {
            current_ = static_cast<int>(i);
            return;
        }
    }
}

void KeyboardNavigator::MoveTo(std::uint16_t entry) {
    if (algorithm_ == NavigationAlgorithm::kCardWise) {
        current_ = entry;
    } else {
        PileToSpot(entry);
    }
    // Both kinds of entry have become a spot index by now, so the reference point can follow the
    // cursor.
    reference_ = VisibleTopLeft(current_);
}

bool KeyboardNavigator::LineStep(const Lines& lines, std::uint16_t entry, bool forward) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& line = lines[l];
        const auto it = std::find(line.begin(), line.end(), entry);
        if (it == line.end()) {
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(it - line.begin());
        std::uint16_t next;
        if (forward) {
            next = i + 1 < line.size() ? line[i + 1] : lines[(l + 1) % lines.size()].front();
        } else {
            next = i > 0 ? line[i - 1] : lines[(l + lines.size() - 1) % lines.size()].back();
        }
        MoveTo(next);
        return true;
    }
    return false;
}

namespace {

// Where an entry sits in lines: line number and place, or nothing.
std::optional<std::pair<std::size_t, std::size_t>> Locate(
    const std::vector<std::vector<std::uint16_t>>& lines, std::uint16_t entry) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto it = std::find(lines[l].begin(), lines[l].end(), entry);
        if (it != lines[l].end()) {
            return std::make_pair(l, static_cast<std::size_t>(it - lines[l].begin()));
        }
    }
    return std::nullopt;
}

}  // namespace

// Left and right walk the rows, up and down the columns. A card missing from those lines, because
// another shared its edge, borrows the place of an earlier card in its crossing line.
bool KeyboardNavigator::CardWiseMove(Direction direction) {
    const bool across = direction == Direction::kLeft || direction == Direction::kRight;
    const bool forward = direction == Direction::kRight || direction == Direction::kDown;
    const Lines& main = across ? rows_ : columns_;
    const Lines& other = across ? columns_ : rows_;
    const std::uint16_t current = static_cast<std::uint16_t>(current_);
    if (LineStep(main, current, forward)) {
        return true;
    }
    const auto place = Locate(other, current);
    if (!place) {
        return false;
    }
    const auto& line = other[place->first];
    // Visits the entries before the current one, nearest first, and does not run at all from place
    // 0.
    for (std::size_t i = place->second; i-- > 0;) {
        if (LineStep(main, line[i], forward)) {
            return true;
        }
    }
    return false;
}

// Tries three things in turn: the next card within the fan, the next pile in the key's lines, and
// a pile reached through the crossing lines.
bool KeyboardNavigator::PileWiseMove(Direction direction) {
    const auto [pile, card] = CurrentSpot();
    if (pile >= layout_.piles.size()) {
        return false;
    }
    const engine::FanDirection fan = layout_.piles[pile].fanDirection;
    const bool across = direction == Direction::kLeft || direction == Direction::kRight;
    const bool forward = direction == Direction::kRight || direction == Direction::kDown;
    const bool fanAcross = fan == engine::kFanLeft || fan == engine::kFanRight;
    const bool fanDown = fan == engine::kFanUp || fan == engine::kFanDown;
    // Steps inside a pile fanned along the key's axis.
    if ((across && fanAcross) || (!across && fanDown)) {
        // True when the key points the way the fan grows, where card indexes rise. In a pile
        // fanned up, Up goes from card 4 to 5 and Down to 3.
        const bool along = (direction == Direction::kLeft && fan == engine::kFanLeft) ||
                           (direction == Direction::kRight && fan == engine::kFanRight) ||
                           (direction == Direction::kUp && fan == engine::kFanUp) ||
                           (direction == Direction::kDown && fan == engine::kFanDown);
        const int target = static_cast<int>(card) + (along ? 1 : -1);
        const int lowest = Box(pile) ? Box(pile)->lowest : kNone;
        // A selected pile counts as one stop, and going below the lowest enabled card or past the
        // top leaves the pile.
        if (pile != selection_.selectedPile && card != kNone && target >= lowest &&
            target < CardCount(pile)) {
            for (std::size_t i = 0; i < spots_.size(); ++i) {
                if (spots_[i].pile == pile && spots_[i].card == target) {
                    // Set directly, since PileToSpot would choose by distance and not by card
                    // index.
                    current_ = static_cast<int>(i);
                    reference_ = VisibleTopLeft(current_);
                    return true;
                }
            }
        }
    }
    if (fan > engine::kFanDown) {  // no direction the definition format knows
        return false;
    }
    const Lines& main = across ? rows_ : columns_;
    const Lines& other = across ? columns_ : rows_;
    // The pile may be missing from these lines when another box shares its edge; only then do the
    // steps below run.
    if (LineStep(main, pile, forward)) {
        return true;
    }
    const auto place = Locate(other, pile);
    if (!place) {
        return false;
    }
    const std::size_t i = place->first;
    // For Right the crossing lines are columns, so the neighbour is the next column; for Left it
    // is the one before.
    const bool hasNeighbour = forward ? i + 1 < other.size() : i > 0;
    if (hasNeighbour) {
        const auto& line = other[forward ? i + 1 : i - 1];
        int best = kFarAway;
        int chosen = -1;
        for (const std::uint16_t p : line) {
            const RECT& r = boxes_[p]->rect;
            const int d = Distance(POINT{r.left, r.top}, reference_);
            if (d < best) {
                best = d;
                chosen = p;
            }
        }
        if (chosen < 0) {
            return false;
        }
        // The reference point must still be the old one here, and moves to the new spot
        // afterwards.
        PileToSpot(static_cast<std::uint16_t>(chosen));
        reference_ = VisibleTopLeft(current_);
        return true;
    }
    // At the outermost line, fall back on earlier piles of the same line, as the card-wise move
    // does.
    const auto& line = other[i];
    for (std::size_t k = place->second; k-- > 0;) {
        if (LineStep(main, line[k], forward)) {
            return true;
        }
    }
    return false;
}

// All four direction keys follow the algorithm of the last keyboard Rebuild, so they read the
// lines as built. False means that the cursor has not moved.
bool KeyboardNavigator::MoveLeft() {
    return algorithm_ == NavigationAlgorithm::kCardWise ? CardWiseMove(Direction::kLeft)
                                                        : PileWiseMove(Direction::kLeft);
}
bool KeyboardNavigator::MoveRight() {
    return algorithm_ == NavigationAlgorithm::kCardWise ? CardWiseMove(Direction::kRight)
                                                        : PileWiseMove(Direction::kRight);
}
bool KeyboardNavigator::MoveUp() {
    return algorithm_ == NavigationAlgorithm::kCardWise ? CardWiseMove(Direction::kUp)
                                                        : PileWiseMove(Direction::kUp);
}
bool KeyboardNavigator::MoveDown() {
    return algorithm_ == NavigationAlgorithm::kCardWise ? CardWiseMove(Direction::kDown)
                                                        : PileWiseMove(Direction::kDown);
}

void KeyboardNavigator::DrawCursor(HDC dc, bool darkFelt) const {
    if (current_ < 0 || current_ >= static_cast<int>(spots_.size())) {
        return;
    }
    // Computed afresh from the current rectangles, so a spot moved since the last Rebuild gets its
    // frame in the right place.
    const RECT r = VisiblePart(current_);
    const auto frame = [&](int width, COLORREF colour) {
        HPEN pen = CreatePen(PS_SOLID, width, colour);
        HGDIOBJ previous = SelectObject(dc, pen);
        MoveToEx(dc, r.left, r.top, nullptr);
        LineTo(dc, r.right, r.top);
        LineTo(dc, r.right, r.bottom);
        LineTo(dc, r.left, r.bottom);
        LineTo(dc, r.left, r.top);
        // The old pen goes back first, because a pen must not be deleted while it is selected into
        // a device context.
        SelectObject(dc, previous);
        DeleteObject(pen);
    };
    if (darkFelt) {
        frame(4, kCursorOutlineColor);  // the blue line below then leaves a pixel on each side
    }
    // Drawn last to lie over the wider outline. A COLORREF holds blue in its third byte, so
    // 0xFF0000 is blue and not red.
    frame(2, kCursorColor);
}

}  // namespace field
