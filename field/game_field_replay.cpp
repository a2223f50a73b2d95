// Step replay, card animation, block images and the hint.
#include <algorithm>

#include "engine/solitaire_game.h"
#include "field/game_field.h"

namespace field {

// --- Replay and animation ---------------------------------------------------------------------

void GameField::ReplayChanges(const std::vector<engine::ChangeRecord>& changes) {
    // All records are turned into steps before the first one is applied, so MakeFieldStep sees the
    // piles as they were before the replay. A record that yields no step is dropped.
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
        // A step that names a pile outside the field is passed over and the rest still run.
        if (step.pile >= layout_.piles.size()) {
            continue;
        }
        if (step.kind == kStepMove) {
            if (step.destinationOrFaceUp >= layout_.piles.size()) {
                continue;
            }
            // The place is worked out only now, against the piles as the earlier steps left them.
            const MovePlace place = PlaceOfMove(step, layout_.piles);
            // Called with animation off too: AnimateMove is also what moves the cards from pile to
            // pile.
            AnimateMove(step.pile, place.first, place.number, step.destinationOrFaceUp, place.at);
        } else if (ApplyStep(step, layout_.piles) && animation_) {
            Redraw();
        }
    }
    steps.clear();
    // Without animation the whole list costs a single repaint, made even when the list is empty.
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
    // The block is laid out at the full fan step, even if its pile is squeezed. Three cards 80
    // high with a step of 16 need 80 + 2 * 16 = 112. Fanned up, the first card sits at y = 32 and
    // the others at 16 and 0; fanned down, they sit at 0, 16 and 32.
    int width = cw;
    int height = ch;
    POINT step{0, 0};
    if (n >= 2) {
        switch (pile.fanDirection) {
            case engine::kFanLeft:
                width += (n - 1) * layout_.fanAcross;
                firstCard = POINT{(n - 1) * layout_.fanAcross, 0};
                step = POINT{-layout_.fanAcross, 0};
                break;
            case engine::kFanRight:
                width += (n - 1) * layout_.fanAcross;
                step = POINT{layout_.fanAcross, 0};
                break;
            case engine::kFanUp:
                height += (n - 1) * layout_.fanDown;
                firstCard = POINT{0, (n - 1) * layout_.fanDown};
                step = POINT{0, -layout_.fanDown};
                break;
            case engine::kFanDown:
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
    // The ground is filled with the transparent colour so that Draw can leave out whatever the
    // cards do not cover.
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
    // In a stacked pile the top card hides the others, so only card start + n - 1 is drawn.
    if (pile.fanDirection == engine::kFanStacked || n == 1) {
        draw(pile.cards[static_cast<std::size_t>(start + n - 1)], 0, 0);
        return image;
    }
    // Drawn from the lowest card up, so each card overlaps the one before it as in the pile.
    for (int i = 0; i < n; ++i) {
        draw(pile.cards[static_cast<std::size_t>(start + i)], firstCard.x + i * step.x,
             firstCard.y + i * step.y);
    }
    return image;
}

void GameField::AnimateMove(std::uint16_t source, int start, int n, std::uint16_t destination,
                            int at) {
    // Cleared before the checks, so a rejected move does not leave the path of an earlier one
    // behind.
    lastFlight_.clear();
    if (source >= layout_.piles.size() || destination >= layout_.piles.size() || n <= 0 ||
        start < 0 || start + n > layout_.piles[source].Count() || at < 0 ||
        at > layout_.piles[destination].Count()) {
        return;
    }
    const bool sourceShown = layout_.piles[source].visible;
    const bool destinationShown = layout_.piles[destination].visible;
    const bool animated = sourceShown && destinationShown && animation_;

    std::vector<CardView>& from = layout_.piles[source].cards;
    // Both the copy of the cards and their picture must be made before the erase takes them out of
    // the source.
    const std::vector<CardView> block(from.begin() + start, from.begin() + start + n);
    std::unique_ptr<MemoryImage> image;
    if (animated) {
        POINT firstCard{};
        image = MakeBlockImage(source, start, n, BackBuffer(), firstCard);
    }
    from.erase(from.begin() + start, from.begin() + start + n);
    HDC dc = hwnd_ ? GetDC() : nullptr;
    if (sourceShown && animation_ && dc) {
        // The source is shown without its cards first; otherwise the frames would fly over a pile
        // that still held them.
        renderNeeded_ = true;
        Render(true);
        Present(dc);
    }
    if (animated && image && dc) {
        const std::array<POINT, 4> frames = AnimationFrames(navigator_.FindPlace(source, start),
                                                            navigator_.FindPlace(destination, at));
        MemoryImage frameBackground;
        frameBackground.Create(BackBuffer(), image->Width(), image->Height());
        const COLORREF key = images_ ? images_->TransparentColor() : 0;
        for (const POINT& frame : frames) {
            // Each frame saves what it will cover, draws, presents and restores. The buffer is
            // then clean for the next frame, while the screen keeps the block through the pause.
            // Four pauses of 25 ms hold up the caller for 100 ms.
            frameBackground.Capture(BackBuffer(), frame.x, frame.y);
            image->Draw(BackBuffer(), frame.x, frame.y, key, false);
            Present(dc);
            frameBackground.Put(BackBuffer(), frame.x, frame.y);
            lastFlight_.push_back(frame);
            Sleep(kFramePauseMs);
        }
    }
    if (dc) {
        ReleaseDC(dc);
    }
    std::vector<CardView>& to = layout_.piles[destination].cards;
    // If source and destination are the same pile, the erase has shortened it: taking two of five
    // cards with at = 5 leaves three, and at becomes 3. The insert runs whether or not anything
    // was animated, so no card is lost.
    at = std::min(at, static_cast<int>(to.size()));
    to.insert(to.begin() + at, block.begin(), block.end());
    image.reset();
    if (destinationShown && animation_) {
        Redraw();
    }
}

void GameField::Blink(std::uint32_t pile, std::uint32_t card) {
    // Even rounds select and odd ones clear, so the four rounds show on, off, on, off and end with
    // nothing selected. The call blocks for 4 * 200 = 800 ms.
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
        // An empty or unknown pile gives kNone instead of letting n - 1 wrap round.
        return n > 0 ? static_cast<std::uint32_t>(n - 1) : kNone;
    };
    // The meaning of first depends on destination: with kNone it is a pile index, otherwise a card
    // id that is searched for in the piles.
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
        // An id found nowhere leaves both values at kNone, so this blink passes with no card
        // selected. The two blinks run one after the other and take 1600 ms together.
        Blink(foundPile, foundCard);
        Blink(destination, topOf(destination));
    }
    ClearSelection();
    // The navigator works on the same selection_ that the blinking has just overwritten, so in
    // keyboard play it is rebuilt before the last repaint.
    if (KeyboardMode()) {
        RebuildNavigator(true, false);
        Redraw();
    }
}

}  // namespace field
