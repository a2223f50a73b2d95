// What the field needs of the window that owns it: the play settings it reads while painting and
// playing, the game clock, the card metrics and the skin in use. The main window answers these;
// the field sends it UM_CHECKGAMEEND after every move.
#pragma once

#include <cstdint>

#include "ce/types.h"
#include "engine/card_metrics.h"
#include "skins/skin_loader.h"

namespace field {

// Sent, never posted, to the parent window after every move.
inline constexpr UINT UM_CHECKGAMEEND = 5125;

// Play modes of the preference playMode; 2 and above are the keyboard modes.
inline constexpr int kPlayTapping = 0;
inline constexpr int kPlayDragAndDrop = 1;
inline constexpr int kPlayKeyboard = 2;

// The preferences the field reads.
struct FieldSettings {
    std::uint8_t timedGame = 1;
    std::uint32_t timeLimit = 3;  // minutes
    std::uint8_t animation = 1;
    std::uint8_t playMode = kPlayDragAndDrop;
    COLORREF bgColor = 0x8000;
    std::uint32_t cardBack = 0;
    std::uint8_t showTimer = 1;
    std::uint8_t advPileView = 1;
    std::uint8_t keyboardNavAlg = 1;  // 0 card-wise, 1 pile-wise
};

class FieldHost {
  public:
    virtual ~FieldHost() = default;
    virtual const FieldSettings& Settings() const = 0;
    virtual std::uint32_t ElapsedSeconds() const = 0;
    virtual const engine::CardMetrics& CardMetrics() const = 0;
    // The skin in use; the loader rewrites it when it falls back.
    virtual SkinChoice& Skin() = 0;
    virtual const SkinLoaderShell& SkinShell() const = 0;
};

}  // namespace field
