// Stylus play in both modes and the magnified pile view that follows the stylus and the cursor.
#include <algorithm>
#include <cstdlib>

#include "engine/solitaire_game.h"
#include "field/game_field.h"

namespace field {

namespace {

// Stylus positions come as two unsigned 16-bit halves; while the field holds the stylus a point
// left of or above it is a small negative number, not 65535.
POINT SignedPoint(const CePoint& point) {
    return POINT{static_cast<SHORT>(point.x & 0xFFFF), static_cast<SHORT>(point.y & 0xFFFF)};
}

}  // namespace

// --- Advanced pile view -----------------------------------------------------------------------

bool GameField::ExpandPile(std::uint16_t pile) {
    if (lens_) {
        return true;
    }
    if (pile >= layout_.piles.size()) {
        return false;
    }
    const PileView& view = layout_.piles[pile];
    const int n = view.Count();
    if (view.fanDirection != kFanDown || n < 5) {
        return false;
    }
    const PileGeometry g = Geometry(pile);
    const int full = layout_.fanDown;
    // A pile with less room than one full step would need negative gaps: it stays closed.
    if (g.dy >= full || (n - 1) * g.dy < full) {
        return false;
    }
    lens_ = BuildLens(n, g.left, g.top, g.dy, full, layout_.cardWidth, layout_.cardHeight);
    lensOff_ = false;
    expandedPile_ = pile;
    return true;
}

int GameField::LensHit(POINT point) const {
    return lens_ ? lens_->Hit(point) : -1;
}

bool GameField::CollapseExpandedPile() {
    if (!lens_) {
        return false;
    }
    lens_.reset();
    lensOff_ = true;
    expandedPile_ = kNone;
    lensFocus_ = kNone;
    return true;
}

void GameField::LensFollowCursor() {
    if (!navigator_.HasLines()) {
        CollapseExpandedPile();
        return;
    }
    const auto [pile, card] = navigator_.CurrentSpot();
    const bool stays = lens_ && expandedPile_ == pile;
    if (lens_ && !stays) {
        CollapseExpandedPile();
    }
    expandedPile_ = pile;
    lensFocus_ = card;
    if (!stays) {
        navigator_.frozen = false;
        lensOff_ = true;
        ExpandPile(pile);
    }
    if (navigator_.frozen) {
        navigator_.updateFrozenSpots = true;
    }
}

// --- Pointer play -----------------------------------------------------------------------------

void GameField::OnLButtonDown(UINT, CePoint point, bool& handled) {
    const POINT p = SignedPoint(point);
    if (p.x < client_.left || p.x >= client_.right || p.y < client_.top || p.y >= client_.bottom) {
        return;
    }
    bool taken = false;
    if (playMode_ == kPlayTapping) {
        taken = TapPress(p);
    } else if (playMode_ == kPlayDragAndDrop) {
        ClearSelection();
        taken = DragPress(p);
    }
    if (taken) {
        handled = true;
        pointerTracked_ = true;
    }
}

void GameField::OnMouseMove(UINT, CePoint point, bool&) {
    const POINT p = SignedPoint(point);
    if (!pointerTracked_) {
        return;
    }
    if (playMode_ == kPlayTapping) {
        TapMove(p);
    } else if (playMode_ == kPlayDragAndDrop) {
        DragMove(p);
    }
}

void GameField::OnLButtonUp(UINT, CePoint point, bool& handled) {
    const POINT p = SignedPoint(point);
    if (!pointerTracked_) {
        return;
    }
    bool done = false;
    if (playMode_ == kPlayTapping) {
        done = TapRelease();
    } else if (playMode_ == kPlayDragAndDrop) {
        done = DragRelease(p);
    }
    if (done) {
        handled = true;
        pointerTracked_ = false;
    }
}

bool GameField::PickUpOk(std::uint16_t pile, std::uint16_t card) const {
    const std::uint16_t id = CardId(pile, card);
    return game_ && id != kNone && game_->CanPickUp(id);
}

void GameField::AfterMove() {
    std::vector<engine::ChangeRecord> changes;
    if (game_) {
        game_->RunAutomaticEvents(changes);
    }
    if (!changes.empty()) {
        ReplayChanges(changes);
    }
    if (hwnd_) {
        ::SendMessageW(GetParent(), UM_CHECKGAMEEND, 0, 0);
    }
}

bool GameField::RunTap(std::uint16_t pile) {
    std::vector<engine::ChangeRecord> changes;
    if (!game_ || !game_->RunTapEvent(pile, changes)) {
        return false;
    }
    ClearSelection();
    ReplayChanges(changes);
    return true;
}

bool GameField::DragPress(POINT p) {
    const std::optional<HitResult> hit = navigator_.HitTest(p);
    if (!hit) {
        return false;
    }
    SetCapture();
    pressPoint_ = p;
    dragging_ = false;
    selection_.pressedPile = hit->pile;
    selection_.pressedCard = hit->card;
    pressedSpot_ = hit->rect;
    if (hit->card == kNone) {
        return true;
    }
    dragRefused_ = false;
    expandedPile_ = hit->pile;
    lensFocus_ = hit->card;
    selection_.pressedCardId = CardId(hit->pile, hit->card);
    lensOff_ = true;
    if (Settings().advPileView && ExpandPile(hit->pile)) {
        const int focus = LensHit(p);
        lensFocus_ = focus >= 0 ? static_cast<std::uint16_t>(focus) : hit->card;
        Redraw();
    }
    return true;
}

void GameField::FollowStylusInDragMode(POINT p) {
    const int hit = LensHit(p);
    if (hit < 0) {
        selection_.pressedPile = kNone;
        selection_.pressedCard = kNone;
        CollapseExpandedPile();
        Redraw();
        return;
    }
    if (hit == lensFocus_) {
        return;
    }
    pressPoint_ = p;
    dragRefused_ = false;
    lensFocus_ = static_cast<std::uint16_t>(hit);
    selection_.pressedCard = lensFocus_;
    selection_.pressedCardId = CardId(expandedPile_, lensFocus_);
    DrawPile(expandedPile_);
    if (HDC dc = GetDC()) {
        Present(dc);
        ReleaseDC(dc);
    }
    if (const std::optional<HitResult> again = navigator_.HitTest(p)) {
        selection_.pressedPile = again->pile;
        selection_.pressedCard = again->card;
        pressedSpot_ = again->rect;
    }
}

void GameField::DragMove(POINT p) {
    if (!dragging_) {
        if (selection_.pressedCard == kNone || dragRefused_) {
            return;
        }
        const int dx = std::abs(p.x - pressPoint_.x);
        bool start;
        if (!lens_) {
            start = dx > kDragThreshold || std::abs(p.y - pressPoint_.y) > kDragThreshold;
        } else {
            const int t = 2 * ScaleLength(3, dpiY_);
            start = dx > t || (lensFocus_ == 0 && pressPoint_.y - p.y > t) ||
                    (lensFocus_ + 1 == lens_->count && p.y - pressPoint_.y > t);
            if (!start) {
                FollowStylusInDragMode(p);
                return;
            }
        }
        if (!start) {
            return;
        }
        StartDrag(p);
        return;
    }
    const POINT next{p.x + dragOffset_.x, p.y + dragOffset_.y};
    if (next.x == dragPosition_.x && next.y == dragPosition_.y) {
        return;
    }
    savedBackground_->Put(backDc_, dragPosition_.x, dragPosition_.y);
    dragPosition_ = next;
    dragCorner_ = POINT{next.x + dragImage_->Width(), next.y + dragImage_->Height()};
    savedBackground_->Capture(backDc_, next.x, next.y);
    dragImage_->Draw(backDc_, next.x, next.y, images_ ? images_->TransparentColor() : 0, false);
    if (HDC dc = GetDC()) {
        Present(dc);
        ReleaseDC(dc);
    }
}

void GameField::StartDrag(POINT p) {
    const bool wasExpanded = CollapseExpandedPile();
    const std::uint16_t pile = selection_.pressedPile;
    const std::uint16_t card = selection_.pressedCard;
    if (!game_ || !game_->CanPickUp(selection_.pressedCardId) || pile >= layout_.piles.size() ||
        card >= layout_.piles[pile].Count()) {
        dragRefused_ = true;
        selection_.pressedPile = kNone;
        selection_.pressedCard = kNone;
        if (wasExpanded) {
            Redraw();
        }
        return;
    }
    PileView& view = layout_.piles[pile];
    POINT firstCard{};
    dragImage_ = MakeBlockImage(pile, card, view.Count() - card, backDc_, firstCard);
    if (!dragImage_) {
        return;
    }
    liftedCards_.assign(view.cards.begin() + card, view.cards.end());
    view.cards.resize(card);
    renderNeeded_ = true;
    Render(false);
    if (Settings().showTimer) {
        DrawTimerText();
    }
    dragOffset_ = POINT{pressedSpot_.left - firstCard.x - pressPoint_.x,
                        pressedSpot_.top - firstCard.y - pressPoint_.y};
    savedBackground_ = std::make_unique<MemoryImage>();
    savedBackground_->Create(backDc_, dragImage_->Width(), dragImage_->Height());
    dragPosition_ = POINT{p.x + dragOffset_.x, p.y + dragOffset_.y};
    dragCorner_ =
        POINT{dragPosition_.x + dragImage_->Width(), dragPosition_.y + dragImage_->Height()};
    savedBackground_->Capture(backDc_, dragPosition_.x, dragPosition_.y);
    dragImage_->Draw(backDc_, dragPosition_.x, dragPosition_.y,
                     images_ ? images_->TransparentColor() : 0, false);
    if (HDC dc = GetDC()) {
        Present(dc);
        ReleaseDC(dc);
    }
    dragging_ = true;
}

bool GameField::DragRelease(POINT p) {
    if (CollapseExpandedPile()) {
        Redraw();
    }
    dragRefused_ = false;
    lensOff_ = true;
    ReleaseCapture();
    bool moved = false;
    if (dragging_) {
        const std::uint16_t source = selection_.pressedPile;
        PileView& view = layout_.piles[source];
        view.cards.insert(view.cards.end(), liftedCards_.begin(), liftedCards_.end());
        const int lifted = static_cast<int>(liftedCards_.size());
        liftedCards_.clear();
        const POINT drop{dragPosition_.x + layout_.cardWidth / 2,
                         dragPosition_.y + layout_.cardHeight / 2};
        // The picture of the dragged cards goes first, so no render of the move shows it.
        dragImage_.reset();
        savedBackground_.reset();
        dragging_ = false;
        std::vector<engine::ChangeRecord> changes;
        const std::optional<HitResult> hit = navigator_.HitTest(drop);
        if (hit && hit->pile != source && game_ &&
            game_->TryMove(selection_.pressedCardId, hit->pile, changes)) {
            MoveCardViews(layout_.piles, source, view.Count() - lifted, lifted, hit->pile,
                          layout_.piles[hit->pile].Count());
            Redraw();
            ReplayChanges(changes);
            moved = true;
        }
        Redraw();
    } else {
        const std::optional<HitResult> hit = navigator_.HitTest(p);
        if (hit && hit->pile == selection_.pressedPile && hit->card == selection_.pressedCard) {
            moved = RunTap(hit->pile);
        }
    }
    if (moved) {
        AfterMove();
    }
    return true;
}

bool GameField::TapSelect(const HitResult& hit, POINT p) {
    selection_.pressedPile = hit.pile;
    selection_.pressedCard = hit.card;
    selection_.pressedCardId = CardId(hit.pile, hit.card);
    expandedPile_ = hit.pile;
    lensFocus_ = hit.card;
    lensOff_ = true;
    if (Settings().advPileView && ExpandPile(hit.pile)) {
        SetCapture();
        const int focus = LensHit(p);
        lensFocus_ = focus >= 0 ? static_cast<std::uint16_t>(focus) : hit.card;
        Select(expandedPile_, lensFocus_);
        Redraw();
        return true;
    }
    if (PickUpOk(hit.pile, hit.card)) {
        Select(hit.pile, hit.card);
        Redraw();
        selectionTime_ = WallSeconds();
        return true;
    }
    return false;
}

bool GameField::TapPress(POINT p) {
    const std::optional<HitResult> hit = navigator_.HitTest(p);
    if (!hit) {
        ClearSelection();
        Redraw();
        return false;
    }
    bool moved = false;
    const std::uint32_t selectedPile = selection_.selectedPile;
    const std::uint32_t selectedCard = selection_.selectedCard;
    if (selectedPile == kNone) {
        if (hit->card == kNone || !TapSelect(*hit, p)) {
            moved = RunTap(hit->pile);
        }
    } else if (hit->pile == selectedPile && hit->card == selectedCard) {
        if (WallSeconds() - selectionTime_ < kSecondTapSeconds && RunTap(hit->pile)) {
            moved = true;
        } else {
            ClearSelection();
            Redraw();
        }
    } else if (hit->pile == selectedPile) {
        if (hit->card == kNone || !TapSelect(*hit, p)) {
            ClearSelection();
            Redraw();
        }
    } else {
        std::vector<engine::ChangeRecord> changes;
        const std::uint16_t id = CardId(selectedPile, selectedCard);
        if (game_ && id != kNone && game_->TryMove(id, hit->pile, changes)) {
            ClearSelection();
            const int n = layout_.piles[selectedPile].Count() - static_cast<int>(selectedCard);
            AnimateMove(static_cast<std::uint16_t>(selectedPile), static_cast<int>(selectedCard), n,
                        hit->pile, layout_.piles[hit->pile].Count());
            ReplayChanges(changes);
            moved = true;
        } else if (hit->card == kNone || !TapSelect(*hit, p)) {
            moved = RunTap(hit->pile);
            if (!moved) {
                ClearSelection();
                Redraw();
            }
        }
    }
    if (moved) {
        AfterMove();
    }
    return true;
}

void GameField::TapMove(POINT p) {
    if (!lens_) {
        return;
    }
    const int hit = LensHit(p);
    if (hit < 0 || hit == lensFocus_) {
        return;
    }
    lensFocus_ = static_cast<std::uint16_t>(hit);
    Select(expandedPile_, lensFocus_);
    DrawPile(expandedPile_);
    if (HDC dc = GetDC()) {
        Present(dc);
        ReleaseDC(dc);
    }
}

bool GameField::TapRelease() {
    if (!lens_) {
        return true;
    }
    const std::uint16_t pile = expandedPile_;
    const std::uint16_t focus = lensFocus_;
    CollapseExpandedPile();
    ReleaseCapture();
    if (PickUpOk(pile, focus)) {
        selectionTime_ = WallSeconds();
    } else {
        ClearSelection();
    }
    Redraw();
    return true;
}

}  // namespace field
