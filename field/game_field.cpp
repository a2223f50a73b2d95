#include "field/game_field.h"

#include <algorithm>
#include <cstdlib>

#include "engine/solitaire_game.h"
#include "field/layout_loader.h"

namespace field {

namespace {

// Stylus positions come as two unsigned 16-bit halves; while the field holds the stylus a point
// left of or above it is a small negative number, not 65535.
POINT SignedPoint(const CePoint& point) {
    return POINT{static_cast<SHORT>(point.x & 0xFFFF), static_cast<SHORT>(point.y & 0xFFFF)};
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

GameField::GameField(FieldHost& host) : host_(host) {}

std::unique_ptr<GameField> GameField::Create(HWND parent, FieldHost& host) {
    std::unique_ptr<GameField> field(new GameField(host));
    RECT area{};
    ::GetClientRect(parent, &area);
    if (!field->CeWnd::Create(nullptr, parent, area, u"SolGameField",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN)) {
        return nullptr;
    }
    HDC dc = field->GetDC();
    field->dpiX_ = GetDeviceCaps(dc, LOGPIXELSX);
    field->dpiY_ = GetDeviceCaps(dc, LOGPIXELSY);
    field->ReleaseDC(dc);
    field->timerFont_ =
        CreateFontW(ScaleLength(16, field->dpiY_), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                    DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
    field->MakeBackBuffer();
    return field;
}

GameField::~GameField() {
    if (backDc_) {
        SelectObject(backDc_, backPrevious_);
        DeleteDC(backDc_);
    }
    if (backBitmap_) {
        DeleteObject(backBitmap_);
    }
    lens_.reset();
    paintOrder_.clear();
    images_.reset();
    layout_.piles.clear();
    dragImage_.reset();
    savedBackground_.reset();
    if (timerFont_) {
        DeleteObject(timerFont_);
    }
    // The window itself is destroyed by the framework's destructors.
}

LRESULT GameField::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT result = CeWnd::ProcessMessage(message, wParam, lParam, handled);
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return handled ? 1 : 0;
        default:
            return result;
    }
}

BOOL GameField::OnEraseBkgnd(HDC, bool& handled) {
    handled = true;  // the back buffer covers everything
    return 1;
}

// --- Set-up -----------------------------------------------------------------------------------

void GameField::SetGame(engine::SolitaireGame* game) {
    game_ = game;
    navigator_.SetGame(game);
}

void GameField::ApplyPlaySettings() {
    playMode_ = Settings().playMode;
    animation_ = Settings().animation != 0;
}

void GameField::AbandonDrag() {
    dragImage_.reset();
    savedBackground_.reset();
    liftedCards_.clear();
    dragging_ = false;
    pointerTracked_ = false;
}

void GameField::LoadLayout() {
    AbandonDrag();
    if (game_) {
        LoadPileViews(*game_, layout_);
    } else {
        layout_ = FieldLayout{};
    }
    renderNeeded_ = true;
}

bool GameField::LoadCardImages() {
    lens_.reset();
    paintOrder_.clear();
    const engine::CardMetrics& metrics = host_.CardMetrics();
    const bool large = layout_.sizeClass != 0;
    layout_.cardWidth = large ? metrics.largeCardWidth : metrics.smallCardWidth;
    layout_.cardHeight = large ? metrics.largeCardHeight : metrics.smallCardHeight;
    layout_.fanAcross = large ? metrics.largeFanStepAcross : metrics.smallFanStepAcross;
    layout_.fanDown = large ? metrics.largeFanStepDown : metrics.smallFanStepDown;
    const CardImageRequest request{large ? skins::CardSizeKind::Large : skins::CardSizeKind::Small,
                                   layout_.cardWidth, layout_.cardHeight};
    int across = layout_.fanAcross;
    int down = layout_.fanDown;
    std::unique_ptr<CardImageSet> loaded =
        ::LoadCardImages(request, {metrics.largeCardWidth, metrics.largeCardHeight}, backDc_,
                         across, down, host_.Skin(), host_.SkinShell());
    if (loaded) {
        images_ = std::move(loaded);
        layout_.fanAcross = across;
        layout_.fanDown = down;
    }
    paintOrder_ = BuildPaintOrder(layout_.piles);
    ClearSelection();
    lensOff_ = true;
    expandedPile_ = kNone;
    renderNeeded_ = true;
    return images_ != nullptr;
}

void GameField::SetPressed(std::uint16_t pile, std::uint16_t card) {
    selection_.pressedPile = pile;
    selection_.pressedCard = card;
    selection_.pressedCardId = CardId(pile, card);
}

void GameField::Select(std::uint32_t pile, std::uint32_t card) {
    selection_.selectedPile = pile;
    selection_.selectedCard = card;
    renderNeeded_ = true;
}

std::uint16_t GameField::CardId(std::uint32_t pile, std::uint32_t card) const {
    if (pile >= layout_.piles.size() || card >= layout_.piles[pile].cards.size()) {
        return kNone;
    }
    return layout_.piles[pile].cards[card].id;
}

PileGeometry GameField::Geometry(std::uint16_t pile) const {
    if (pile >= layout_.piles.size()) {
        return {};
    }
    return ComputePileGeometry(layout_.piles[pile], layout_, clientWidth_, clientHeight_);
}

std::int64_t GameField::WallSeconds() const {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME file{};
    SystemTimeToFileTime(&now, &file);
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10000000u);
}

// --- Painting ---------------------------------------------------------------------------------

void GameField::MakeBackBuffer() {
    if (backDc_) {
        SelectObject(backDc_, backPrevious_);
        DeleteDC(backDc_);
        backDc_ = nullptr;
    }
    if (backBitmap_) {
        DeleteObject(backBitmap_);
        backBitmap_ = nullptr;
    }
    GetClientRect(&client_);
    clientWidth_ = client_.right - client_.left;
    clientHeight_ = client_.bottom - client_.top;
    HDC dc = GetDC();
    backDc_ = CreateCompatibleDC(dc);
    backBitmap_ = CreateCompatibleBitmap(dc, std::max(clientWidth_, 1), std::max(clientHeight_, 1));
    backPrevious_ = SelectObject(backDc_, backBitmap_);
    ReleaseDC(dc);
    renderNeeded_ = true;
}

void GameField::Render(bool withTimer) {
    for (;;) {
        RECT now{};
        GetClientRect(&now);
        bool resized = false;
        if (!SameRect(now, client_)) {
            MakeBackBuffer();
            if (KeyboardMode()) {
                navigator_.ClearLines();
                CollapseExpandedPile();
                ClearSelection();
                resized = true;
            }
        }
        if (renderNeeded_) {
            HBRUSH background = CreateSolidBrush(Settings().bgColor);
            const RECT all{0, 0, clientWidth_, clientHeight_};
            FillRect(backDc_, &all, background);
            DeleteObject(background);
            if (KeyboardMode() && Settings().advPileView) {
                LensFollowCursor();
            }
            if (!navigator_.frozen) {
                navigator_.Clear();
            }
            for (const std::uint16_t pile : paintOrder_) {
                DrawPile(pile);
            }
            navigator_.updateFrozenSpots = false;
            if (KeyboardMode() && navigator_.HasLines()) {
                navigator_.DrawCursor(backDc_);
            }
            renderNeeded_ = false;
        }
        if (withTimer && Settings().showTimer) {
            DrawTimerText();
            if (dragImage_ && images_) {
                dragImage_->Draw(backDc_, dragPosition_.x, dragPosition_.y,
                                 images_->TransparentColor(), false);
            }
        }
        if (!resized) {
            return;
        }
        navigator_.Rebuild(true, false, true,
                           static_cast<NavigationAlgorithm>(Settings().keyboardNavAlg != 0));
        renderNeeded_ = true;
    }
}

void GameField::DrawTimerText() {
    const app::Preferences& settings = Settings();
    const std::u16string text =
        ElapsedText(host_.ElapsedSeconds(), settings.timedGame != 0, settings.timeLimit);
    RECT box = TimerBox(RECT{0, 0, clientWidth_, clientHeight_}, dpiX_, dpiY_);
    HGDIOBJ previous = SelectObject(backDc_, timerFont_);
    SetBkMode(backDc_, TRANSPARENT);
    DrawTextW(backDc_, text.c_str(), static_cast<int>(text.size()), &box, DT_RIGHT);
    SelectObject(backDc_, previous);
}

void GameField::Present(HDC target) {
    BitBlt(target, client_.left, client_.top, clientWidth_, clientHeight_, backDc_, 0, 0, SRCCOPY);
}

void GameField::Redraw() {
    if (!hwnd_) {
        return;
    }
    HDC dc = GetDC();
    renderNeeded_ = true;
    Render(true);
    Present(dc);
    ReleaseDC(dc);
}

void GameField::OnPaint(bool& handled) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(&paint);
    Render(true);
    Present(dc);
    EndPaint(&paint);
    handled = true;
}

void GameField::DrawCard(const CardView& card, int x, int y, bool highlighted) {
    if (!images_) {
        return;
    }
    if (card.faceUp) {
        images_->DrawFace(backDc_, x, y, card.suit, card.rank, highlighted);
    } else {
        images_->DrawBack(backDc_, x, y, static_cast<int>(Settings().cardBack), highlighted);
    }
}

bool GameField::SpotEnabled(const PileView& pile, int card) const {
    if (!game_) {
        return true;
    }
    const engine::CardState& state = game_->Card(pile.cards[static_cast<std::size_t>(card)].id);
    return state.movable != 0 || state.acceptsCards == 0;
}

void GameField::DrawPile(std::uint16_t index) {
    if (index >= layout_.piles.size()) {
        return;
    }
    const PileView& pile = layout_.piles[index];
    if (!pile.visible) {
        return;
    }
    const PileGeometry g = Geometry(index);
    const bool registering = !navigator_.frozen;
    const bool moving =
        navigator_.frozen && navigator_.updateFrozenSpots && index == expandedPile_ && lens_;
    const auto spot = [&](int x, int y, std::uint16_t card, bool enabled) {
        if (registering) {
            navigator_.Register(x, y, index, card, enabled);
        } else if (moving) {
            navigator_.MoveSpot(x, y, index, card);
        }
    };
    const int n = pile.Count();
    if (n == 0) {
        if (pile.markKind != kMarkNothing && images_) {
            images_->DrawPileMarker(backDc_, g.left, g.top, pile.markKind, pile.markRank,
                                    pile.markSuit, selection_.selectedPile == index);
        }
        spot(g.left, g.top, kNone, pile.markKind != kMarkNothing);
        return;
    }
    const auto selected = [&](int card) {
        return selection_.selectedPile == index &&
               selection_.selectedCard == static_cast<std::uint32_t>(card);
    };
    if (pile.fanDirection == kStacked) {
        int top = g.top;
        if (n >= 2) {
            DrawCard(pile.cards[static_cast<std::size_t>(n - 2)], g.left, top, false);
            top += 1;
        }
        DrawCard(pile.cards[static_cast<std::size_t>(n - 1)], g.left, top, selected(n - 1));
        spot(g.left, top, static_cast<std::uint16_t>(n - 1), SpotEnabled(pile, n - 1));
        return;
    }
    const bool expanded =
        lens_ && index == expandedPile_ && lens_->count == n && lensFocus_ < lens_->gaps.size();
    int x = g.left;
    int y = g.top;
    for (int i = 0; i < n; ++i) {
        DrawCard(pile.cards[static_cast<std::size_t>(i)], x, y, selected(i));
        spot(x, y, static_cast<std::uint16_t>(i), SpotEnabled(pile, i));
        if (i + 1 < n) {
            if (expanded) {
                y += lens_->gaps[lensFocus_][static_cast<std::size_t>(i)];
            } else {
                x += g.dx;
                y += g.dy;
            }
        }
    }
}

// --- Replay and animation ---------------------------------------------------------------------

void GameField::ReplayChanges(const std::vector<engine::ChangeRecord>& changes) {
    std::vector<FieldStep> steps;
    for (const engine::ChangeRecord& change : changes) {
        if (auto step = MakeFieldStep(change, layout_.piles)) {
            steps.push_back(*step);
        }
    }
    ReplaySteps(steps);
}

void GameField::ReplaySteps(std::vector<FieldStep>& steps) {
    for (const FieldStep& step : steps) {
        if (step.pile >= layout_.piles.size()) {
            continue;
        }
        if (step.kind == kStepMove) {
            const std::uint16_t destination = step.destinationOrFaceUp;
            if (destination >= layout_.piles.size()) {
                continue;
            }
            const CardRange range = SelectCards(layout_.piles[step.pile].Count(), step.rangeMode,
                                                step.rangeStart, step.rangeCount);
            const int at = InsertPosition(step, layout_.piles[destination].Count(), range.number);
            AnimateMove(step.pile, range.first, range.number, destination, at);
        } else if (ApplyStep(step, layout_.piles) && animation_) {
            Redraw();
        }
    }
    steps.clear();
    if (!animation_) {
        Redraw();
    }
}

std::unique_ptr<MemoryImage> GameField::MakeBlockImage(std::uint16_t index, int start, int n,
                                                       HDC target, POINT& firstCard) {
    firstCard = POINT{0, 0};
    if (index >= layout_.piles.size() || n <= 0 || start < 0 ||
        start + n > layout_.piles[index].Count()) {
        return nullptr;
    }
    const PileView& pile = layout_.piles[index];
    const int cw = layout_.cardWidth;
    const int ch = layout_.cardHeight;
    int width = cw;
    int height = ch;
    POINT step{0, 0};
    if (n >= 2) {
        switch (pile.fanDirection) {
            case kFanLeft:
                width += (n - 1) * layout_.fanAcross;
                firstCard = POINT{(n - 1) * layout_.fanAcross, 0};
                step = POINT{-layout_.fanAcross, 0};
                break;
            case kFanRight:
                width += (n - 1) * layout_.fanAcross;
                step = POINT{layout_.fanAcross, 0};
                break;
            case kFanUp:
                height += (n - 1) * layout_.fanDown;
                firstCard = POINT{0, (n - 1) * layout_.fanDown};
                step = POINT{0, -layout_.fanDown};
                break;
            case kFanDown:
                height += (n - 1) * layout_.fanDown;
                step = POINT{0, layout_.fanDown};
                break;
            default:
                break;
        }
    }
    auto image = std::make_unique<MemoryImage>();
    if (!image->Create(target, width, height)) {
        return nullptr;
    }
    const COLORREF key = images_ ? images_->TransparentColor() : 0;
    HBRUSH fill = CreateSolidBrush(key);
    const RECT all{0, 0, width, height};
    FillRect(image->Dc(), &all, fill);
    DeleteObject(fill);
    if (!images_) {
        return image;
    }
    const auto draw = [&](const CardView& card, int x, int y) {
        if (card.faceUp) {
            images_->DrawFace(image->Dc(), x, y, card.suit, card.rank, false);
        } else {
            images_->DrawBack(image->Dc(), x, y, static_cast<int>(Settings().cardBack), false);
        }
    };
    if (pile.fanDirection == kStacked || n == 1) {
        draw(pile.cards[static_cast<std::size_t>(start + n - 1)], 0, 0);
        return image;
    }
    for (int i = 0; i < n; ++i) {
        draw(pile.cards[static_cast<std::size_t>(start + i)], firstCard.x + i * step.x,
             firstCard.y + i * step.y);
    }
    return image;
}

void GameField::AnimateMove(std::uint16_t source, int start, int n, std::uint16_t destination,
                            int at) {
    if (source >= layout_.piles.size() || destination >= layout_.piles.size() || n <= 0 ||
        start < 0 || start + n > layout_.piles[source].Count() || at < 0 ||
        at > layout_.piles[destination].Count()) {
        return;
    }
    const bool sourceShown = layout_.piles[source].visible;
    const bool destinationShown = layout_.piles[destination].visible;
    const bool animated = sourceShown && destinationShown && animation_;

    std::vector<CardView>& from = layout_.piles[source].cards;
    const std::vector<CardView> block(from.begin() + start, from.begin() + start + n);
    std::unique_ptr<MemoryImage> image;
    if (animated) {
        POINT firstCard{};
        image = MakeBlockImage(source, start, n, backDc_, firstCard);
    }
    from.erase(from.begin() + start, from.begin() + start + n);
    HDC dc = hwnd_ ? GetDC() : nullptr;
    if (sourceShown && animation_ && dc) {
        renderNeeded_ = true;
        Render(true);
        Present(dc);
    }
    if (animated && image && dc) {
        const POINT begin = navigator_.FindPlace(source, start);
        const POINT end = navigator_.FindPlace(destination, at);
        int x = begin.x * 256;
        int y = begin.y * 256;
        const int stepX = (end.x - begin.x) * 256 / 5;
        const int stepY = (end.y - begin.y) * 256 / 5;
        MemoryImage frameBackground;
        frameBackground.Create(backDc_, image->Width(), image->Height());
        const COLORREF key = images_ ? images_->TransparentColor() : 0;
        for (int frame = 0; frame < 4; ++frame) {
            const int px = x >> 8;
            const int py = y >> 8;
            frameBackground.Capture(backDc_, px, py);
            image->Draw(backDc_, px, py, key, false);
            Present(dc);
            frameBackground.Put(backDc_, px, py);
            Sleep(kFramePauseMs);
            x += stepX;
            y += stepY;
        }
    }
    if (dc) {
        ReleaseDC(dc);
    }
    std::vector<CardView>& to = layout_.piles[destination].cards;
    at = std::min(at, static_cast<int>(to.size()));
    to.insert(to.begin() + at, block.begin(), block.end());
    image.reset();
    if (destinationShown && animation_) {
        Redraw();
    }
}

void GameField::Blink(std::uint32_t pile, std::uint32_t card) {
    for (int round = 0; round < kHintRounds; ++round) {
        if (round % 2 == 0) {
            Select(pile, card);
        } else {
            ClearSelection();
        }
        Redraw();
        Sleep(kHintRoundMs);
    }
}

void GameField::FlashHint(std::uint16_t first, std::uint16_t destination) {
    const auto topOf = [&](std::uint16_t pile) -> std::uint32_t {
        const int n = pile < layout_.piles.size() ? layout_.piles[pile].Count() : 0;
        return n > 0 ? static_cast<std::uint32_t>(n - 1) : kNone;
    };
    if (destination == kNone) {
        Blink(first, topOf(first));
    } else {
        std::uint32_t foundPile = kNone;
        std::uint32_t foundCard = kNone;
        for (std::size_t p = 0; p < layout_.piles.size() && foundPile == kNone; ++p) {
            const auto& cards = layout_.piles[p].cards;
            for (std::size_t i = 0; i < cards.size(); ++i) {
                if (cards[i].id == first) {
                    foundPile = static_cast<std::uint32_t>(p);
                    foundCard = static_cast<std::uint32_t>(i);
                    break;
                }
            }
        }
        Blink(foundPile, foundCard);
        Blink(destination, topOf(destination));
    }
    ClearSelection();
    if (KeyboardMode()) {
        navigator_.Rebuild(true, false, true,
                           static_cast<NavigationAlgorithm>(Settings().keyboardNavAlg != 0));
        Redraw();
    }
}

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
    if (game_ && game_->RunAutomaticEvents(changes) && !changes.empty()) {
        ReplayChanges(changes);
    } else if (!changes.empty()) {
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
        lensFocus_ = static_cast<std::uint16_t>(LensHit(p));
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
        lensFocus_ = static_cast<std::uint16_t>(std::max(LensHit(p), 0));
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
