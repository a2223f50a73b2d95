// Display steps: the engine's change records as the field replays them on its pile copies.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/card_range.h"
#include "engine/records.h"
#include "field/pile_view.h"

namespace field {

enum StepKind : int {
    kStepMove = 0,
    kStepTurn = 1,
    kStepShow = 2,
    kStepReverse = 3,
    kStepMark = 4,
    kStepShuffle = 5,
};

struct FieldStep {
    int kind = kStepMove;
    std::uint16_t pile = kNone;  // the source pile of a move
    std::uint16_t value = 0;     // show: non-zero shows; shuffle: the step k
    int rangeMode = 0;
    std::int16_t rangeStart = 0;
    std::uint16_t rangeCount = 0;
    std::uint16_t destinationOrFaceUp = 0;  // move: destination pile; turn: new face-up state
    int insertMode = 0;                     // 1 counted from the top, 2 absolute
    std::int16_t insertArgument = 0;
    int markRank = 0;  // mark: new mark words (mark index in the low 16 bits of the first)
    int markSuit = 0;
    bool markChanges = false;  // the pile's mark kind shows the new words
};

// The step of one change record, or nothing for records the field does not show.
std::optional<FieldStep> MakeFieldStep(const engine::ChangeRecord& change,
                                       const std::vector<PileView>& piles);

// The cards of a pile of `count` cards that a move or turn step picks, as the engine picks them.
engine::CardSpan SelectCards(const FieldStep& step, int count);

// Where a move step takes its cards and puts them, as the engine moved them: `first` and
// `number` in the source, `at` the index in the destination once they have left the source.
struct MovePlace {
    int first = 0;
    int number = 0;
    int at = 0;
};
MovePlace PlaceOfMove(const FieldStep& step, const std::vector<PileView>& piles);

// Moves n cards beginning at `start` of the source so that the first lands at index `at` of
// the destination. False (nothing changed) when the cards or the place do not exist.
bool MoveCardViews(std::vector<PileView>& piles, int source, int start, int n, int destination,
                   int at);

// Applies a step of kinds 1 to 5 to the piles; false for a move step or an unknown pile.
bool ApplyStep(const FieldStep& step, std::vector<PileView>& piles);

}  // namespace field
