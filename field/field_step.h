// Display steps: the engine's change records as the field replays them on its pile copies.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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
    std::uint16_t rangeStart = 0;
    std::uint16_t rangeCount = 0;
    std::uint16_t destinationOrFaceUp = 0;  // move: destination pile; turn: new face-up state
    int insertMode = 0;                     // 1 counted from the top, 2 absolute
    std::uint16_t insertArgument = 0;
    int markRank = 0;  // mark: new mark words (mark index in the low 16 bits of the first)
    int markSuit = 0;
    bool markChanges = false;  // the pile's mark kind shows the new words
};

// The step of one change record, or nothing for records the field does not show.
std::optional<FieldStep> MakeFieldStep(const engine::ChangeRecord& change,
                                       const std::vector<PileView>& piles);

// Which cards of a pile of `count` cards a range picks, clamped into the pile.
struct CardRange {
    int first = 0;
    int number = 0;
};
CardRange SelectCards(int count, int rangeMode, int rangeStart, int rangeCount);

// The destination index of a move of `moved` cards.
int InsertPosition(const FieldStep& step, int destinationCount, int moved);

// Moves n cards beginning at `start` of the source so that the first lands at index `at` of
// the destination. False (nothing changed) when the cards or the place do not exist.
bool MoveCardViews(std::vector<PileView>& piles, int source, int start, int n, int destination,
                   int at);

// Applies a step of kinds 1 to 5 to the piles; false for a move step or an unknown pile.
bool ApplyStep(const FieldStep& step, std::vector<PileView>& piles);

}  // namespace field
