// The hot spots registered while the piles are drawn (hit tests, animation end points) and, in
// the keyboard play modes, their arrangement into rows and columns with a cursor that the
// direction keys move, card by card or pile by pile.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ce/types.h"
#include "field/pile_view.h"

namespace engine {
class SolitaireGame;
}

namespace field {

struct HotSpot {
    RECT rect{};     // the card's full rectangle as drawn
    RECT visible{};  // the part no later enabled spot covers
    std::uint16_t pile = kNone;
    std::uint16_t card = kNone;  // kNone: the place of an empty pile
    bool enabled = false;
};

struct PileBox {
    RECT rect{};                   // union of every spot of the pile
    std::uint16_t lowest = kNone;  // smallest card index among its enabled spots
};

enum class NavigationAlgorithm : int { kCardWise = 0, kPileWise = 1 };

// What the field tells the navigator besides its layout: the card the action key went down on
// and the highlighted card.
struct NavigatorSelection {
    std::uint16_t pressedPile = kNone;
    std::uint16_t pressedCard = kNone;
    std::uint16_t pressedCardId = kNone;
    std::uint32_t selectedPile = kNone;
    std::uint32_t selectedCard = kNone;
};

struct HitResult {
    std::uint16_t pile = kNone;
    std::uint16_t card = kNone;
    RECT rect{};
};

class KeyboardNavigator {
  public:
    static constexpr int kGrowth = 104;
    static constexpr COLORREF kCursorColor = 0xFF0000;
    static constexpr COLORREF kCursorOutlineColor = 0xFFFFFF;

    KeyboardNavigator(const FieldLayout& layout, const NavigatorSelection& selection);

    void SetGame(const engine::SolitaireGame* game) { game_ = game; }

    // --- Hot spots ----------------------------------------------------------------------------
    void Register(int x, int y, std::uint16_t pile, std::uint16_t card, bool enabled);
    void MoveSpot(int x, int y, std::uint16_t pile, std::uint16_t card);
    void Clear() { spots_.clear(); }
    const std::vector<HotSpot>& Spots() const { return spots_; }
    std::optional<HitResult> HitTest(POINT point) const;
    // Top-left of the pile's spot for card index - 1, else of its first card or empty place,
    // else of any of its spots, else (0, 0).
    POINT FindPlace(std::uint16_t pile, int index) const;

    // While frozen a render neither empties nor refills the spot list; with update frozen spots
    // the expanded pile's spots follow its new layout.
    bool frozen = false;
    bool updateFrozenSpots = false;

    // --- Lines and cursor ---------------------------------------------------------------------
    // Recomputes the enabled flags, visible parts, boxes, lines and cursor. Only in a keyboard
    // play mode; otherwise the lines are just dropped. With neither normal nor destination every
    // spot is enabled.
    void Rebuild(bool normal, bool destination, bool keyboardMode, NavigationAlgorithm algorithm);
    void ClearLines();
    bool HasLines() const { return !rows_.empty() && !columns_.empty(); }
    const std::vector<std::vector<std::uint16_t>>& Rows() const { return rows_; }
    const std::vector<std::vector<std::uint16_t>>& Columns() const { return columns_; }
    const std::optional<PileBox>& Box(std::uint16_t pile) const;
    int CurrentIndex() const { return current_; }
    // Pile and card of the spot under the cursor; kNone, kNone without one.
    std::pair<std::uint16_t, std::uint16_t> CurrentSpot() const;
    POINT Reference() const { return reference_; }
    void SetCurrent(int index);
    void SetReference(POINT point) { reference_ = point; }
    // The spot's rectangle less what enabled later spots cover.
    RECT VisiblePart(int index) const;
    // On a dark felt the cursor gets a white outline on both sides of its line.
    void DrawCursor(HDC dc, bool darkFelt) const;

    // --- Cursor moves -------------------------------------------------------------------------
    bool MoveLeft();
    bool MoveRight();
    bool MoveUp();
    bool MoveDown();
    void PileToSpot(std::uint16_t pile);

  private:
    using Lines = std::vector<std::vector<std::uint16_t>>;
    enum class Direction { kLeft, kRight, kUp, kDown };

    bool IsEnabledNormal(const HotSpot& spot) const;
    bool IsEnabledDestination(const HotSpot& spot) const;
    bool IsTopOrEmpty(const HotSpot& spot) const;
    void BuildCardWiseLines();
    void BuildPileWiseLines();
    void ChooseCursor(bool destination);
    // One step over the lines from an entry; false when the entry is in none of them.
    bool LineStep(const Lines& lines, std::uint16_t entry, bool forward);
    void MoveTo(std::uint16_t entry);
    bool CardWiseMove(Direction direction);
    bool PileWiseMove(Direction direction);
    int CardCount(std::uint16_t pile) const;
    POINT VisibleTopLeft(int index) const;

    const FieldLayout& layout_;
    const NavigatorSelection& selection_;
    const engine::SolitaireGame* game_ = nullptr;
    std::vector<HotSpot> spots_;
    std::vector<std::optional<PileBox>> boxes_;
    Lines rows_;
    Lines columns_;
    int current_ = 0;
    POINT reference_{0, 0};
    NavigationAlgorithm algorithm_ = NavigationAlgorithm::kPileWise;
};

}  // namespace field
