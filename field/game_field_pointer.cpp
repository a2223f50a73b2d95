// Stylus play in both modes and the magnified pile view that follows the stylus and the cursor.
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/solitaire_game.h"
#include "field/game_field.h"

namespace field {

namespace {

// Stylus positions come as two unsigned 16-bit halves; while the field holds the stylus a point
// left of or above it is a small negative number, not 65535.
POINT SignedPoint(const CePoint& point) {
    // The mask keeps the low 16 bits and the cast makes values from 0x8000 up negative, so 65533
    // becomes -3.
    return POINT{static_cast<SHORT>(point.x & 0xFFFF), static_cast<SHORT>(point.y & 0xFFFF)};
}

}  // namespace

// --- Advanced pile view -----------------------------------------------------------------------

bool GameField::ExpandPile(std::uint16_t pile) {
    // An open lens answers true whatever pile is asked for and stays on its own pile. A caller
    // that wants another pile has to collapse first, as LensFollowCursor does.
    if (lens_) {
        return true;
    }
    if (pile >= layout_.piles.size()) {
        return false;
    }
    const PileView& view = layout_.piles[pile];
    const int n = view.Count();
    if (view.fanDirection != engine::kFanDown || n < 5) {
        return false;
    }
    const PileGeometry g = Geometry(pile);
    // The lens opens only on a squeezed pile. With a full step of 20 and ten cards, a step of 20
    // has nothing to magnify, a step of 2 gives 9 * 2 = 18 and is refused, and a step of 3 gives
    // 27 and opens.
    const int full = layout_.fanDown;
    // A pile with less room than one full step would need negative gaps: it stays closed.
    if (g.dy >= full || (n - 1) * g.dy < full) {
        return false;
    }
    lens_ = BuildLens(n, g.left, g.top, g.dy, full, layout_.cardWidth, layout_.cardHeight);
    lensOff_ = false;
    // lensFocus_ is left alone here; the callers set it, because only they know which card the
    // stylus or the cursor is on.
    expandedPile_ = pile;
    return true;
}

int GameField::LensHit(POINT point) const {
    return lens_ ? lens_->Hit(point) : -1;
}

// Nothing is painted here: the result tells the caller whether a lens was closed, and the repaint
// is the caller's. Without a lens expandedPile_ and lensFocus_ keep their values, which a press
// may have set.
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
    // The lens survives a cursor step inside its own pile. For another pile it is closed first,
    // since ExpandPile would otherwise keep the old one, and the two fields are written after that
    // because the collapse resets them.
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
    // A pile just switched to has been unfrozen above, so this is reached with frozen set only
    // while the cursor stays in the expanded pile.
    if (navigator_.frozen) {
        navigator_.updateFrozenSpots = true;
    }
}

// --- Pointer play -----------------------------------------------------------------------------

void GameField::OnLButtonDown(UINT, CePoint point, bool& handled) {
    const POINT p = SignedPoint(point);
    // The right and bottom edges are exclusive, as in any RECT. A press outside returns with
    // handled untouched and no tracking.
    if (p.x < client_.left || p.x >= client_.right || p.y < client_.top || p.y >= client_.bottom) {
        return;
    }
    bool taken = false;
    if (playMode_ == records::kPlayTapping) {
        taken = TapPress(p);
    } else if (playMode_ == records::kPlayDragAndDrop) {
        ClearSelection();
        taken = DragPress(p);
    }
    if (taken) {
        handled = true;
        // Moves and releases are ignored until a press sets this flag, so a stylus that came down
        // elsewhere cannot end or start anything here.
        pointerTracked_ = true;
    }
}

void GameField::OnMouseMove(UINT, CePoint point, bool&) {
    const POINT p = SignedPoint(point);
    if (!pointerTracked_) {
        return;
    }
    if (playMode_ == records::kPlayTapping) {
        TapMove(p);
    } else if (playMode_ == records::kPlayDragAndDrop) {
        DragMove(p);
    }
}

void GameField::OnLButtonUp(UINT, CePoint point, bool& handled) {
    const POINT p = SignedPoint(point);
    if (!pointerTracked_) {
        return;
    }
    bool done = false;
    if (playMode_ == records::kPlayTapping) {
        done = TapRelease();
    } else if (playMode_ == records::kPlayDragAndDrop) {
        done = DragRelease(p);
    }
    if (done) {
        handled = true;
        pointerTracked_ = false;
    }
}

bool GameField::PickUpOk(std::uint16_t pile, std::uint16_t card) const {
    // CardId gives kNone for a place outside the piles, so an empty spot is refused without asking
    // the engine.
    const std::uint16_t id = CardId(pile, card);
    return game_ && id != kNone && game_->CanPickUp(id);
}

bool GameField::PlayMove(std::uint32_t pile, std::uint32_t card, std::uint16_t destination,
                         MoveShow show) {
    const std::uint16_t id = CardId(pile, card);
    std::vector<engine::ChangeRecord> changes;
    // TryMove stands last because it changes the game: every reason the field has to refuse must
    // be tested before it. A found id also proves that pile is a valid index, which makes the
    // narrowing below harmless.
    if (!game_ || id == kNone || destination >= layout_.piles.size() || destination == pile ||
        !game_->TryMove(id, destination, changes)) {
        return false;
    }
    // pile and card are copies, so clearing the selection they may have come from does not disturb
    // the move.
    ClearSelection();
    navigator_.ClearLines();
    const auto source = static_cast<std::uint16_t>(pile);
    const int start = static_cast<int>(card);
    // The engine has already moved the cards but the field's piles have not, so both counts are
    // those from before the move. Card 4 of a seven-card source gives n = 3, and a destination of
    // two cards gives at = 2, so the block lands at 2 to 4.
    const int n = layout_.piles[source].Count() - start;
    const int at = layout_.piles[destination].Count();
    if (show == MoveShow::kFly) {
        AnimateMove(source, start, n, destination, at);
    } else {
        MoveCardViews(layout_.piles, source, start, n, destination, at);
        Redraw();
    }
    // The block has to be in its new pile before this: the records tell what the destination's
    // event changed after the move.
    ReplayChanges(changes);
    FinishAction();
    return true;
}

bool GameField::PlayTap(std::uint16_t pile) {
    std::vector<engine::ChangeRecord> changes;
    // When the event does nothing the selection and the navigator's lines stay as they were;
    // TapPress relies on the false to choose its next attempt.
    if (!game_ || !game_->RunTapEvent(pile, changes)) {
        return false;
    }
    ClearSelection();
    navigator_.ClearLines();
    ReplayChanges(changes);
    FinishAction();
    return true;
}

// Compares card counts alone, not which cards lie there or which side is up. game_ must not be
// null.
bool GameField::ShowsTheGame() const {
    if (layout_.piles.size() != game_->PileCount()) {
        return false;
    }
    for (std::uint16_t p = 0; p < layout_.piles.size(); ++p) {
        if (layout_.piles[p].Count() != game_->Pile(p).count) {
            return false;
        }
    }
    return true;
}

void GameField::FinishAction() {
    std::vector<engine::ChangeRecord> changes;
    // game_ is used untested because PlayMove and PlayTap have both checked it before they come
    // here.
    game_->RunAutomaticEvents(changes);
    // An empty list is not replayed, as ReplaySteps would still repaint the field when animation
    // is off.
    if (!changes.empty()) {
        ReplayChanges(changes);
    }
    // The replay of the engine's own changes cannot leave the picture behind the game.
    assert(ShowsTheGame());
    // SendMessageW returns only after the parent has dealt with the message, so the end check is
    // over before the move or tap returns to its caller.
    if (hwnd_) {
        ::SendMessageW(GetParent(), UM_CHECKGAMEEND, 0, 0);
    }
}

bool GameField::DragPress(POINT p) {
    const std::optional<HitResult> hit = navigator_.HitTest(p);
    if (!hit) {
        return false;
    }
    // With the capture, moves and the release still arrive when the stylus leaves the window.
    SetCapture();
    drag_.press = p;
    drag_.dragging = false;
    selection_.pressedPile = hit->pile;
    selection_.pressedCard = hit->card;
    drag_.pressedSpot = hit->rect;
    // An empty spot is still tracked: pressedCard is kNone, so DragMove never lifts anything, but
    // a release on the same spot runs the pile's tap event.
    if (hit->card == kNone) {
        return true;
    }
    drag_.refused = false;
    expandedPile_ = hit->pile;
    lensFocus_ = hit->card;
    selection_.pressedCardId = CardId(hit->pile, hit->card);
    lensOff_ = true;
    if (Settings().advPileView && ExpandPile(hit->pile)) {
        // The lens spreads the cards, so another card than the one hit before may now be under the
        // stylus. The earlier hit serves when the point misses the lens.
        const int focus = LensHit(p);
        lensFocus_ = focus >= 0 ? static_cast<std::uint16_t>(focus) : hit->card;
        Redraw();
    }
    return true;
}

void GameField::FollowStylusInDragMode(POINT p) {
    const int hit = LensHit(p);
    // Sliding off the lens gives up the press: with pressedCard at kNone no drag can start until
    // the stylus comes down again.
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
    // The start distances in DragMove count from here, so the way already slid through other cards
    // does not start a drag.
    drag_.press = p;
    drag_.refused = false;
    lensFocus_ = static_cast<std::uint16_t>(hit);
    selection_.pressedCard = lensFocus_;
    selection_.pressedCardId = CardId(expandedPile_, lensFocus_);
    DrawPile(expandedPile_);
    if (HDC dc = GetDC()) {
        Present(dc);
        ReleaseDC(dc);
    }
    // The spot is looked up again after the repaint because StartDrag measures the grip of the
    // stylus from pressedSpot.
    if (const std::optional<HitResult> again = navigator_.HitTest(p)) {
        selection_.pressedPile = again->pile;
        selection_.pressedCard = again->card;
        drag_.pressedSpot = again->rect;
    }
}

void GameField::DragMove(POINT p) {
    if (!drag_.dragging) {
        if (selection_.pressedCard == kNone || drag_.refused) {
            return;
        }
        const int dx = std::abs(p.x - drag_.press.x);
        bool start;
        if (!lens_) {
            start = dx > kDragThreshold || std::abs(p.y - drag_.press.y) > kDragThreshold;
        } else {
            // In an open lens, vertical movement chooses a card, so a drag starts only sideways,
            // upwards from the first card or downwards from the last. When ScaleLength gives 3, t
            // is 6 and the seventh pixel starts it; other moves go to FollowStylusInDragMode.
            const int t = 2 * ScaleLength(3, dpiY_);
            start = dx > t || (lensFocus_ == 0 && drag_.press.y - p.y > t) ||
                    (lensFocus_ + 1 == lens_->count && p.y - drag_.press.y > t);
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
    const POINT next{p.x + drag_.offset.x, p.y + drag_.offset.y};
    if (next.x == drag_.position.x && next.y == drag_.position.y) {
        return;
    }
    // The order matters: the old place is restored before the new one is captured. The other way
    // round, overlapping places would save a piece of the dragged picture and leave a trail.
    drag_.background->Put(BackBuffer(), drag_.position.x, drag_.position.y);
    drag_.position = next;
    drag_.background->Capture(BackBuffer(), next.x, next.y);
    drag_.image->Draw(BackBuffer(), next.x, next.y, images_ ? images_->TransparentColor() : 0,
                      false);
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
        // This stops DragMove from trying again at each further move of the same press;
        // DragRelease lifts it.
        drag_.refused = true;
        selection_.pressedPile = kNone;
        selection_.pressedCard = kNone;
        if (wasExpanded) {
            Redraw();
        }
        return;
    }
    PileView& view = layout_.piles[pile];
    POINT firstCard{};
    // The picture is made while the pile still holds the cards, since MakeBlockImage reads them
    // from there.
    drag_.image = MakeBlockImage(pile, card, view.Count() - card, BackBuffer(), firstCard);
    if (!drag_.image) {
        return;
    }
    // From here until DragRelease the field's pile is shorter than the engine's. Grabbing card 4
    // of seven lifts cards 4 to 6 and leaves four.
    drag_.lifted.assign(view.cards.begin() + card, view.cards.end());
    view.cards.resize(card);
    // The field is drawn without the lifted cards before the background is captured, so what is
    // put back during the drag does not show them in their old place.
    renderNeeded_ = true;
    Render(false);
    if (Settings().showTimer) {
        DrawTimerText();
    }
    // The offset keeps the grabbed card still under the stylus. With the spot at 100, a press at
    // 110 and firstCard.x at 0 it is -10, so a stylus at 115 puts the image at 105. In a pile
    // fanned left, firstCard.x may be 40, and the offset becomes -50.
    drag_.offset = POINT{drag_.pressedSpot.left - firstCard.x - drag_.press.x,
                         drag_.pressedSpot.top - firstCard.y - drag_.press.y};
    drag_.background = std::make_unique<MemoryImage>();
    drag_.background->Create(BackBuffer(), drag_.image->Width(), drag_.image->Height());
    drag_.position = POINT{p.x + drag_.offset.x, p.y + drag_.offset.y};
    drag_.background->Capture(BackBuffer(), drag_.position.x, drag_.position.y);
    drag_.image->Draw(BackBuffer(), drag_.position.x, drag_.position.y,
                      images_ ? images_->TransparentColor() : 0, false);
    if (HDC dc = GetDC()) {
        Present(dc);
        ReleaseDC(dc);
    }
    // Set last, because DragMove uses image and background without a test once this is true.
    drag_.dragging = true;
}

bool GameField::DragRelease(POINT p) {
    if (CollapseExpandedPile()) {
        Redraw();
    }
    drag_.refused = false;
    lensOff_ = true;
    ReleaseCapture();
    if (drag_.dragging) {
        const std::uint16_t source = selection_.pressedPile;
        PileView& view = layout_.piles[source];
        // The engine knows nothing of the lift, so the cards go back before the move is tried. The
        // shortened count is the index of the first lifted card, just what PlayMove needs, and
        // after a refusal the repaint shows the pile whole again.
        const int start = view.Count();
        view.cards.insert(view.cards.end(), drag_.lifted.begin(), drag_.lifted.end());
        // The middle of a card laid at the image's top left corner picks the destination, not the
        // stylus point.
        const POINT drop{drag_.position.x + layout_.cardWidth / 2,
                         drag_.position.y + layout_.cardHeight / 2};
        // The picture of the dragged cards goes first, so no render of the move shows it.
        drag_.Drop();
        const std::optional<HitResult> hit = navigator_.HitTest(drop);
        if (!hit ||
            !PlayMove(source, static_cast<std::uint32_t>(start), hit->pile, MoveShow::kPutDown)) {
            Redraw();
        }
    } else {
        const std::optional<HitResult> hit = navigator_.HitTest(p);
        // A release counts as a tap only on the spot that was pressed. A refused drag or a slide
        // off the lens has set the pressed pile to kNone and so does not match.
        if (hit && hit->pile == selection_.pressedPile && hit->card == selection_.pressedCard) {
            PlayTap(hit->pile);
        }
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
        // Under the lens a card is selected even if it cannot be picked up, as the stylus may
        // slide on; TapRelease judges the final one. Without a lens the test comes at once, below.
        Select(expandedPile_, lensFocus_);
        Redraw();
        return true;
    }
    if (PickUpOk(hit.pile, hit.card)) {
        SelectForTap(hit.pile, hit.card);
        Redraw();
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
    // Copied first, since the calls below change the selection. What follows depends on whether
    // nothing, this very card, another card of this pile or a card of another pile was selected.
    const std::uint32_t selectedPile = selection_.selectedPile;
    const std::uint32_t selectedCard = selection_.selectedCard;
    if (selectedPile == kNone) {
        if (hit->card == kNone || !TapSelect(*hit, p)) {
            PlayTap(hit->pile);
        }
    } else if (hit->pile == selectedPile && hit->card == selectedCard) {
        // A tap on the selected card that comes too late, or whose pile has no event to run, just
        // deselects it.
        if (!SecondTapInTime() || !PlayTap(hit->pile)) {
            ClearSelection();
            Redraw();
        }
    } else if (hit->pile == selectedPile) {
        if (hit->card == kNone || !TapSelect(*hit, p)) {
            ClearSelection();
            Redraw();
        }
    } else if (!PlayMove(selectedPile, selectedCard, hit->pile, MoveShow::kFly) &&
               (hit->card == kNone || !TapSelect(*hit, p)) && !PlayTap(hit->pile)) {
        // For another pile the attempts run in order until one succeeds: move the selected card
        // there, select the tapped card, run the pile's tap event. Only when all fail is the
        // selection dropped.
        ClearSelection();
        Redraw();
    }
    return true;
}

void GameField::TapMove(POINT p) {
    if (!lens_) {
        return;
    }
    const int hit = LensHit(p);
    // Off the lens the last focus is kept, unlike in drag play, where leaving the lens closes it.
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
    // Both are copied because the collapse resets them.
    const std::uint16_t pile = expandedPile_;
    const std::uint16_t focus = lensFocus_;
    CollapseExpandedPile();
    ReleaseCapture();
    if (PickUpOk(pile, focus)) {
        // The time allowed for a second tap runs from the release here, not from the press, so a
        // long slide through the lens does not use it up.
        tap_.selectedAt = WallSeconds();
    } else {
        ClearSelection();
    }
    Redraw();
    return true;
}

}  // namespace field
