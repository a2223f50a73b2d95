// The field window: creation, set-up from the game and the skin, and painting through the back
// buffer.
#include "field/game_field.h"

#include "field/felt_contrast.h"

#include <algorithm>
#include <cstdlib>

#include "engine/solitaire_game.h"
#include "field/felt_contrast.h"
#include "field/layout_loader.h"

namespace field {

namespace {

// A pile's mark kind goes to the card pictures as it is: they number the kinds as the game
// definition does.
static_assert(CardImageSet::kMarkPlain == engine::kMarkPlain &&
              CardImageSet::kMarkNone == engine::kMarkNone &&
              CardImageSet::kMarkCard == engine::kMarkCard &&
              CardImageSet::kMarkIndexed == engine::kMarkIndexed);

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

GameField::GameField(FieldHost& host) : host_(host) {}

// Returns null when the window cannot be created. The window has to exist first, because the
// resolution, the timer font scaled from it and the back buffer all depend on its device context.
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
    field->timerFont_.reset(CreateFontW(ScaleLength(16, field->dpiY_), 0, 0, 0, FW_BOLD, 0, 0, 0,
                                        DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, DEFAULT_PITCH,
                                        u"Tahoma"));
    field->MakeBackBuffer();
    return field;
}

GameField::~GameField() {
    lens_.reset();
    paintOrder_.clear();
    images_.reset();
    layout_.piles.clear();
    drag_.Drop();
    // The window itself is destroyed by the framework's destructors.
}

// The base class dispatches every message first. For these four mouse messages its result is then
// replaced by 1 or 0, according to whether a handler took the message.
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

// These two are copies taken when this is called, whereas the painting code reads the felt colour,
// timer and card back from Settings() each time.
void GameField::ApplyPlaySettings() {
    playMode_ = Settings().playMode;
    animation_ = Settings().animation != 0;
}

void GameField::AbandonDrag() {
    drag_.Drop();
    pointerTracked_ = false;
}

// Without a game the layout becomes empty. LoadCardImages has to follow, since it picks the card
// size from the new layout and rebuilds paintOrder_. Until then the order still lists the former
// piles, and DrawPile passes over indexes that no longer exist.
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
    // The loader may adjust the fan steps, so it gets copies. They reach layout_ only along with
    // loaded images; after a failed load the steps from the metrics stay.
    int across = layout_.fanAcross;
    int down = layout_.fanDown;
    std::unique_ptr<CardImageSet> loaded =
        ::LoadCardImages(request, {metrics.largeCardWidth, metrics.largeCardHeight}, BackBuffer(),
                         across, down, host_.Skin(), host_.SkinShell());
    if (loaded) {
        images_ = std::move(loaded);
        layout_.fanAcross = across;
        layout_.fanDown = down;
    }
    paintOrder_ = BuildPaintOrder(layout_.piles);
    // Selection and expansion are reset together with the lens dropped above, as no pile can stay
    // expanded without it.
    ClearSelection();
    lensOff_ = true;
    expandedPile_ = kNone;
    renderNeeded_ = true;
    // Also true when this load failed but an earlier set of images is still held.
    return images_ != nullptr;
}

// The card's id is kept beside its position, because the same position can name another card once
// the pile changes.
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

void GameField::SelectForTap(std::uint32_t pile, std::uint32_t card) {
    Select(pile, card);
    tap_.selectedAt = WallSeconds();
}

// Gives kNone for a pile or card index out of range, which includes every card index on an empty
// pile.
std::uint16_t GameField::CardId(std::uint32_t pile, std::uint32_t card) const {
    if (pile >= layout_.piles.size() || card >= layout_.piles[pile].cards.size()) {
        return kNone;
    }
    return layout_.piles[pile].cards[card].id;
}

void GameField::RebuildNavigator(bool normal, bool destination) {
    navigator_.Rebuild(normal, destination, KeyboardMode(),
                       Settings().keyboardNavAlg != 0 ? NavigationAlgorithm::kPileWise
                                                      : NavigationAlgorithm::kCardWise);
}

// Worked out afresh on each call from the current client size, so a resize leaves no stale
// geometry behind. An unknown pile gets default values.
PileGeometry GameField::Geometry(std::uint16_t pile) const {
    if (pile >= layout_.piles.size()) {
        return {};
    }
    return ComputePileGeometry(layout_.piles[pile], layout_, clientWidth_, clientHeight_);
}

// FILETIME counts units of 100 nanoseconds, so dividing by 10,000,000 gives whole seconds:
// 25,000,000 ticks become 2. The time is UTC, unaffected by the time zone, but it jumps when the
// system clock is set.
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
    GetClientRect(&client_);
    clientWidth_ = client_.right - client_.left;
    clientHeight_ = client_.bottom - client_.top;
    HDC dc = GetDC();
    // A client area of zero width or height still gets a bitmap of at least one pixel each way.
    // The stored sizes keep their true values.
    back_.Create(dc, std::max(clientWidth_, 1), std::max(clientHeight_, 1));
    ReleaseDC(dc);
    renderNeeded_ = true;
}

// Brings the back buffer up to date; Present then copies it to the screen. A resize in keyboard
// mode takes two passes: the first draws without cursor lines, which were made for the old size,
// and lets the piles report their new spots. The navigator is then rebuilt and a second pass draws
// the field with its cursor. In other cases one pass is enough.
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
            FillRect(BackBuffer(), &all, background);
            DeleteObject(background);
            if (KeyboardMode() && Settings().advPileView) {
                // The lens is settled before any pile is drawn, since DrawPile spaces its cards by
                // the lens state.
                LensFollowCursor();
            }
            // Unless frozen, the navigator forgets its spots here and DrawPile registers them
            // again; without the clearing, each paint would add to the old ones.
            if (!navigator_.frozen) {
                navigator_.Clear();
            }
            for (const std::uint16_t pile : paintOrder_) {
                DrawPile(pile);
            }
            // The request to move frozen spots holds for one drawing of the piles.
            navigator_.updateFrozenSpots = false;
            if (KeyboardMode() && navigator_.HasLines()) {
                navigator_.DrawCursor(BackBuffer(), IsDarkFelt(Settings().bgColor));
            }
            renderNeeded_ = false;
        }
        if (withTimer && Settings().showTimer) {
            DrawTimerText();
            // The dragged cards go on after the clock text, which would otherwise lie on top of
            // them.
            if (drag_.image && images_) {
                drag_.image->Draw(BackBuffer(), drag_.position.x, drag_.position.y,
                                  images_->TransparentColor(), false);
            }
        }
        if (!resized) {
            return;
        }
        RebuildNavigator(true, false);
        renderNeeded_ = true;
    }
}

void GameField::DrawTimerText() {
    const records::Preferences& settings = Settings();
    const std::u16string text =
        ElapsedText(host_.ElapsedSeconds(), settings.timedGame != 0, settings.timeLimit);
    RECT box = TimerBox(RECT{0, 0, clientWidth_, clientHeight_}, dpiX_, dpiY_);
    HGDIOBJ previous = SelectObject(BackBuffer(), timerFont_.get());
    SetBkMode(BackBuffer(), TRANSPARENT);
    SetTextColor(BackBuffer(), ClockInk(settings.bgColor));
    DrawTextW(BackBuffer(), text.c_str(), static_cast<int>(text.size()), &box, DT_RIGHT);
    // The former font goes back into the device context, because GDI must not be asked to delete
    // timerFont_ while it is still selected.
    SelectObject(BackBuffer(), previous);
}

void GameField::Present(HDC target) {
    ++presents_;
    BitBlt(target, client_.left, client_.top, clientWidth_, clientHeight_, BackBuffer(), 0, 0,
           SRCCOPY);
}

// Paints at once, without waiting for a paint message, and always redraws the whole buffer.
// OnPaint, by contrast, redraws the piles only if renderNeeded_ is set or the size has changed.
void GameField::Redraw() {
    if (!hwnd_) {
        return;
    }
    ++redraws_;
    HDC dc = GetDC();
    renderNeeded_ = true;
    Render(true);
    Present(dc);
    ReleaseDC(dc);
}

void GameField::OnPaint(bool& handled) {
    PAINTSTRUCT paint{};
    // BeginPaint also validates the update region; without it Windows would go on sending paint
    // messages.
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
        images_->DrawFace(BackBuffer(), x, y, card.suit, card.rank, highlighted);
    } else {
        images_->DrawBack(BackBuffer(), x, y, static_cast<int>(Settings().cardBack), highlighted);
    }
}

// A spot is disabled only when its card is not movable and its acceptsCards is non-zero. With no
// game to ask, every spot is enabled. The card index must be valid, as it is not checked here.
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
    // While the navigator is frozen, only the expanded pile's spots are moved, and only when an
    // update was asked for; the other piles keep theirs.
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
        if (pile.markKind != engine::kMarkNone && images_) {
            images_->DrawPileMarker(BackBuffer(), g.left, g.top, pile.markKind, pile.markRank,
                                    pile.markSuit, selection_.selectedPile == index);
        }
        // An empty pile still reports one spot, with kNone as its card, so that it has a place in
        // navigation. Without a mark that spot is disabled.
        spot(g.left, g.top, kNone, pile.markKind != engine::kMarkNone);
        return;
    }
    const auto selected = [&](int card) {
        return selection_.selectedPile == index &&
               selection_.selectedCard == static_cast<std::uint32_t>(card);
    };
    // Only the top two cards of a stack are drawn, as the rest would be hidden. The top one sits a
    // pixel lower, so an edge of the card beneath shows; a single card stays at the pile's own
    // top. Only the top card gets a spot.
    if (pile.fanDirection == engine::kFanStacked) {
        int top = g.top;
        if (n >= 2) {
            DrawCard(pile.cards[static_cast<std::size_t>(n - 2)], g.left, top, false);
            top += 1;
        }
        DrawCard(pile.cards[static_cast<std::size_t>(n - 1)], g.left, top, selected(n - 1));
        spot(g.left, top, static_cast<std::uint16_t>(n - 1), SpotEnabled(pile, n - 1));
        return;
    }
    // The lens gaps were made for a certain number of cards. If the pile's count differs now, or
    // the focus has no row of gaps, the ordinary fan is used instead of reading outside the table.
    const bool expanded =
        lens_ && index == expandedPile_ && lens_->count == n && lensFocus_ < lens_->gaps.size();
    int x = g.left;
    int y = g.top;
    // Cards are drawn from the bottom up, so each one overlaps the card before it.
    for (int i = 0; i < n; ++i) {
        DrawCard(pile.cards[static_cast<std::size_t>(i)], x, y, selected(i));
        spot(x, y, static_cast<std::uint16_t>(i), SpotEnabled(pile, i));
        if (i + 1 < n) {
            // An expanded pile spreads only downwards: gaps of 4, 12 and 4 put four cards at 0, 4,
            // 16 and 20 below the pile's top. The last card needs no gap.
            if (expanded) {
                y += lens_->gaps[lensFocus_][static_cast<std::size_t>(i)];
            } else {
                x += g.dx;
                y += g.dy;
            }
        }
    }
}

}  // namespace field
