// GameField: the play area. A child window that keeps its own copy of the piles, paints them
// through a back buffer, turns the stylus into moves, replays the engine's changes with card
// animation, blinks hints, owns the keyboard navigator and magnifies long piles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ce/windows.h"
#include "engine/records.h"
#include "field/field_host.h"
#include "field/field_step.h"
#include "field/geometry.h"
#include "field/keyboard_navigator.h"
#include "field/lens.h"
#include "field/pile_view.h"
#include "field/pointer_state.h"
#include "framework/font.h"
#include "framework/wnd.h"
#include "skins/card_image_set.h"
#include "skins/memory_image.h"

namespace engine {
class SolitaireGame;
}

namespace field {

class GameField : public CeWnd {
  public:
    // The stylus must move more than this many pixels before a drag starts.
    static constexpr int kDragThreshold = 3;
    static constexpr int kHintRounds = 4;
    static constexpr DWORD kHintRoundMs = 200;
    // Pause after each of the four animation frames, so that a move is seen on a fast display.
    static constexpr DWORD kFramePauseMs = 25;

    // Makes the field as a visible child over the parent's whole client area; nullptr when the
    // window cannot be created.
    static std::unique_ptr<GameField> Create(HWND parent, FieldHost& host);
    ~GameField() override;
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    void SetGame(engine::SolitaireGame* game);
    void ApplyPlaySettings();
    void LoadLayout();
    bool LoadCardImages();

    // --- Painting -----------------------------------------------------------------------------
    void Render() { Render(true); }
    void Present(HDC target);
    void Redraw();
    void DrawPile(std::uint16_t pile);
    HDC BackBuffer() const { return back_.Dc(); }
    void SetRenderNeeded() { renderNeeded_ = true; }

    // --- Moves --------------------------------------------------------------------------------
    // How a move is shown: its cards fly from their pile, or they are put down where the stylus
    // let go of them.
    enum class MoveShow { kFly, kPutDown };
    // The one road of a player's move, whatever the input: the engine moves the card at (pile,
    // card) and everything above it onto `destination`; the field shows the move, replays what
    // the destination's event changed, runs the automatic events, replays them and sends the
    // parent UM_CHECKGAMEEND. False, with nothing changed, when the engine refuses the move.
    bool PlayMove(std::uint32_t pile, std::uint32_t card, std::uint16_t destination, MoveShow show);
    // The same road for the pile's tap event; false when it did nothing.
    bool PlayTap(std::uint16_t pile);

    // --- Replay and animation -----------------------------------------------------------------
    void ReplayChanges(const std::vector<engine::ChangeRecord>& changes);
    void ReplaySteps(std::vector<FieldStep>& steps);
    void AnimateMove(std::uint16_t source, int start, int n, std::uint16_t destination, int at);
    std::unique_ptr<MemoryImage> MakeBlockImage(std::uint16_t pile, int start, int n, HDC target,
                                                POINT& firstCard);
    void FlashHint(std::uint16_t first, std::uint16_t destination);

    // --- Advanced pile view -------------------------------------------------------------------
    bool ExpandPile(std::uint16_t pile);
    int LensHit(POINT point) const;
    bool CollapseExpandedPile();
    bool IsExpanded() const { return lens_.has_value(); }
    std::uint16_t ExpandedPile() const { return expandedPile_; }
    std::uint16_t LensFocus() const { return lensFocus_; }

    // --- State others read or set -------------------------------------------------------------
    CardImageSet* CardImages() const { return images_.get(); }
    bool IsDragging() const { return drag_.dragging; }
    std::uint16_t PressedPile() const { return selection_.pressedPile; }
    std::uint16_t PressedCard() const { return selection_.pressedCard; }
    void SetPressed(std::uint16_t pile, std::uint16_t card);
    std::uint32_t SelectedPile() const { return selection_.selectedPile; }
    std::uint32_t SelectedCard() const { return selection_.selectedCard; }
    void Select(std::uint32_t pile, std::uint32_t card);
    void ClearSelection() { Select(kNone, kNone); }
    // Selects a card for tap play; a second tap on it in time runs its pile's tap event.
    void SelectForTap(std::uint32_t pile, std::uint32_t card);
    bool SecondTapInTime() const { return tap_.SecondTapInTime(WallSeconds()); }
    // The id of the card at that place of the field's piles; kNone outside them.
    std::uint16_t CardId(std::uint32_t pile, std::uint32_t card) const;
    KeyboardNavigator& Navigator() { return navigator_; }
    // The navigator's Rebuild with the field's play mode and the chosen navigation algorithm.
    void RebuildNavigator(bool normal, bool destination);
    const FieldLayout& Layout() const { return layout_; }
    PileGeometry Geometry(std::uint16_t pile) const;
    RECT ClientRect() const { return client_; }

    // --- Statistics of the window -------------------------------------------------------------
    // What the field has put on the screen since it was made, as plain counts: full repaints
    // (Redraw) and copies of the back buffer to the screen (every Present, also those of
    // WM_PAINT, drag steps and animation frames). The field never acts on them.
    int Redraws() const { return redraws_; }
    int Presents() const { return presents_; }
    // Where the last AnimateMove drew its block image, the top-left of each frame in order;
    // empty when that move was not animated.
    const std::vector<POINT>& LastFlight() const { return lastFlight_; }

    // --- Messages -----------------------------------------------------------------------------
    void OnLButtonDown(UINT keys, CePoint point, bool& handled) override;
    void OnLButtonUp(UINT keys, CePoint point, bool& handled) override;
    void OnMouseMove(UINT keys, CePoint point, bool& handled) override;
    void OnPaint(bool& handled) override;
    BOOL OnEraseBkgnd(HDC dc, bool& handled) override;
    // The pointer messages answer 1 when handled, 0 otherwise.
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  private:
    explicit GameField(FieldHost& host);

    bool KeyboardMode() const { return playMode_ >= records::kPlayArrowKeys; }
    const records::Preferences& Settings() const { return host_.Settings(); }
    void MakeBackBuffer();
    void Render(bool withTimer);
    void DrawTimerText();
    void DrawCard(const CardView& card, int x, int y, bool highlighted);
    bool SpotEnabled(const PileView& pile, int card) const;
    void LensFollowCursor();
    void AbandonDrag();
    // The automatic events after a move or a tap, and the end check.
    void FinishAction();
    // Whether every pile shows as many cards as the game's (an invariant after each action).
    bool ShowsTheGame() const;
    bool PickUpOk(std::uint16_t pile, std::uint16_t card) const;
    std::int64_t WallSeconds() const;

    // Drag and drop, and tapping.
    bool DragPress(POINT p);
    void DragMove(POINT p);
    bool DragRelease(POINT p);
    void FollowStylusInDragMode(POINT p);
    void StartDrag(POINT p);
    bool TapPress(POINT p);
    void TapMove(POINT p);
    bool TapRelease();
    // Selects the tapped card (or expands its pile); false when it is neither.
    bool TapSelect(const HitResult& hit, POINT p);
    void Blink(std::uint32_t pile, std::uint32_t card);

    FieldHost& host_;
    engine::SolitaireGame* game_ = nullptr;

    RECT client_{};
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    MemoryImage back_;  // the back buffer every picture is put together in
    bool renderNeeded_ = true;
    int redraws_ = 0;
    int presents_ = 0;
    std::vector<POINT> lastFlight_;
    bool pointerTracked_ = false;
    FontOwner timerFont_;
    int dpiX_ = 96;
    int dpiY_ = 96;

    DragState drag_;
    TapState tap_;
    int playMode_ = records::kPlayDragAndDrop;
    bool animation_ = true;
    std::vector<std::uint16_t> paintOrder_;
    std::unique_ptr<CardImageSet> images_;

    std::optional<Lens> lens_;
    bool lensOff_ = true;
    std::uint16_t expandedPile_ = kNone;
    std::uint16_t lensFocus_ = kNone;

    FieldLayout layout_;
    NavigatorSelection selection_;
    KeyboardNavigator navigator_{layout_, selection_};
};

}  // namespace field
